/*
 * Checks the behaviour AvocetDevice gives its derived units, plus the labels and the empty editor
 * used beside it. FourEngines overrides the engine count and preset types to exercise engine
 * selection, while a plain device shows the answers without engines. RecallTask is handed to a
 * device and records the preset command that ExecuteEvent passes on. A device that was given a
 * task is shut down before its test ends.
 */
#include "device/avocet/AvocetDevice.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetFaderSelector.h"
#include "device/events/RecallEvent.h"
#include "tests/device/avocet/TestAvocetTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetDeviceTestLocal {

namespace {

// A unit of four engines whose preset types 3 to 6 belong to them, counting fader re-evaluations.
class FourEngines : public AvocetDevice {
public:
    using AvocetDevice::AvocetDevice;
    int32_t GetEngineCount() override { return 4; }
    // The engines' preset types start here and end with the last type below: type 4 is engine 4 -
    // 3 = 1, while 2 and 7 lie outside and give -1.
    uint8_t GetLibraryButtonType4() override { return 3; }
    uint8_t GetLibraryButtonType7() override { return 6; }
    uint8_t GetLastPresetType() override { return 6; }
    void UpdateFaders(uint32_t mask) override
    {
        ++updates;
        lastMask = mask;
    }
    int updates = 0;
    uint32_t lastMask = 0;
};

class RecallTask : public devtest::TestAvocetTask {
public:
    using TestAvocetTask::TestAvocetTask;
    void UIPresetCommand(int type, int id, int number, int command) override
    {
        ++calls;
        last[0] = type;
        last[1] = id;
        last[2] = number;
        last[3] = command;
    }
    // Atomic, so the count can be read while another thread raises it.
    std::atomic<int> calls{0};
    int last[4] = {};
};

}  // namespace

TEST(AvocetDevice, SelectsOnlyAnotherExistingEngine)
{
    FourEngines ball(DEVICE_HERON, 0, "Hv_Heron");
    // One device goes through the steps in order, so both expected values carry over: the refused
    // 4 and -1 leave engine 1 and one update standing, and engine 3 makes it two.
    const struct {
        const char* name;
        int32_t engine;
        int32_t selected;
        int updates;
    } steps[] = {
        {"the selected engine", 0, 0, 0},
        {"engine 1", 1, 1, 1},
        {"past the engines", 4, 1, 1},
        {"negative", -1, 1, 1},
        {"engine 3", 3, 3, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ball.SelectEngine(s.engine);
        EXPECT_EQ(ball.GetSelectedEngine(), s.selected);
        EXPECT_EQ(ball.updates, s.updates);
    }
    EXPECT_EQ(ball.lastMask, 0xFFu);
    EXPECT_EQ(ball.GetEngineOfPresetType(2), -1);
    EXPECT_EQ(ball.GetEngineOfPresetType(4), 1);
    EXPECT_EQ(ball.GetEngineOfPresetType(7), -1);
    EXPECT_TRUE(ball.HasMeterButtons());
}

TEST(AvocetDevice, SharedAnswers)
{
    AvocetDevice ball(DEVICE_HERON, 0, "Hv_Heron");
    EXPECT_STREQ(ball.GetAlgorithmName(0), "Empty");
    EXPECT_STREQ(ball.GetAlgorithmName(1), "Hematite");
    EXPECT_STREQ(ball.GetAlgorithmName(8), "Chert");
    EXPECT_STREQ(ball.GetAlgorithmName(9), "Empty");
    // The stepped number is held to at least 1 (5 - 9 = -4 becomes 1) and stops at INT32_MAX,
    // where a plain addition would overflow.
    EXPECT_EQ(ball.StepEventNumber(0, 5, -9), 1);
    EXPECT_EQ(ball.StepEventNumber(0, 5, 3), 8);
    EXPECT_EQ(ball.StepEventNumber(0, INT32_MAX, 1), INT32_MAX);
    // The shared version ignores the step and returns the bank it was given.
    EXPECT_EQ(ball.StepEventBank(0, 3, 5), 3);
    // The most significant byte is printed first: 0xC0 gives 192 at the front, 0x05 the last
    // number.
    EXPECT_EQ(AvocetDevice::FormatIpAddress(0xC0A80A05), "192.168.10.5");
    EXPECT_EQ(ball.GetEngineCount(), 0);
    EXPECT_EQ(ball.GetSelectedEditor(), nullptr);
    FaderAssignment none;
    ball.GetFaderParam(0, none);
    EXPECT_TRUE(none.address.IsNone());
}

TEST(AvocetDevice, RecallEventsOfThisSlotOnly)
{
    AvocetDevice ball(DEVICE_HERON, 2, "Hv_Heron");
    auto owned = std::make_unique<RecallTask>(&ball);
    // Taken before ownership moves to the device, so the test can still read the recorded calls;
    // it must not be used once the device has let the task go.
    RecallTask* task = owned.get();
    ASSERT_TRUE(ball.StartSyncTask(std::move(owned)));
    const struct {
        const char* name;
        uint8_t slot;
        char marker;
        uint16_t number;
        bool sent;
    } cases[] = {
        {"another slot", 1, RecallEvent::MARKER_RECALL, 4, false},
        {"a parameter event", 2, RecallEvent::MARKER_PARAM, 4, false},
        {"number 0", 2, RecallEvent::MARKER_RECALL, 0, false},
        {"a recall of this slot", 2, RecallEvent::MARKER_RECALL, 4, true},
    };
    // The count runs on over the cases, so a call made for an event that should be ignored fails
    // at that event's own row.
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecallEvent event;
        event.m_slot = c.slot;
        event.m_marker = c.marker;
        event.m_kind = 3;
        event.m_number = c.number;
        ball.ExecuteEvent(event);
        expected += c.sent ? 1 : 0;
        EXPECT_EQ(task->calls.load(), expected);
    }
    // The event's kind arrives as the type and its number unchanged; the id 1 and the command 0
    // come from no field the test set.
    EXPECT_EQ(task->last[0], 3);
    EXPECT_EQ(task->last[1], 1);
    EXPECT_EQ(task->last[2], 4);
    EXPECT_EQ(task->last[3], 0);
    ball.Shutdown();
}

