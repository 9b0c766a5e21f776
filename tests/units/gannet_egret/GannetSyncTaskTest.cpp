// The Gannet task beside the Wren's, step by step on the manual clock: where their records differ
// (the engine group's last id, the level clamp, the model byte) and the Gannet's log lines.
#include "platform/posix/TickClock.h"
#include "tests/support/SysLogCapture.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "units/gannet_egret/GannetSyncTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GannetSyncTaskTestLocal {

namespace {

using namespace sysexkit;

// The message builders give a Wren's model byte, so a message for the Gannet needs ForModel to put
// this one in.
constexpr uint8_t GANNET = 0x5A;

// An engine image whose bytes count up from 1, so each word reads differently.
Bytes CountingEngineImage()
{
    Bytes image(512);
    // The byte wraps at 256: byte 254 holds 0xFF, byte 255 holds 0x00 and byte 256 starts again at
    // 0x01.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i + 1);
    return image;
}

// A task of each family, fed as its own unit sends.
template <class Task>
struct Unit {
    explicit Unit(uint8_t m) : task(&ball), model(m) {}
    // Puts this unit's model byte into the message before the task sees it. A test that wants the
    // other model's byte calls task.Feed directly.
    void Feed(const Bytes& m) { task.Feed(ForModel(m, model)); }
    // Stages run on empty images and no user banks.
    void Synchronise()
    {
        task.RequestResync();
        {
            // The key covers the single step alone and is released before the answers are fed
            // below.
            Mutex::Key key(task.GetMutex());
            task.SyncStep();
        }
        for (const Bytes& m : {PresetData(0, 0, Bytes(176, 0)), PresetData(1, 0, Bytes(512, 0)), NoBank(0, 0),
                               NoBank(0, 32), NoBank(1, 0), NoBank(1, 32)})
            Feed(m);
    }

    // Declared ahead of the task, which takes its address on construction, so the ball is built
    // before the task and destroyed after it.
    UnitBall ball;
    Recording<Task> task;
    uint8_t model;
};

class GannetSyncTaskTest : public ::testing::Test {
protected:
    // Declared first, so the manual clock is in place before either task is built.
    ScopedManualClock clock;
    Unit<GannetSyncTask> gannet{GANNET};
    Unit<WrenSyncTask> wren{WREN};
};

TEST_F(GannetSyncTaskTest, EngineGroupTwoEndsAtId135)
{
    gannet.Feed(PresetData(1, 0, CountingEngineImage()));
    wren.Feed(PresetData(1, 0, CountingEngineImage()));
    // Words are big-endian and signed: bytes 398-399 hold 0x8F 0x90.
    const struct { int32_t id, gannetValue, wrenValue; } cases[] = {
        {0, 0x8182 - 0x10000, 0x8182 - 0x10000},
        {133, 0x8B8C - 0x10000, 0x8B8C - 0x10000},
        {134, 0x8D8E - 0x10000, 0},
        {135, 0x8F90 - 0x10000, 0},
        {136, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(gannet.task.GetParamValueLocked(1, 2, c.id), c.gannetValue);
        EXPECT_EQ(wren.task.GetParamValueLocked(1, 2, c.id), c.wrenValue);
    }
}

TEST_F(GannetSyncTaskTest, LevelsClampAtThree)
{
    gannet.Synchronise();
    wren.Synchronise();
    ASSERT_TRUE(gannet.task.IsSynchronized());
    ASSERT_TRUE(wren.task.IsSynchronized());
    // The Gannet cuts 10 to 3 and passes 2; the Wren cuts 30 to 24 and passes 10.
    gannet.Feed(Meters(0, {{0, 10}, {1, 2}}));
    wren.Feed(Meters(0, {{0, 30}, {1, 10}}));
    EXPECT_EQ(gannet.task.GetMeterValue(1, 0), 3);
    EXPECT_EQ(gannet.task.GetMeterValue(1, 1), 2);
    EXPECT_EQ(wren.task.GetMeterValue(1, 0), 24);
    EXPECT_EQ(wren.task.GetMeterValue(1, 1), 10);
}

TEST_F(GannetSyncTaskTest, MessagesOfTheOtherModelAreIgnored)
{
    gannet.task.Feed(PresetData(1, 0, CountingEngineImage()));   // a Wren's model byte
    // Had the image been taken, id 0 would read 0x8182 - 0x10000 instead of 0.
    EXPECT_EQ(gannet.task.GetParamValueLocked(1, 2, 0), 0);
    wren.task.Feed(ForModel(PresetData(1, 0, CountingEngineImage()), GANNET));
    EXPECT_EQ(wren.task.GetParamValueLocked(1, 2, 0), 0);
}

TEST_F(GannetSyncTaskTest, LogLinesCarryABlankBeforeEachColon)
{
    // A null wrenLine means that the Wren logs no such line at all.
    const struct { const char* name; Bytes message; const char* gannetLine; const char* wrenLine; } cases[] = {
        {"system edit preset", PresetData(0, 0, Bytes(176, 0)), "MIDI in : System Preset Data",
         "MIDI in: System Preset Data"},
        {"engine edit preset", PresetData(1, 0, Bytes(512, 0)), "MIDI in : Engine Preset Data",
         "MIDI in: Engine Preset Data"},
        {"streamed preset", PresetData(1, 300, Bytes(512, 0)), "Received streamed Preset Data : 1, 300",
         "Received streamed Preset Data: 1, 300"},
        {"media result", MediaResult(1, 9, 1, 2, 40),
         "MIDI in : Media Command Result : Typ : 1, Cmd : 9, Act : 1, Res : 2, % : 40",
         "MIDI in: Media Command Result: Typ: 1, Cmd: 9, Act: 1, Res: 2, %: 40"},
        {"preset command result", PresetResult(1, 4227, 3, 1, 0),
         "MIDI in : Preset Command Result : 1, 4227, Cmd : 3, Act : 1, Res : 0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SysLogCapture log;
            gannet.Feed(c.message);
            EXPECT_EQ(log.CountExact(c.gannetLine), 1u) << log.All();
        }
        // This capture starts after the Gannet was fed, so the count of zero below concerns the
        // Wren's output alone.
        SysLogCapture log;
        wren.Feed(c.message);
        if (c.wrenLine)
            EXPECT_EQ(log.CountExact(c.wrenLine), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("Preset Command Result"), 0u) << log.All();
    }
}

}  // namespace

}  // namespace GannetSyncTaskTestLocal
