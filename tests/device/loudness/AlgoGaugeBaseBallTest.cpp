/*
 * Checks an editor's reset handling, role lookup and name label against a fake device that records
 * parameter writes. Tests put values and meter words into the device, send the editor a data
 * notification and compare the recorded changes. Two editors take part: the kit's plain one and a
 * subclass that opens up the timed reset. The hold time runs on a manual clock, so a case moves
 * time itself between pressing the reset and asking for its release.
 */
#include "device/loudness/AlgoGaugeBaseBall.h"

#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/MainPage.h"
#include "platform/posix/TickClock.h"
#include "tests/device/loudness/GaugeTestKit.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoGaugeBaseBallTestLocal {

namespace {

using namespace gaugetest;
using namespace GaugeBase;

// An editor with the timed reset of the meters that own one.
class TimedResetBall : public AlgoGaugeBaseBall {
public:
    using AlgoGaugeBaseBall::AlgoGaugeBaseBall;
    void SetReset(bool on) override { SetTimedReset(on); }
    // Returns whether the reset is still held, and a call made late enough also writes the zero.
    bool CheckResetRelease() override { return CheckTimedResetRelease(); }
};

class AlgoGaugeBaseBallTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        timed = std::make_unique<TimedResetBall>(1, TYPE, GROUP);
        ASSERT_TRUE(timed->Attach(&enginePage));
        timed->m_DynMeterModule = MODULE;
        timed->SetIdMap(MAP);
    }
    void TearDown() override
    {
        // The editor is attached to the kit's page, so it goes before the base fixture is torn
        // down.
        timed.reset();
        GaugeTest::TearDown();
    }
    std::unique_ptr<TimedResetBall> timed;
    // The cases at 999 and 1000 need exact time, which a running clock could not give.
    ScopedManualClock clock{5000};
};

TEST_F(AlgoGaugeBaseBallTest, BaseHasNoTimedReset)
{
    editor->SetReset(true);
    EXPECT_FALSE(editor->CheckResetRelease());
    EXPECT_TRUE(device->changes.empty());
}

TEST_F(AlgoGaugeBaseBallTest, ResetIsReleasedByTheEngineOrAfterASecond)
{
    const struct { const char* name; uint32_t wait; bool engineReset; bool heldAfter; } cases[] = {
        {"still held before the second", 999, false, true},
        {"released at the second", 1000, false, false},
        {"released by the engine first", 10, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timed->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);   // takes the current reset stamp
        device->changes.clear();
        timed->SetReset(true);
        ASSERT_EQ(device->changes, (std::vector<std::pair<int32_t, int32_t>>{{G_RESET, 1}}));
        clock.Advance(c.wait);
        if (c.engineReset) {
            // The word's value does not matter: -1 here and 0 in the next test both count as a
            // reset.
            device->Word(WORD_RESET, -1);
            timed->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        }
        EXPECT_EQ(timed->CheckResetRelease(), c.heldAfter);
        EXPECT_EQ((device->values[{TYPE, GROUP, G_RESET}]), c.heldAfter ? 1 : 0);
        // Drops a hold that the 999 case leaves behind, so the next case starts released.
        timed->SetReset(false);
        clock.Advance(2000);
    }
}

TEST_F(AlgoGaugeBaseBallTest, EngineResetEventWritesZeroOncePerMove)
{
    // The first notification may itself write, because the stamp is new to the editor; the list is
    // cleared after it.
    DeviceData();
    device->changes.clear();
    DeviceData();
    EXPECT_TRUE(device->changes.empty());
    device->Word(WORD_RESET, 0);
    DeviceData();
    DeviceData();
    EXPECT_EQ(device->changes, (std::vector<std::pair<int32_t, int32_t>>{{G_RESET, 0}}));
    // The stamp is compared in 16 bits.
    device->changes.clear();
    // Adding 0x10000 leaves the low half alone: a stamp of 3 becomes 0x10003, which still compares
    // as 3.
    device->stamps[{MODULE, WORD_RESET}] += 0x10000;
    DeviceData();
    EXPECT_TRUE(device->changes.empty());
}

TEST_F(AlgoGaugeBaseBallTest, RolesResolveTheirParameters)
{
    device->Set(G_REFERENCE, 18);
    // The two groups hold different units, so the value read tells which group was used.
    device->Set(G_UNIT, 2, UNIT_GROUP);
    device->Set(G_UNIT, 1);
    EXPECT_EQ(editor->RoleParam(ROLE_REFERENCE), device->P(G_REFERENCE));
    EXPECT_EQ(editor->RoleValue(ROLE_REFERENCE, -5), 18);
    // This role has no parameter in the map, so reads return the caller's fallback and the write
    // below reaches nothing.
    EXPECT_EQ(editor->RoleParam(ROLE_PEAK_INDICATOR), nullptr);
    EXPECT_EQ(editor->RoleValue(ROLE_PEAK_INDICATOR, -5), -5);
    EXPECT_EQ(editor->RoleValue(ROLE_UNIT, -5), 1);
    GaugeIdMap elsewhere = MAP;
    elsewhere.words[ROLE_UNIT_GROUP] = UNIT_GROUP;
    editor->SetIdMap(elsewhere);
    EXPECT_EQ(editor->RoleParam(ROLE_UNIT), device->P(G_UNIT, UNIT_GROUP));
    EXPECT_EQ(editor->RoleValue(ROLE_UNIT, -5), 2);
    device->changes.clear();
    editor->WriteRole(ROLE_PEAK_INDICATOR, 3);
    EXPECT_TRUE(device->changes.empty());
}

TEST_F(AlgoGaugeBaseBallTest, MainPageShowsTheNameAndTheAlgorithm)
{
    editor->m_NameLength = 12;
    MainPage page;
    ASSERT_TRUE(page.CreatePage(1000, 14, 8, UiRect(72, 0, 442, 378), editor.get()));
    EXPECT_EQ(page.NameBox().GetId(), AlgoBall::NAME_LABEL_ID);
    EXPECT_EQ(editor->m_NameLabel, &page.NameBox());
    EXPECT_EQ(page.AlgorithmCaption().Text(), "Algorithm");
    EXPECT_EQ(page.AlgorithmName().Text(), "Zircon");
    // The editor outlives this local page and must not keep a pointer to its name box.
    editor->SetNameLabel(nullptr);
    page.Detach();
}

}  // namespace

}  // namespace AlgoGaugeBaseBallTestLocal
