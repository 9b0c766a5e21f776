// The Gannet ball beside the Wren's, without a unit: the family table, the tab of the shown page,
// the reduced Front page, the texts that name the family.
#include "units/gannet_egret/GannetBall.h"

#include "device/DeviceType.h"
#include "device/events/RecallEvent.h"
#include "shell/FamilyTable.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/WatchedClock.h"
#include "units/gannet_egret/GannetFamily.h"
#include "units/wren_finch/WrenBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GannetBallTestLocal {

namespace {

using namespace devtest;

// Holds a Gannet and a Wren under the same root, so that one test can show where the two differ.
// No unit is connected; the values seen are those the balls start with.
class GannetBallTest : public KitTest {
protected:
    void TearDown() override
    {
        // The casts give both pointers the common base the list needs. Either may be null, since
        // the family table test never calls MakeBalls. Both balls are shut down, then destroyed,
        // before the base fixture takes down what they were created under.
        for (SysExTwinBall* b : {static_cast<SysExTwinBall*>(gannet.get()), static_cast<SysExTwinBall*>(wren.get())})
            if (b)
                b->Shutdown();
        gannet.reset();
        wren.reset();
        KitTest::TearDown();
    }
    // Called by the tests that need the balls rather than from SetUp. The two get different
    // indexes and slot names, so they can exist together.
    void MakeBalls()
    {
        gannet = std::make_unique<GannetBall>(0, "Sim1_Gannet_1");
        wren = std::make_unique<WrenBall>(1, "Sim1_Wren_1");
        ASSERT_TRUE(gannet->Create(&root));
        ASSERT_TRUE(wren->Create(&root));
        gannet->SetVisible(true);
        wren->SetVisible(true);
    }

    // Members are destroyed in reverse order, so the clock and both hosts outlive the balls
    // declared after them.
    WatchedClock clock;
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    std::unique_ptr<GannetBall> gannet;
    std::unique_ptr<WrenBall> wren;
};

TEST_F(GannetBallTest, TheFamilyTableOpensAGannetBall)
{
    const FamilyRecord* record = FamilyTable::Find(DEVICE_GANNET);
    ASSERT_NE(record, nullptr);
    // Addresses are compared: the table must hand out the family's one record, not an equal copy.
    EXPECT_EQ(record, &GannetFamily::Record());
    EXPECT_EQ(FamilyTable::FactoryFor(DEVICE_GANNET), &CreateGannetBall);
}

// The clock status starts at 3 (locked) without a unit: a fresh showing of the I/O page takes away
// a red its tab was given.
TEST_F(GannetBallTest, TheTabOfTheShownPageShowsItAfresh)
{
    MakeBalls();
    // The same steps end differently. The Gannet clears the red when the tab of the page already
    // shown is pressed; the Wren leaves it.
    const struct { const char* name; SysExTwinBall* ball; UiColor after; } cases[] = {
        {"Gannet", gannet.get(), UiTheme::NO_COLOR},
        {"Wren", wren.get(), SysExTwinSystemPage::RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysExTwinSystemPage& system = c.ball->GetSystemPage();
        c.ball->ShowPage(SysExUnitBall::ID_SYSTEM);
        ASSERT_TRUE(system.IsVisible());
        // Makes sure that a red found later is the one set by hand on the next line and was not
        // there from the start.
        EXPECT_EQ(system.IO().Tab().ExplicitColor(), UiTheme::NO_COLOR);
        SysExTwinSystemPage::ColorTab(system.IO(), SysExTwinSystemPage::RED);
        // The System page is already up, so this press changes no page. The visibility checks that
        // follow confirm that, and only the tab colour may differ.
        c.ball->Notify(NOTIFY_ACTIVATED, &system.Tab(), 0);
        EXPECT_TRUE(system.IsVisible());
        EXPECT_TRUE(system.IO().IsVisible());
        EXPECT_EQ(system.IO().Tab().ExplicitColor(), c.after);
        EXPECT_FALSE(c.ball->GetEnginePage().IsVisible());
        EXPECT_FALSE(c.ball->GetLibraryPage().IsVisible());
    }
}

TEST_F(GannetBallTest, TheFrontPageHasNoCodeFields)
{
    MakeBalls();
    // The field objects exist on both balls; a null parent means the field was never placed on the
    // page. The Wren's field has a parent, which shows the check can tell the two apart.
    EXPECT_EQ(gannet->GetSystemPage().Front().GetLockField().GetParent(), nullptr);
    EXPECT_EQ(gannet->GetSystemPage().Front().GetUnlockField().GetParent(), nullptr);
    EXPECT_NE(wren->GetSystemPage().Front().GetLockField().GetParent(), nullptr);
    // Nothing of the page is bound to the wizard or the lock.
    ParamGroupBase* io = gannet->GetParamGroup(GannetFamily::SYSTEM, GannetFamily::IO_GROUP);
    // Asserted so that the null parameter below means a missing row and not a missing group.
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->GetParam(GannetFamily::IO_LOCK_MODE), nullptr);
}

TEST_F(GannetBallTest, EventTextsNameTheGannet)
{
    MakeBalls();
    RecallEvent event;
    event.m_slot = 0;
    event.m_kind = 0;
    // These columns give placeholders built with the family's name, so a text taken over from the
    // Wren would show up here.
    const struct { int column; const char* text; } cases[] = {
        {4, "<Gannet param group>"},
        {5, "<Gannet param no>"},
        {6, "<Gannet param value>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(gannet->GetEventFieldText(event, c.column), c.text);
    }
    EXPECT_EQ(gannet->GetTypeName(), "Gannet");
}

}  // namespace

}  // namespace GannetBallTestLocal
