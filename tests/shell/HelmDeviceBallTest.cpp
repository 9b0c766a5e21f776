/*
 * Checks the container that holds the Select, Auto, Setup and Debug pages: where the tabs stand in
 * each mode, how a press on a tab switches pages, and how the clock on the automation edit page
 * follows its task. Each test calls Build itself, since the mode is part of what is tested. Page
 * switches are observed through a probe placed inside a page, and time is driven by a manual
 * clock, so that timecode results are exact.
 */
#include "shell/HelmDeviceBall.h"

#include "platform/posix/TickClock.h"
#include "shell/HelmAutoTask.h"
#include "tests/shell/PagesFixture.h"

// This file's own names, apart from those of the files compiled with it.
namespace HelmDeviceBallTestLocal {

namespace {

using namespace pagestest;

// Counts the page activations that reach a page.
class ActivationProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        if (code == NOTIFY_PAGE_ACTIVE)
            arguments.push_back(argument);
        // Passes the code on to the base class, so the probe records without changing how
        // notifications are handled.
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<intptr_t> arguments;
};

class ContainerTest : public PagesTest {};

}  // namespace

TEST_F(ContainerTest, TabsStandRightToLeftWithDebugOnlyInTheDebugModes)
{
    // Tabs stand 76 pixels apart. In the debug modes Debug takes the place at 564 and the others
    // move one step left, so Setup goes from 564 to 488.
    const struct { const char* mode; bool debug; int32_t select, autoTab, setup; } cases[] = {
        {"DEVELOP", true, 336, 412, 488},
        {"DEBUGSERVER", true, 336, 412, 488},
        {"", false, 412, 488, 564},
        {"TESTSERVER", false, 412, 488, 564},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        settings.Clear();
        Build(c.mode);
        EXPECT_EQ(pages->GetId(), 12);
        EXPECT_EQ(pages->GetRect(), UiRect(0, 0, 640, 480));
        EXPECT_EQ(pages->IsDebugLaidOut(), c.debug);
        // The debug page can be reached in either case; what differs is whether its tab is
        // attached to the container.
        EXPECT_EQ(pages->DebugPage().Tab().GetParent() == pages.get(), c.debug);
        if (c.debug) {
            EXPECT_EQ(pages->DebugPage().Tab().GetRect().left, 564 - 4);
        }
        const struct { FlipPageBall* page; int32_t x; int32_t id; const char* caption; } tabs[] = {
            {&pages->SelectPage(), c.select, HelmDeviceBall::ID_SELECT, "Select"},
            {&pages->AutoPage(), c.autoTab, HelmDeviceBall::ID_AUTO, "Auto"},
            {&pages->SetupPage(), c.setup, HelmDeviceBall::ID_SETUP, "Setup"},
        };
        for (const auto& t : tabs) {
            SCOPED_TRACE(t.caption);
            EXPECT_EQ(t.page->Tab().GetRect().left, t.x - 4);
            EXPECT_EQ(t.page->Tab().GetRect().top, 0);
            EXPECT_EQ(t.page->Tab().GetRect().bottom, 62);   // flows into the page area
            EXPECT_EQ(t.page->Tab().GetId(), t.id);
            EXPECT_EQ(t.page->Tab().Text(0), t.caption);
            EXPECT_EQ(t.page->GetRect(), UiRect(0, 62, 640, 480));
        }
        EXPECT_TRUE(pages->SelectPage().IsVisible());
        EXPECT_FALSE(pages->AutoPage().IsVisible());
        // Clears the way for the next Build. The framework calls TearDown once more after the last
        // case, so it has to bear a repeated call.
        TearDown();
    }
}

