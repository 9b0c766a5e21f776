// The Egret ball on a simulated Egret: the family table opens it, the loudness editor follows the
// algorithm the unit's engine runs, the monitor and the engine page count as the task's meter
// users, and its recall events are the engine's.
#include "units/gannet_egret/EgretBall.h"

#include "algorithms/loudness/AlgoEgretBall.h"
#include "device/AlgoNoneBall.h"
#include "device/DeviceType.h"
#include "device/events/RecallEvent.h"
#include "shell/FamilyTable.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretMonitor.h"
#include "units/gannet_egret/EgretSyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace EgretBallTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

class EgretBallTest : public SimUnitBallTest<EgretBall, EgretSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        Open("egret", EgretFamily::Record(), "Sim1_Egret_1", 0x5B0000);
    }
    EgretSyncTask* Task() const { return Unit(); }
    // The monitor strip in an overview place of 250 by 60, with the automatic retrieval covering
    // the ball's engine 0 and that engine's retrieval running.
    EgretMonitor* RetrievingMonitor()
    {
        EXPECT_TRUE(overview.Create(1, 0, 0, 250, 60, 0, true, &root));
        ball->CreateMonitor(&overview);
        deviceHost.autoLogSlot = ball->GetSlotIndex();
        deviceHost.autoLogEngine = 0;
        deviceHost.autoLogState = 2;
        return dynamic_cast<EgretMonitor*>(ball->GetMonitor());
    }

    UiBall overview;
};

// The header's clock shows while the automation's Read or Write is on, and only then, and reads
// the automation's time code.
TEST_F(EgretBallTest, TheClockShowsWhileReadOrWriteIsOn)
{
    CheckClockShowsWhileReadOrWrite(deviceHost, *ball, ball->GetClock());
    deviceHost.timecode.Feed(Timecode::Make(10, 20, 30, 0), 1000);
    ball->GetClock().Refresh();
    EXPECT_EQ(ball->GetClock().Text(), "10:20:30");
}

TEST_F(EgretBallTest, TheFamilyTableOpensAnEgretBall)
{
    EXPECT_EQ(FamilyTable::Find(DEVICE_EGRET), &EgretFamily::Record());
    EXPECT_EQ(FamilyTable::FactoryFor(DEVICE_EGRET), &CreateEgretBall);
    EXPECT_EQ(ball->GetTypeName(), "Egret");
    const struct { uint8_t type, group; bool there; } cases[] = {
        {0, 0, true}, {0, 2, true}, {0, 127, true}, {0, 3, false}, {1, 0, true}, {1, 1, false}, {1, 2, true},
        {1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group));
        EXPECT_EQ(ball->GetParamGroup(c.type, c.group) != nullptr, c.there);
    }
}

TEST_F(EgretBallTest, TheLoudnessEditorFollowsTheUnitsAlgorithm)
{
    const struct { int32_t algorithm; bool editor; } cases[] = {{2, true}, {0, false}, {3, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm);
        ASSERT_EQ(unit->Command("algorithm " + std::to_string(c.algorithm)), "OK");
        ASSERT_TRUE(UntilShown(c.algorithm));
        AlgoBall* editor = ball->GetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(dynamic_cast<AlgoEgretBall*>(editor) != nullptr, c.editor);
        EXPECT_EQ(dynamic_cast<AlgoNoneBall*>(editor) != nullptr, !c.editor);
        EXPECT_EQ(ball->GetEnginePage().GetBypassButton().IsVisible(), c.editor);
        const char* name = ball->GetAlgorithmName(c.algorithm);
        EXPECT_EQ(std::string(name ? name : "-"), c.editor ? "Egret" : "-");
        if (c.editor) {
            // Levels of kind 0 (inputs 0, 1; outputs 2, 3), the loudness words of kind 2.
            EXPECT_EQ(editor->m_LevelMeterModule, 0);
            EXPECT_EQ(editor->m_InMeterBase, 0);
            EXPECT_EQ(editor->m_OutMeterBase, 2);
            EXPECT_EQ(editor->m_DynMeterModule, 2);
        }
    }
}

TEST_F(EgretBallTest, TheMonitorAndTheEnginePageAreMeterUsers)
{
    ball->CreateMonitor(&root);
    UiBall* monitor = ball->GetMonitor();
    ASSERT_NE(monitor, nullptr);
    monitor->Notify(NOTIFY_PAGE_ACTIVE, monitor, 1);
    EgretEnginePage& page = ball->GetEnginePage();
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);   // counted once
    EXPECT_EQ(Task()->GetMeterUsers(0), 1);
    EXPECT_EQ(Task()->GetMeterUsers(1), 1);
    monitor->Notify(NOTIFY_PAGE_ACTIVE, monitor, 0);
    EXPECT_EQ(Task()->GetMeterUsers(0), 0);
    EXPECT_EQ(Task()->GetMeterUsers(1), 1);
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 0);
    EXPECT_EQ(Task()->GetMeterUsers(1), 0);
}