TEST(AvocetFaderSelector, Labels)
{
    // Index 2 is M1 on Heron and index 3 is M2 on Kestrel, a count that starts again after two E
    // engines, while Ibis goes on with E3.
    const struct {
        const char* name;
        int32_t device, engine;
        const char* label;
    } engines[] = {
        {"heron first", DEVICE_HERON, 0, "E1"},
        {"heron second", DEVICE_HERON, 1, "E2"},
        {"heron third is M1", DEVICE_HERON, 2, "M1"},
        {"kestrel fourth is M2", DEVICE_KESTREL, 3, "M2"},
        {"ibis third stays E3", DEVICE_IBIS, 2, "E3"},
    };
    for (const auto& c : engines) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AvocetFaderSelector::EngineLabel(c.device, c.engine), c.label);
    }
    // A true first argument wins over the rest. Otherwise a second argument of 0 gives an empty
    // text, even where the third would read "User"; a third argument other than 0 is printed as a
    // number.
    EXPECT_EQ(AvocetFaderSelector::GroupLabel(true, 3, 2), "Local");
    EXPECT_EQ(AvocetFaderSelector::GroupLabel(false, 3, 0), "User");
    EXPECT_EQ(AvocetFaderSelector::GroupLabel(false, 3, 2), "2");
    EXPECT_EQ(AvocetFaderSelector::GroupLabel(false, 0, 0), "");
}

TEST(AvocetAlgoNoneBall, TitlesAndEmptyFaders)
{
    EXPECT_STREQ(AvocetAlgoNoneBall::TitleFor(0), "Bypassed Engine");
    EXPECT_STREQ(AvocetAlgoNoneBall::TitleFor(1), "Bypassed Engine");
    EXPECT_STREQ(AvocetAlgoNoneBall::TitleFor(2), "Empty Engine");
    AvocetAlgoNoneBall editor(2);
    // Starts as a filled-in address, so the check below proves that the editor overwrote it. The
    // call still returns true: "no parameter" is an answer, not a failure.
    ParamAddress address{0, 1, 5};
    EXPECT_TRUE(editor.GetFaderParam(0, address));
    EXPECT_TRUE(address.IsNone());
    EXPECT_EQ(editor.m_PresetType, 255);
}

}  // namespace AvocetDeviceTestLocal