TEST_F(ContainerTest, TabsSwitchPagesAndTheShownPageIsNotActivatedAgain)
{
    Build("DEVELOP");
    ActivationProbe probe;
    // As a child of the Setup page, the probe sees the activations that this page passes down.
    ASSERT_TRUE(probe.CreateMember(77, 0, 0, 10, 10, &pages->SetupPage()));

    Press(pages->SetupPage().Tab());
    EXPECT_TRUE(pages->SetupPage().IsVisible());
    EXPECT_FALSE(pages->SelectPage().IsVisible());
    EXPECT_EQ(probe.arguments, std::vector<intptr_t>{1});

    Press(pages->SetupPage().Tab());
    // A second press on the tab of the shown page must add no further entry.
    EXPECT_EQ(probe.arguments, std::vector<intptr_t>{1});

    // Debug comes first, so this press is the one that leaves Setup and sends the 0. The later
    // switches are between other pages and must not reach the probe, which ends with 1, 0.
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&pages->DebugPage()),
                               static_cast<FlipPageBall*>(&pages->AutoPage()),
                               static_cast<FlipPageBall*>(&pages->SelectPage())}) {
        Press(page->Tab());
        int shown = 0;
        for (FlipPageBall* other : {static_cast<FlipPageBall*>(&pages->DebugPage()),
                                    static_cast<FlipPageBall*>(&pages->AutoPage()),
                                    static_cast<FlipPageBall*>(&pages->SelectPage()), static_cast<FlipPageBall*>(&pages->SetupPage())})
            shown += other->IsVisible();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(page->IsVisible());
        EXPECT_TRUE(page->Tab().IsSelected());
    }
    EXPECT_EQ(probe.arguments, (std::vector<intptr_t>{1, 0}));
}

TEST_F(ContainerTest, AutomationEditPageShowsTheTimeOfTheAutomationTasksClock)
{
    // Stands before Build so that the pages are created under manual time.
    ScopedManualClock clock;
    Build("DEVELOP");
    // The old container is destroyed before its successor is made, so two never hang on the same
    // root.
    pages.reset();   // the container linked to the root and its automation task, as the root makes it
    pages = std::make_unique<HelmDeviceBall>(*root, nullptr);
    ASSERT_TRUE(pages->BuildTabs(root.get()));
    ClockDisplay& display = pages->AutoPage().Smpte().Edit().Clock();
    HelmAutoTask& automation = root->GetAutoTask();

    TimecodeSource master;   // the master device's clock, as its synchronisation task feeds it
    master.SetFrameRate(1);   // 25 frames per second: a frame is 40 ms
    master.Feed(Timecode::Make(10, 0, 0, 0), clock.Milliseconds());
    // Hands over the state of the master's clock as it is now; feeding the master later does not
    // change the task until this is called again.
    automation.SetTimecode(master);
    Press(pages->AutoPage().Tab());
    ASSERT_TRUE(pages->AutoPage().Smpte().Edit().IsVisible());
    EXPECT_EQ(display.Text(), "10:00:00 00");
    EXPECT_TRUE(display.IsLive());
    Dump("auto_edit_clock.png");

    // The display follows the task's copy, which moves on only when the master's clock is handed
    // over; the second code starts the clock, which then runs on between receptions.
    clock.Advance(40);
    master.Feed(Timecode::Make(10, 0, 0, 1), clock.Milliseconds());
    Tick();
    // The master is already at frame 1, but the task has not been given it, so a tick alone leaves
    // the display at frame 0.
    EXPECT_EQ(display.Text(), "10:00:00 00");
    automation.SetTimecode(master);
    Tick();
    EXPECT_EQ(display.Text(), "10:00:00 01");
    EXPECT_TRUE(display.IsLive());

    // No new code arrives during this time, so the display stops being live, yet its time runs on:
    // from frame 1 to frame 8 is seven whole frames of 40 ms, or 280 ms.
    clock.Advance(ClockDisplay::LIVE_MS);
    Tick();
    EXPECT_FALSE(display.IsLive());
    EXPECT_EQ(display.Text(), "10:00:00 08");
}

}  // namespace HelmDeviceBallTestLocal