// The lamp blinks in fives of draws while engine 0's retrieval runs, then shows how it ended.
TEST_F(EgretBallTest, TheMonitorsLogLampFollowsTheRetrievalAndThereIsNoOverloadLamp)
{
    EgretMonitor* monitor = RetrievingMonitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->HasMeters());
    EXPECT_EQ(monitor->GetLamp().GetParent(), nullptr) << "no overload lamp";
    Render(*monitor);
    EXPECT_FALSE(monitor->IsLogLampLit()) << "no lamp while automatic retrieval is off";
    deviceHost.autoLogging = true;
    std::vector<bool> lit;
    for (int i = 0; i < 12; ++i) {
        Render(*monitor);
        lit.push_back(monitor->IsLogLampLit());
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, true, true}));
    EXPECT_EQ(monitor->GetLogLampColor(), 0xFF6450u);
    EXPECT_TRUE(monitor->Tick(0, 0)) << "redrawn while the retrieval runs";
    const struct { int32_t state; bool lit; UiColor color; } ends[] = {
        {1, true, 0x2BDC5C}, {3, true, 0x2828FF}, {0, false, 0},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.state);
        deviceHost.autoLogState = e.state;
        Render(*monitor);
        EXPECT_EQ(monitor->IsLogLampLit(), e.lit);
        EXPECT_EQ(monitor->GetLogLampColor(), e.color);
        EXPECT_EQ(monitor->GetBlinkCount(), 0u);
    }
    deviceHost.autoLogEngine = 1;
    deviceHost.autoLogState = 2;
    Render(*monitor);
    EXPECT_FALSE(monitor->IsLogLampLit()) << "another engine's retrieval";
}

// "Log" starts 1 pixel inside the box (0, 5)-(45, 20) and 5 more to the right; the lamp (7 by 7)
// lies at (34, 8), right of the text: dim while no state lights it, lit over the dim one in the
// state's colour, its glare around it; left of the glare the box stays its own colour.
TEST_F(EgretBallTest, TheLogLampLightsOverItsDimLampRightOfTheText)
{
    EgretMonitor* monitor = RetrievingMonitor();
    ASSERT_NE(monitor, nullptr);
    deviceHost.autoLogging = true;
    const UiColor inset = theme.Color(COLOR_INSET);
    const struct { int32_t state; bool lit; UiColor color; } cases[] = {
        {2, true, 0xFF6450}, {1, true, 0x2BDC5C}, {3, true, 0x2828FF}, {0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        deviceHost.autoLogState = c.state;
        monitor->Invalidate();
        const ImageView shown = Render(*monitor);
        ASSERT_EQ(monitor->IsLogLampLit(), c.lit);
        if (c.lit)
            EXPECT_TRUE(DeviceWidgetTest::PixelIs(shown, 37, 11, c.color)) << "the lit lamp's middle";
        else
            EXPECT_FALSE(DeviceWidgetTest::PixelIs(shown, 37, 11, inset)) << "the dim lamp is missing";
        EXPECT_TRUE(DeviceWidgetTest::PixelIs(shown, 30, 17, inset)) << "something lies left of the glare";
    }
}

// The strip is often drawn clipped to a meter. Such a draw must not take up the retrieval's end:
// the screen still shows the blinking lamp, so the tick keeps asking for a redraw until a draw
// paints the lamp in its end colour.
TEST_F(EgretBallTest, TheLampsEndWaitsForADrawThatPaintsTheLamp)
{
    EgretMonitor* monitor = RetrievingMonitor();
    ASSERT_NE(monitor, nullptr);
    deviceHost.autoLogging = true;
    Render(*monitor);
    ASSERT_EQ(monitor->GetLogLampColor(), 0xFF6450u);
    deviceHost.autoLogState = 1;   // the run has ended well
    ImageView meter;
    meter.Create(false, 20, 20, false);
    monitor->Draw(monitor->Width() - 20, 30, meter);
    EXPECT_EQ(monitor->GetLogLampColor(), 0xFF6450u) << "a draw beside the lamp took up the end";
    EXPECT_TRUE(monitor->Tick(0, 0)) << "the lamp on the screen still blinks: it must be redrawn";
    Render(*monitor);
    EXPECT_EQ(monitor->GetLogLampColor(), 0x2BDC5Cu);
    EXPECT_FALSE(monitor->Tick(0, 0)) << "the end is on the screen";
}

TEST_F(EgretBallTest, RecallEventsAreTheEngines)
{
    uint8_t kind = 0;
    int32_t number = 0;
    ball->GetDefaultEvent(kind, number);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 1);
    const std::pair<int32_t, int32_t> steps[] = {{0, -1}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& [from, step] : steps) {
        SCOPED_TRACE(testing::Message() << from << " " << step);
        EXPECT_EQ(ball->StepEventKind(from, step), 1);
    }
    RecallEvent event;
    event.m_kind = 0;
    event.m_number = 1;
    EXPECT_EQ(ball->GetEventFieldText(event, 1), "Engine");
    EXPECT_EQ(ball->GetEventFieldText(event, 4), "<Egret param group>");
}

}  // namespace

}  // namespace EgretBallTestLocal
