// The test family as a whole unit against the simulated unit (tests/sim/avocet_unit.py): its
// pages, and the preset pages' recall, store under a typed name and delete reaching the unit,
// whose new bank contents come back into the lists.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetUnit.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace TestAvocetUnitTestLocal {

namespace {

using namespace devtest;
using servicetest::Record;
using servicetest::SIM_ADDRESS;

// Drives a device ball through its pages and, over a simulated unit, through recalling, storing
// and deleting presets. A test calls MakeBall first and then, if it needs the unit, Connect, which
// starts the simulator and hands its two services to the ball. Actions go in as notifications sent
// straight to buttons and pages. Results are read from two sides: the simulator's log shows which
// command arrived, and the preset list, refreshed while TickUntil ticks the root, shows what came
// back. The ball, the root and the tick counter are shared by the helpers, so steps within a test
// build on each other.
class TestAvocetUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(&root));
    }
    // Runs even when SetUp failed, so the ball may still be null here. The ball goes first, while
    // its root, the current theme and the simulator still exist.
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        screen.DetachRoot();
        UiTheme::SetCurrent(nullptr);
        sim.Stop();
    }
    void MakeBall(int32_t hardwareMode = 0)
    {
        ball = std::make_unique<TestAvocetUnitBall>(0, "Hv_Heron Test", hardwareMode);
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
    }
    void Connect()
    {
        // The skip leaves only this method, so a caller has to test IsSkipped() itself before it
        // goes on.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        sim.UseScript("avocet_unit.py");
        // Port 0 leaves the choice of a free port to the system; the ports really taken are asked
        // from the simulator afterwards.
        ASSERT_TRUE(sim.Start({"--bind", "127.0.0.2", "--disc-port", "0", "--port", "0", "--meter-port", "0",
                               "--meter-flags", "0", "--meter-ms", "200"}));
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), SIM_ADDRESS);
        ball->SetHvMsgServices(&control, &meter, nullptr);
        // Nothing ticks the root during this wait, so the task has to reach synchronization
        // without the user interface's help.
        ASSERT_TRUE(WaitFor([&] { return ball->Task()->IsSynchronized(); }, 5000));
        ASSERT_NE(sim.WaitForLog({"preset-header 0 1 0"}, 5000), "");
    }
    // Ticks first and asks `done` afterwards, so a condition that depends on a refresh gets one
    // before it is judged. Each round adds 50 ms to the root's clock but sleeps only 10 ms: the
    // default 5000 ms allow at most about 500 rounds, or 25000 ms of root time. The counter is a
    // member, so the root's time never runs backwards between calls.
    template <class Done>
    bool TickUntil(Done done, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            ++ticks;
            root.Tick(ticks, ticks * 50);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // An id other than recall or store gives the delete page. The cast is unchecked: it relies on
    // the ball building its preset pages as TestUnitPresetPage.
    TestUnitPresetPage& Page(int32_t id)
    {
        AvocetLibraryPage& library = ball->Library();
        AvocetLibraryBasePage* page = id == AvocetLibraryPage::ID_RECALL  ? library.GetRecallPage()
                                      : id == AvocetLibraryPage::ID_STORE ? library.GetStorePage()
                                                                          : library.GetDeletePage();
        return *static_cast<TestUnitPresetPage*>(page);
    }
    // Shows the library's sub-page and waits until its preset list shows `text` in `row`.
    TestUnitPresetPage& Show(int32_t id, int row, const std::string& text)
    {
        ball->ShowPage(TestAvocetUnitBall::ID_LIBRARY);
        ball->Library().ShowSubPage(&Page(id));
        TestUnitPresetPage& page = Page(id);
        // EXPECT, because ASSERT cannot be used in a method that returns a value. After a timeout
        // the test therefore carries on with the row as it is.
        EXPECT_TRUE(TickUntil([&] { return page.GetPresetList().GetItemText(row) == text; }))
            << "row " << row << ": " << page.GetPresetList().GetItemText(row);
        // Selected only once the text is there, since the action button works on the selected row.
        page.GetPresetList().SetSelection(row);
        return page;
    }
    static void Press(ButtonBall& button) { button.SendNotify(NOTIFY_ACTIVATED, 0); }

    synctest::FakeHost syncHost;
    FakeDeviceHost deviceHost;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    RecordingRoot root;
    NetSim sim;
    std::unique_ptr<TestAvocetUnitBall> ball;
    uint32_t ticks = 0;
};

}  // namespace

TEST_F(TestAvocetUnitTest, PagesOfTheUnit)
{
    MakeBall();
    EXPECT_EQ(ball->GetTitle().Text(), "Hv_Heron Test");
    EXPECT_TRUE(ball->GetClock().GetParent() == &ball->GetStatusBar());
    ASSERT_NE(ball->GetEditor(0), nullptr);
    ASSERT_NE(ball->GetEditor(1), nullptr);
    EXPECT_EQ(ball->GetEditor(0)->GetChildCount(), std::size(kUnitEngineFields));   // built from the table
    EXPECT_TRUE(ball->Engine(0).IsVisible());
    EXPECT_FALSE(ball->Engine(1).IsVisible());

    // The E2 tab shows its page and selects its engine; the library tab hides both.
    ball->Engine(1).Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball->GetSelectedEngine(), 1);
    EXPECT_TRUE(ball->Engine(1).IsVisible());
    EXPECT_FALSE(ball->Engine(0).IsVisible());
    ball->Library().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(ball->Library().IsVisible());
    EXPECT_FALSE(ball->Engine(1).IsVisible());
    EXPECT_NE(ball->Library().GetBankPage(), nullptr);
}

TEST_F(TestAvocetUnitTest, RecallStoreUnderANewNameAndDelete)
{
    MakeBall();
    Connect();
    // A skip inside Connect does not end this body; without the return the steps below would run
    // with no simulator.
    if (IsSkipped())
        return;

    // Recall the user preset 0 of type 0.
    TestUnitPresetPage& recall = Show(AvocetLibraryPage::ID_RECALL, 0, "1 Abcd - My own scene");
    Press(recall.GetActionButton());
    // The last number is the row counted from 0, while the list counts from 1: "1 Abcd" is 0 here,
    // and "2 <Empty>" is 1 in the store below.
    EXPECT_NE(sim.WaitForLog({"preset-command 19 0 1 0 0"}, 5000), "");

    // Store into the empty second place under the typed name: a store, then the name.
    TestUnitPresetPage& store = Show(AvocetLibraryPage::ID_STORE, 1, "2 <Empty>");
    Press(store.GetEditButton(0));
    // Hands over the name directly, in place of typing it on the keyboard.
    store.OnNameEntered(AvocetLibraryBasePage::ID_NAME, "Night Mix");
    Press(store.GetActionButton());
    EXPECT_NE(sim.WaitForLog({"preset-command 20 0 1 0 1"}, 5000), "");
    EXPECT_NE(sim.WaitForLog({"preset-command 22 0 1 0 1"}, 5000), "");
    EXPECT_TRUE(TickUntil([&] { return store.GetPresetList().GetItemText(1) == "2 Night Mix"; }))
        << store.GetPresetList().GetItemText(1);

    // Storing over a used preset asks first; No leaves the unit alone.
    const int storesBefore = ball->Task()->presetCommands.load();
    store.GetPresetList().SetSelection(1);
    Press(store.GetActionButton());
    EXPECT_EQ(store.GetLastMessage(), "Store system preset overwriting old user preset:\nU1-2  Night Mix\n\nAre you sure?");
    store.Notify(NOTIFY_ACTIVATED, store.GetDialog().Button(1), 0);
    // The count was taken before the button was pressed, so a command sent on asking would show
    // here as well as one sent on No.
    EXPECT_EQ(ball->Task()->presetCommands.load(), storesBefore);
    EXPECT_EQ(store.GetDialog().GetParent(), nullptr) << "closed";
    Press(store.GetActionButton());
    EXPECT_TRUE(store.GetDialog().GetParent() == &store && store.GetDialog().IsVisible()) << "the question shows again";
    // Answers No again, so that no question is left open when the test moves to the delete page.
    store.Notify(NOTIFY_ACTIVATED, store.GetDialog().Button(1), 0);

    // Delete asks; Yes deletes on the unit and the place comes back empty.
    TestUnitPresetPage& remove = Show(AvocetLibraryPage::ID_DELETE, 0, "1 Abcd - My own scene");
    Press(remove.GetActionButton());
    EXPECT_EQ(remove.GetLastMessage(), "Delete system user preset:\nU1-1  Abcd\n\nAre you sure?");
    ASSERT_NE(remove.GetDialog().Button(0), nullptr);
    // Makes sure that button 0 is Yes before the next line answers with it.
    EXPECT_EQ(remove.GetDialog().Button(0)->GetId(), DialogBall::ID_YES);
    remove.Notify(NOTIFY_ACTIVATED, remove.GetDialog().Button(0), 0);
    EXPECT_NE(sim.WaitForLog({"preset-command 21 0 1 0 0"}, 5000), "");
    EXPECT_TRUE(TickUntil([&] { return remove.GetPresetList().GetItemText(0) == "1 <Empty>"; }))
        << remove.GetPresetList().GetItemText(0);
    // Deleting empties a place without moving up those after it, so the stored preset keeps its
    // row and number.
    EXPECT_EQ(remove.GetPresetList().GetItemText(1), "2 Night Mix");
}

}  // namespace TestAvocetUnitTestLocal
