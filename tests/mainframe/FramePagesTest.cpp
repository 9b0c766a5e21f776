/*
 * Builds a frame's device ball on a headless root and checks its pages, fader assignments,
 * monitors and drawn output. Most tests share one path: Make creates the ball, Receive puts values
 * into the frame task's mirror and distributes them, Press, MoveFader and Tick act as the user and
 * the clock, and the assertions then read the balls, the mirror or the painted pixels. Make has to
 * come first, since the other helpers work on the ball it leaves in the fixture. The clock text
 * and software version tests at the end call static functions and need no fixture.
 */
#include "mainframe/CondorBall.h"

#include "comm/sync/FaderState.h"
#include "device/AlgoBall.h"
#include "device/family/FamilyRecord.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/KiteMonitor.h"
#include "mainframe/RoutingPage.h"
#include "mainframe/SyncTask.h"
#include "platform/winapi.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FramePagesTestLocal {

namespace {

// One mirrored parameter: type, group and id form its address, so {2, 0, 32, 43} stores 43 at
// 2/0/32. In these tests types 1 to 4 are the engines, 5 the routing and 6 the system.
struct Value {
    uint8_t type, group;
    int32_t id, value;
};

// As an engine's value at id 32 this selects the algorithm; the same number is then the group in
// the address of that algorithm's parameters, as in {2, 43, 12}.
constexpr int32_t ZIRCON = 43;
constexpr int32_t ZIRCON_PAUSE = 12;

// A frame's ball on a 640 x 480 root, its task running without services; values go into its mirror
// as the link stores them.
class FramePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is made current before any ball exists, so balls created on the root find it.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        // Shutdown comes before the ball is destroyed, and both happen while the theme is still
        // current and the root, its parent, still exists. The ball is empty here if a test already
        // released it.
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // Replaces the fixture's ball, so a test can call it once per case and start from a new frame.
    // References taken from the former ball are invalid afterwards. `type` is the DEVICE_ constant
    // that decides the edition and its number of engines.
    CondorBall& Make(int32_t type)
    {
        if (ball)
            ball->Shutdown();
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", type)));
        EXPECT_NE(ball, nullptr);
        ball->SetVisible(true);
        return *ball;
    }
    // Stores the whole batch under the task's lock, then distributes it once, after the inner
    // scope has released the lock. Pages therefore react to the complete set and not to a
    // half-written one.
    void Receive(std::initializer_list<Value> values)
    {
        SyncTask* task = ball->GetFrameTask();
        {
            Mutex::Key key(task->GetMutex());
            for (const Value& v : values)
                task->SetParamValue(v.type, v.group, v.id, v.value);
        }
        ball->DistributeChangedParams();
    }
    // Sends the activation to the button itself, with the button as sender, so it takes the
    // button's own route to its pages instead of calling a page's handler directly.
    void Press(UiBall& button) { button.Notify(NOTIFY_ACTIVATED, &button, 0); }
    // Each call advances the clock by 50 ms; the first one passes tick 1 at time 50. Tests call it
    // where a page takes up a change on its tick.
    void Tick()
    {
        ++ticks;
        root.Tick(ticks, ticks * 50);
    }
    // A controller fader moved to `value` of its range 0..maximum, as the fader board reports it.
    void MoveFader(int fader, int32_t value, int32_t maximum)
    {
        FaderState state;
        // One bit per fader: fader 2 gives 1 << 2 = 4. The other positions in the state are not
        // marked as moved.
        state.moved = static_cast<uint8_t>(1u << fader);
        // The value is squeezed into one byte, as the board reports positions, so reading back the
        // same value also checks the rounding in both directions.
        state.position[fader] = static_cast<uint8_t>(SyncBaseTask::ScaleToFaderPosition(value, 0, maximum));
        faders.pendingStates.push_back(state);
        SyncTask* task = ball->GetFrameTask();
        // PollFaders runs with the task's lock held, like the writes in Receive.
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }
    // True if a page has taken over the fader, with the assignment in `out`. Faders count from 0
    // here, so fader 2 is the one labelled 3.
    bool Override(int fader, FaderAssignment& out) { return ball->GetFaderOverride(fader, out); }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    synctest::FakeHost faders;
    UiBall root;
    // The fixture owns the ball, although the root is its parent; Make and TearDown shut it down
    // before they release it.
    std::unique_ptr<CondorBall> ball;
    uint32_t ticks = 0;
};

// Sub-page tabs and engine buttons carry ids that the device ball also uses for its own tabs.
// After such presses the test checks that the frame page is still open, which fails if the ball
// takes the id for its own.
TEST_F(FramePagesTest, FramePageOpensOnRoutingAndItsButtonsStayOnIt)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    FramePage& page = frame.GetFramePage();
    ASSERT_TRUE(page.IsVisible());
    EXPECT_TRUE(page.GetRoutingPage().IsVisible());
    EXPECT_TRUE(frame.GetFaderSelector().IsEnabled());

    Press(page.GetOverview().Tab());
    EXPECT_TRUE(page.GetOverview().IsVisible());
    EXPECT_FALSE(page.GetRoutingPage().IsVisible());
    EXPECT_FALSE(frame.GetFaderSelector().IsEnabled()) << "the overview drives the faders";
    EXPECT_TRUE(page.IsVisible()) << "sub-page id 1001 is not the device ball's frame tab";

    Press(page.GetSystemPage().Tab());
    EXPECT_TRUE(page.GetSystemPage().IsVisible());
    EXPECT_TRUE(frame.GetFaderSelector().IsEnabled());

    Press(page.GetRoutingPage().Tab());
    RoutingPage& routing = page.GetRoutingPage();
    // Engine indices count from 0, so this is E3. Selecting it must also clear the button of
    // engine 0.
    Press(routing.GetEngineButton(2));
    EXPECT_EQ(frame.GetSelectedEngine(), 2);
    EXPECT_TRUE(routing.GetEngineButton(2).IsSelected());
    EXPECT_FALSE(routing.GetEngineButton(0).IsSelected());
    EXPECT_TRUE(page.IsVisible()) << "engine button 1002 is not the device ball's E1 tab";
    // Labels mode takes the place of the meters in the blocks, so both an input block and an
    // engine block are checked.
    Press(routing.GetLabelsButton());
    EXPECT_TRUE(routing.IsLabelsMode());
    EXPECT_FALSE(routing.GetInputBlock().AreMetersVisible());
    EXPECT_FALSE(routing.GetEngineBlock(3).AreMetersVisible());
    EXPECT_TRUE(page.IsVisible());
}

// The routing page asks for the input, output and engine meters exactly while it is on the screen:
// also when its device ball is shown or hidden by the slot owner, or another page of the ball opens.
TEST_F(FramePagesTest, RoutingPageHoldsItsMetersWhileShown)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    RoutingPage& routing = frame.GetFramePage().GetRoutingPage();
    SyncTask& task = *frame.GetFrameTask();
    // Does what the slot owner does: first the visibility, then the page notification with 1 for
    // shown and 0 for hidden.
    const auto showBall = [&](bool on) {
        frame.SetVisible(on);
        frame.Notify(NOTIFY_PAGE_ACTIVE, &root, on ? 1 : 0);
    };
    // The steps run in order on one frame, each starting from the state the last one left. The
    // repeated show and hide catch a request that is counted twice or released twice.
    const struct {
        const char* name;
        std::function<void()> step;
        bool held;
    } steps[] = {
        {"the slot owner shows the ball", [&] { showBall(true); }, true},
        {"shown again", [&] { showBall(true); }, true},
        {"an engine page opens", [&] { frame.Notify(NOTIFY_ACTIVATED, &frame.GetEnginePage(0)->Tab(), 0); }, false},
        {"the frame page again", [&] { frame.Notify(NOTIFY_ACTIVATED, &frame.GetFramePage().Tab(), 0); }, true},
        {"the slot owner hides the ball", [&] { showBall(false); }, false},
        {"hidden again", [&] { showBall(false); }, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(routing.IsPolling(), s.held);
        // The count must be exactly 1 while shown. A second request on "shown again" would give 2,
        // and the one release on hiding would then leave the group polled.
        for (int group : {0, 3, 4, 8})
            EXPECT_EQ(task.GetPollCount(group), s.held ? 1 : 0) << "poll group " << group;
    }
}

// The button follows the host's sticky clip setting in both directions, and takes the change up on
// a tick, not at the moment the setting changes.
TEST_F(FramePagesTest, ClipResetFollowsStickyClip)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    ButtonBall& reset = frame.GetFramePage().GetClipResetButton();
    EXPECT_FALSE(reset.IsVisible());
    host.clipSticky = true;
    Tick();
    EXPECT_TRUE(reset.IsVisible());
    host.clipSticky = false;
    Tick();
    EXPECT_FALSE(reset.IsVisible());
}

TEST_F(FramePagesTest, EnginePageButtons)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    // Index 2 is the third engine throughout this test: page 2, the tab "E3" and editor 2.
    frame.Notify(NOTIFY_ACTIVATED, &frame.GetEnginePage(2)->Tab(), 0);
    EnginePage& engine = *frame.GetEnginePage(2);
    ASSERT_TRUE(engine.IsVisible());
    EXPECT_TRUE(engine.GetEditPage().IsVisible());
    EXPECT_EQ(engine.Tab().Text(0), "E3");

    Press(engine.GetBypassButton());
    EXPECT_TRUE(engine.IsVisible()) << "the bypass (1002) does not switch to the E1 page";
    // The bypass is stored with the scene at 0/0/34 and not in the engine's own parameters, so the
    // mirror is read there.
    EXPECT_EQ(frame.GetParamValue(0, 0, 34), 1) << "the scene's bypass of engine 3";
    EXPECT_EQ(engine.GetBypassButton().IsLit(), true);

    // The button toggles: the first press turns the editor's fader selection on, the second clears
    // the button again.
    Press(engine.GetFaderButton());
    EXPECT_TRUE(engine.GetFaderButton().IsSelected());
    EXPECT_TRUE(frame.GetEditor(2)->IsFaderSelectMode());
    Press(engine.GetFaderButton());
    EXPECT_FALSE(engine.GetFaderButton().IsSelected());

    // This frame type has no log page, so pressing the tab of the page that is already open must
    // leave it open.
    Press(engine.GetEditPage().Tab());
    EXPECT_TRUE(engine.GetEditPage().IsVisible()) << "no log page: Edit stays";
    EXPECT_EQ(engine.GetLogPage(), nullptr);
}

// A shown ball, in drawing order, with its rectangle on the screen.
struct ShownBall {
    UiBall* ball;
    UiRect rect;
};

// Appends the visible descendants of `parent`, which is not listed itself; x and y are its screen
// position. A ball comes before its children and a sibling before the next one, so a later entry
// is drawn over an earlier one.
void CollectShown(UiBall& parent, int32_t x, int32_t y, std::vector<ShownBall>& out)
{
    for (size_t i = 0; i < parent.GetChildCount(); ++i) {
        UiBall* child = parent.GetChild(i);
        // Skips the whole subtree, since children of a hidden ball are not on the screen even if
        // they are marked visible themselves.
        if (!child->IsVisible())
            continue;
        const UiRect& r = child->GetRect();
        // A child's rectangle is relative to its parent: left 10 in a parent at x = 100 gives 110
        // on the screen. The result is passed down as the origin for the next level.
        const UiRect onScreen(x + r.left, y + r.top, x + r.right, y + r.bottom);
        out.push_back({child, onScreen});
        CollectShown(*child, onScreen.left, onScreen.top, out);
    }
}

// The ball's rectangle on the screen; empty unless it and all its ancestors are shown.
UiRect ScreenRect(const UiBall& ball)
{
    UiRect rect = ball.GetRect();
    // Adds each ancestor's left and top on the way up to the root, and gives up at the first
    // hidden one.
    for (const UiBall* up = ball.GetParent(); up; up = up->GetParent()) {
        if (!up->IsVisible())
            return UiRect();
        rect = UiRect(rect.left + up->GetRect().left, rect.top + up->GetRect().top, rect.right + up->GetRect().left,
                      rect.bottom + up->GetRect().top);
    }
    return ball.IsVisible() ? rect : UiRect();
}

// True also when both are the same ball, as the walk starts at `inner` itself; false once it
// passes the root.
bool Encloses(const UiBall* outer, const UiBall* inner)
{
    for (; inner; inner = inner->GetParent())
        if (inner == outer)
            return true;
    return false;
}

// Checks the log page on three levels: the text is set on a shown ball, the ball is neither cut
// nor covered, and its rectangle holds drawn pixels. Both faces of the page run through the same
// checks.
TEST_F(FramePagesTest, Gen2LogPageShowsItsTitleAndLabels)
{
    testpaths::TempDir logs;
    host.gaugeLogFolder = logs.Path().string() + "/";
    const struct {
        const char* name;
        bool automatic;
        std::vector<const char*> texts;   // each drawn, whole, inside the page and under no other ball
    } cases[] = {
        {"manual face", false, {"Log", "Common Log File Folder", "Device ID"}},
        {"automatic face", true, {"Log", "Next log retrieval:", "1 hour 10 min. 0 sec.", "Last log:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Make, so the page is built for the face under test.
        host.autoLogging = c.automatic;
        host.countdownText = "1 hour 9 min. 59 sec.";
        CondorBall& frame = Make(DEVICE_CONDOR_GEN2);
        EnginePage& engine = *frame.GetEnginePage(1);
        frame.Notify(NOTIFY_ACTIVATED, &engine.Tab(), 0);
        auto* logPage = dynamic_cast<AlgoGaugeLogPage*>(engine.GetLogPage());
        ASSERT_NE(logPage, nullptr) << "a GEN2 frame's engine page has its log page";
        AlgoGaugeLogPage& page = *logPage;
        // Two activations are needed: the frame opens the engine page, then the engine page opens
        // its log page.
        engine.Notify(NOTIFY_ACTIVATED, &page.Tab(), 0);
        const UiRect pageRect = ScreenRect(page);
        ASSERT_FALSE(pageRect.IsEmpty()) << "the log page is shown";
        // The retrieval's count-down as each tick finds it.
        page.Tick(1, 1000);
        // The text changes between the two ticks, so the value field passes only if the second
        // tick reads the count-down again. The manual face shows "..." instead.
        host.countdownText = "1 hour 10 min. 0 sec.";
        page.Tick(2, 1050);
        EXPECT_EQ(page.GetNextRetrievalValue().Text(), c.automatic ? host.countdownText : std::string("..."));
        ASSERT_TRUE(screen.AttachRoot(&root));   // a fresh surface: all of it is painted
        ASSERT_TRUE(screen.Paint());
        std::vector<ShownBall> shown;
        CollectShown(root, 0, 0, shown);

        for (const char* text : c.texts) {
            SCOPED_TRACE(text);
            size_t at = shown.size();
            // Stops at the first match, because `at` then differs from the list's size; a size
            // left unchanged means not found. Balls outside the log page do not count, even with
            // the same text.
            for (size_t i = 0; i < shown.size() && at == shown.size(); ++i) {
                const auto* label = dynamic_cast<StaticBall*>(shown[i].ball);
                const auto* field = dynamic_cast<EditTextBall*>(shown[i].ball);
                if (((label && label->Text() == text) || (field && field->Label() == text)) &&
                    Encloses(&page, shown[i].ball))
                    at = i;
            }
            if (at == shown.size()) {
                // Records the failure and goes on, so the remaining texts of the case are still
                // checked.
                ADD_FAILURE() << "no shown ball carries the text";
                continue;
            }
            const UiBall* ball = shown[at].ball;
            const UiRect rect = shown[at].rect;
            if (rect.IsEmpty()) {
                ADD_FAILURE() << "the ball has no size";
                continue;
            }
            EXPECT_EQ(ball->GetVisibleRect(), ball->GetRect()) << "its parent cuts it";
            UiRect inside;
            // The intersection equals the ball's rectangle only if the ball lies wholly inside the
            // page; a partial overlap gives a smaller one.
            EXPECT_TRUE(inside.Intersect(rect, pageRect) && inside == rect) << "it leaves the page";
            // Entries after `at` are drawn later, so only they can cover the ball. Its own
            // descendants are left out, as they are part of it.
            for (size_t j = at + 1; j < shown.size(); ++j) {
                UiRect meet;
                if (!Encloses(ball, shown[j].ball) && meet.Intersect(rect, shown[j].rect))
                    ADD_FAILURE() << "a ball of " << shown[j].rect.Width() << " x " << shown[j].rect.Height()
                                  << " at (" << shown[j].rect.left << ", " << shown[j].rect.top << ") lies over it";
            }
            // Drawn text leaves more than the background's one colour in the ball's rectangle.
            std::set<uint32_t> colours;
            for (int32_t y = rect.top; y < rect.bottom; ++y)
                for (int32_t x = rect.left; x < rect.right; ++x) {
                    const uint8_t* p = screen.Screen().PixelAt(x, y);
                    // Packs the pixel's first three bytes into one number for the set; a fourth
                    // byte would not take part.
                    colours.insert(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16);
                }
            EXPECT_GT(colours.size(), 1u) << "nothing is drawn there";
        }
    }
    // The host is declared before the root and outlives it, so the root is detached while it still
    // exists.
    screen.DetachRoot();
}

// Engine 2 has type 2, column 1 and fader index 3. Id 32 is its algorithm, and ids 34 to 39 name
// the parameter for rows 0 to 5, with -1 for an empty row: the 12 at id 37 shows row 37 - 34 = 3.
TEST_F(FramePagesTest, OverviewColumnsFollowTheFaderDefaults)
{
    const struct {
        const char* name;
        std::initializer_list<Value> values;
        int visibleRow;   // -1: no field shown
    } cases[] = {
        {"no algorithm", {{2, 0, 32, 0}}, -1},
        {"an algorithm outside the table", {{2, 0, 32, 60}}, -1},
        {"a single default in row 3",
         {{2, 0, 32, ZIRCON}, {2, 0, 34, -1}, {2, 0, 35, -1}, {2, 0, 36, -1}, {2, 0, 37, ZIRCON_PAUSE},
          {2, 0, 38, -1}, {2, 0, 39, -1}},
         3},
        {"a default the group lacks",
         {{2, 0, 32, ZIRCON}, {2, 0, 34, 500}, {2, 0, 35, -1}, {2, 0, 36, -1}, {2, 0, 37, -1}, {2, 0, 38, -1},
          {2, 0, 39, -1}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame per case, so defaults received in one case do not reach the next.
        CondorBall& frame = Make(DEVICE_CONDOR);
        Receive(c.values);
        PageE1to4& overview = frame.GetFramePage().GetOverview();
        Press(overview.Tab());
        ASSERT_TRUE(overview.IsVisible());
        PageE1to4::EngineColumn& column = overview.Column(1);
        for (int row = 0; row < PageE1to4::ROWS; ++row)
            EXPECT_EQ(column.Field(row).IsVisible(), row == c.visibleRow) << "row " << row;
        FaderAssignment fader;
        EXPECT_EQ(Override(3, fader), c.visibleRow >= 0) << "engine 2 drives fader 4";
        if (c.visibleRow >= 0) {
            // The address joins the engine's type, the algorithm as group and the default as id:
            // {2, 43, 12}.
            EXPECT_EQ(fader.address, (ParamAddress{2, ZIRCON, ZIRCON_PAUSE}));
            EXPECT_EQ(column.GetSelectedRow(), c.visibleRow);
        }
        Press(frame.GetFramePage().GetRoutingPage().Tab());
        // `f` runs over all faders, not just the engine's own, so an override left on another
        // column is found too.
        for (int f = 0; f < CondorBall::FADER_COUNT; ++f)
            EXPECT_FALSE(Override(f, fader)) << "leaving releases fader " << f;
    }
}

// Engine 1 has parameters 1 and 3 in its first two rows and nothing below. Its column holds fader
// index 2, and pressing a field decides which of the two parameters that fader moves.
TEST_F(FramePagesTest, PressingAnOverviewFieldMovesItsFaderSlot)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    Receive({{1, 0, 32, ZIRCON}, {1, 0, 34, 1}, {1, 0, 35, 3}, {1, 0, 36, -1}, {1, 0, 37, -1}, {1, 0, 38, -1},
             {1, 0, 39, -1}});
    PageE1to4& overview = frame.GetFramePage().GetOverview();
    Press(overview.Tab());
    FaderAssignment fader;
    ASSERT_TRUE(Override(2, fader));
    EXPECT_EQ(fader.address.id, 1) << "the first bound field goes on fader 3";

    host.selectedSlot = 0;
    EngineOverviewField& second = overview.Column(0).Field(1);
    second.OnLButtonDown(0, 5, 5);
    ASSERT_TRUE(Override(2, fader));
    EXPECT_EQ(fader.address.id, 3);
    EXPECT_EQ(overview.Column(0).GetSelectedRow(), 1);
    // The press must reach the host as a selection; its first member is the slot, here 2, the same
    // as the fader's index.
    ASSERT_FALSE(host.selections.empty());
    EXPECT_EQ(host.selections.back().first, 2) << "the on-screen strip follows";
    second.OnLButtonDown(0, 5, 5);
    ASSERT_TRUE(Override(2, fader)) << "pressing the selected parameter again changes nothing";
    EXPECT_EQ(fader.address.id, 3);
}

// Columns, blocks and buttons for engines 3 and 4 can still be asked for on this type, but they
// are not made: the column says so, the layout gives the block no width, and the button has no
// parent.
TEST_F(FramePagesTest, MerlinsHaveTwoEnginesEverywhere)
{
    CondorBall& frame = Make(DEVICE_MERLIN);
    PageE1to4& overview = frame.GetFramePage().GetOverview();
    EXPECT_EQ(overview.Tab().Text(0), "E1-2");
    EXPECT_TRUE(overview.Column(1).IsMade());
    EXPECT_FALSE(overview.Column(2).IsMade());
    RoutingPage& routing = frame.GetFramePage().GetRoutingPage();
    EXPECT_TRUE(routing.GetEngineBlock(1).Exists());
    EXPECT_FALSE(routing.GetEngineBlock(2).Exists());
    EXPECT_EQ(routing.GetLayout().engineBlocks[2].Width(), 0);
    EXPECT_EQ(routing.GetEngineButton(2).GetParent(), nullptr);
}

// Grid ids are 8 per engine: E2's inputs start at 8 and its outputs at 32 + 8, so input 3 is id 10
// and output 1 is id 40. Both are filled before Route mode opens, so the page has routes to load
// into its cache.
TEST_F(FramePagesTest, RouteModeWritesTheGridAndFollowsIt)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    RoutingPage& routing = frame.GetFramePage().GetRoutingPage();
    Press(routing.GetEngineButton(1));
    Receive({{5, 1, 8 + 2, 5}, {5, 1, 32 + 8 + 0, 60}});
    Press(routing.GetRouteButton());
    ASSERT_TRUE(routing.IsRouteMode());
    EXPECT_TRUE(routing.GetRouteInfo(0).IsVisible());
    FaderAssignment fader;
    ASSERT_TRUE(Override(0, fader));
    // The source range is 0 for off, 16 physical inputs and 8 outputs from each of the three other
    // engines: 16 + 3 * 8 = 40. The destination has the 16 physical outputs above 0.
    EXPECT_EQ(fader.maximum, 40);
    ASSERT_TRUE(Override(5, fader));
    EXPECT_EQ(fader.maximum, 16);

    // Position 2 of 0..7 selects input 3, whose source was received as 5. The tick lets the page
    // act on the move.
    MoveFader(RoutingPage::FADER_INPUT, 2, 7);
    Tick();
    EXPECT_EQ(routing.GetSelectedInput(), 2);
    EXPECT_EQ(routing.GetCachedSource(), 5) << "E2 input 3's source";
    EXPECT_EQ(routing.GetCachedDestination(), 60);

    // Source routes for engine outputs start at 24 with 8 per engine. E2 is selected and its own
    // outputs are not offered, so position 17 is E1 output 1 (24) and position 25 is already E3
    // output 1 (24 + 2 * 8 = 40). Position 16 stays route 16, and destination 16 becomes 71.
    const struct {
        const char* name;
        int fader;
        int32_t value, maximum;
        int32_t gridId, route;
    } writes[] = {
        {"source: E1 output 1", RoutingPage::FADER_SOURCE, 17, 40, 8 + 2, 24},
        {"source: E3 output 1", RoutingPage::FADER_SOURCE, 25, 40, 8 + 2, 40},
        {"source: physical input 16", RoutingPage::FADER_SOURCE, 16, 40, 8 + 2, 16},
        {"destination off", RoutingPage::FADER_DESTINATION, 0, 16, 32 + 8, 0},
        {"destination output 16", RoutingPage::FADER_DESTINATION, 16, 16, 32 + 8, 71},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        MoveFader(w.fader, w.value, w.maximum);
        Tick();
        EXPECT_EQ(frame.GetParamValue(5, 1, w.gridId), w.route);
    }

    // The stamp changes as soon as a route is received; the page's cached source is checked after
    // the next tick.
    const uint32_t routingBefore = frame.GetRoutingStamp();
    Receive({{5, 1, 8 + 2, 49}});
    EXPECT_NE(frame.GetRoutingStamp(), routingBefore);
    Tick();
    EXPECT_EQ(routing.GetCachedSource(), 49) << "a route changed on the frame reaches the cache";

    Press(frame.GetFramePage().GetOverview().Tab());
    EXPECT_FALSE(routing.IsRouteMode()) << "hiding the page leaves Route mode";
    EXPECT_FALSE(routing.GetRouteButton().IsSelected());
    EXPECT_FALSE(routing.GetRouteInfo(0).IsVisible());
}

// The offset falls from 60 to -60 in 600 ms and climbs back in the next 600: 300 ms after the
// highlight it is 0. A highlight still ahead (1000 against 1500) gives the resting 60. The last
// case crosses the clock's 32-bit wrap: 5 - 0xFFFFFFF0 is 21 ms, so 60 - 21 / 5 gives 56.
TEST_F(FramePagesTest, PulseIsATriangle)
{
    const struct {
        uint32_t now, highlight;
        int32_t offset;
    } cases[] = {
        {1000, 1500, 60},  {1500, 1500, 60}, {1800, 1500, 0},  {2100, 1500, -60},
        {2400, 1500, 0},   {2700, 1500, 60}, {5, 0xFFFFFFF0u, 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " after " + std::to_string(c.highlight));
        EXPECT_EQ(RoutingPage::PulseOffset(c.now, c.highlight), c.offset);
    }
}

// Names are asked for straight after Receive, with no tick between, so the frame has to bring them
// up to date on the query. Group 13 is the third of the card groups 11 to 14.
TEST_F(FramePagesTest, ChannelNamesFollowTheCardsLazily)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    EXPECT_FALSE(frame.IsChannelPresent(10));
    Receive({{6, 13, 0, 4}});
    EXPECT_TRUE(frame.IsChannelPresent(10));
    EXPECT_EQ(frame.GetChannelName(26), "Duplex B L");
    // A label arrives one character per id in group 21 + channel, so channel 10 uses group 31.
    Receive({{6, 21 + 10, 0, 'M'}, {6, 21 + 10, 1, 'i'}, {6, 21 + 10, 2, 'c'}});
    EXPECT_EQ(frame.GetChannelLabel(10), "Mic");
}

TEST_F(FramePagesTest, MonitorsByEdition)
{
    const struct {
        const char* name;
        int32_t type;
        bool kite;
    } cases[] = {
        {"Condor", DEVICE_CONDOR, false},
        {"Condor GEN2", DEVICE_CONDOR_GEN2, false},
        {"Kite", DEVICE_KITE, true},
        {"Merlin GEN2", DEVICE_MERLIN_GEN2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CondorBall& frame = Make(c.type);
        UiBall place;
        ASSERT_TRUE(place.Create(5, 0, 0, 140, 80, 0, true, &root));
        frame.CreateMonitor(&place);
        ASSERT_NE(frame.GetMonitor(), nullptr);
        // The cast finds out which class was made; the other editions in the table must not get a
        // KiteMonitor.
        EXPECT_EQ(dynamic_cast<KiteMonitor*>(frame.GetMonitor()) != nullptr, c.kite);
        EXPECT_TRUE(frame.GetMonitor()->IsPolling());
        EXPECT_EQ(frame.GetMonitor()->GetParent(), &place);
        // The monitor is a child of `place`, which ends with this pass of the loop, so the frame
        // is shut down and released first. TearDown and the next Make then find no ball.
        frame.Shutdown();
        ball.reset();
    }
}

TEST_F(FramePagesTest, KiteRemoteLampFadesAfterAChange)
{
    CondorBall& frame = Make(DEVICE_KITE);
    UiBall place;
    ASSERT_TRUE(place.Create(5, 0, 0, 140, 80, 0, true, &root));
    frame.CreateMonitor(&place);
    auto* monitor = dynamic_cast<KiteMonitor*>(frame.GetMonitor());
    ASSERT_NE(monitor, nullptr);
    // The first tick takes in the starting state, which must not light the lamp as if it were a
    // change.
    monitor->Tick(1, 0);
    EXPECT_EQ(monitor->GetCountdown(), 0);
    Receive({{3, 0, 2, 'X'}});
    monitor->Tick(2, 50);
    // The tick that sees the change starts the count-down and already takes one step off it.
    EXPECT_EQ(monitor->GetCountdown(), KiteMonitor::COUNTDOWN - 1);
    // One tick more than is left, so the count must stop at 0 and not go below. The time stays at
    // 100, which shows that ticks are counted, not milliseconds.
    for (int i = 0; i < KiteMonitor::COUNTDOWN; ++i)
        monitor->Tick(3 + i, 100);
    EXPECT_EQ(monitor->GetCountdown(), 0);
}

// Any master other than 0 and 1 reads "External", and a rate without a name is shown as its
// number. With `pergola` false the Kite line joins both texts; with it true it has fixed wording,
// so master 1 at rate 5 reads "External 48.0" although the rate text is "96.0".
TEST(FrameMonitorTexts, ClockTexts)
{
    const struct {
        int32_t master, rate;
        bool pergola;
        const char* source;
        const char* rateText;
        const char* kiteLine;
    } cases[] = {
        {0, 3, false, "Internal", "48.0", "Internal 48.0"},
        {1, 2, false, "W.Clock", "44.1", "W.Clock 44.1"},
        {2, 0, false, "External", "No Lock", "External No Lock"},
        {1, 5, true, "W.Clock", "96.0", "External 48.0"},
        {0, 0, true, "Internal", "No Lock", "Non-sync 48 kHz"},
        {0, 9, false, "Internal", "9", "Internal 9"},
        {-4, -1, false, "External", "-1", "External -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.master) + "/" + std::to_string(c.rate));
        EXPECT_STREQ(CondorMonitor::ClockSourceText(c.master), c.source);
        EXPECT_EQ(CondorMonitor::RateText(c.rate), c.rateText);
        EXPECT_EQ(KiteMonitor::ClockLine(c.master, c.rate, c.pergola), c.kiteLine);
    }
}

// A version holds the major number in its high byte: 3.50 is 3 * 256 + 50 = 818 and 5.51 is 5 *
// 256 + 51 = 1331. Kite and Merlin start at 818, the Condors at 1331, so 818 is too old there.
// Another device type is refused whatever its version.
TEST(FrameLoudnessLog, SoftwareVersionsByEdition)
{
    const struct {
        const char* name;
        int32_t type, version;
        bool offered;
    } cases[] = {
        {"Kite 3.49", DEVICE_KITE, 817, false},
        {"Kite 3.50", DEVICE_KITE, 818, true},
        {"Merlin GEN2 3.50", DEVICE_MERLIN_GEN2, 818, true},
        {"Condor 5.50", DEVICE_CONDOR, 1330, false},
        {"Condor 5.51", DEVICE_CONDOR, 1331, true},
        {"Condor Ivory GEN2 5.51", DEVICE_CONDOR_ALT_GEN2, 1331, true},
        {"Condor GEN2 on a Kite's version", DEVICE_CONDOR_GEN2, 818, false},
        {"not a frame", DEVICE_WREN, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CondorBall::OffersLoudnessLog(c.type, c.version), c.offered);
    }
}

}  // namespace

// Every engine button shows its engine's whole preset name: with "Engine preset 16" on all four
// engines, each button's name line holds as many text pixels as the name drawn alone (a button drawn
// over its neighbour's face left "Engine preset 1").
// The widest channel label ("LFE") stays clear of the engine button on both sides of its block: a
// button off the block's centre covered the input side's "LFE" down to "LF".
TEST_F(FramePagesTest, RoutingEngineButtonsLeaveTheChannelLabelsWhole)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    RoutingPage& routing = frame.GetFramePage().GetRoutingPage();
    Font* small = theme.GetFont(UiTheme::FONT_PLAIN_9);
    // Measured in the small plain font, so the limit follows the font's real width instead of a
    // fixed number.
    const int32_t label = UiMeasureText("LFE", UiRect(0, 0, 200, 20), DT_SINGLELINE, small).width;
    ASSERT_GT(label, 0);
    const int32_t inset = 2 + 40 + 4;   // the meter edge, the meter and the gap before the label
    for (int32_t e = 0; e < 4; ++e) {
        SCOPED_TRACE("E" + std::to_string(e + 1));
        const UiRect block = ScreenRect(routing.GetEngineBlock(e));
        RouteEngineButton& button = routing.GetEngineButton(e);
        const UiRect ball = ScreenRect(button);
        ASSERT_FALSE(block.IsEmpty());
        // The visible face starts 4 pixels inside the ball, so the face is compared with the
        // labels and not the ball's wider rectangle. With a 20 pixel label and a block from x =
        // 100, it may start at 100 + 46 + 20 = 166 at the earliest.
        const int32_t faceLeft = ball.left + 4, faceRight = faceLeft + button.FaceWidth();
        EXPECT_GE(faceLeft, block.left + inset + label) << "the button covers the input labels";
        EXPECT_LE(faceRight, block.right - inset - label) << "the button covers the output labels";
    }
}

TEST_F(FramePagesTest, RoutingEngineButtonsShowTheirWholePresetNames)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    RoutingPage& routing = frame.GetFramePage().GetRoutingPage();
    const std::string name = "Engine preset 16";
    // Types 1 to 4 are the four engines. The name takes ids 0 to 15, one character each, and ids
    // 16 to 31 are set to 0 to end it.
    for (uint8_t type = 1; type <= 4; ++type) {
        Receive({{type, 0, 32, 5}});
        for (int32_t id = 0; id < 32; ++id)
            Receive({{type, 0, id, id < static_cast<int32_t>(name.size()) ? name[static_cast<size_t>(id)] : 0}});
    }
    frame.CloseDialog();   // the frame's link stands still here: no "cannot detect" over the page
    ASSERT_TRUE(screen.AttachRoot(&root));
    ASSERT_TRUE(screen.Paint());
    Font* small = theme.GetFont(UiTheme::FONT_PLAIN_9);
    // Pixels of `color` in `area` of `view`.
    const auto count = [](const ImageView& view, const UiRect& area, UiColor color) {
        ImageView one;
        one.Create(false, 1, 1, true);
        UiFillRect(0, 0, one, nullptr, color, 255);
        int n = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                n += std::equal(one.Row(0), one.Row(0) + 3, view.PixelAt(x, y)) ? 1 : 0;
        return n;
    };
    // The reference is the same name in the same font with plenty of room around it. Its white on
    // black differs from the button's colours, but the number of pure text pixels is the same.
    ImageView alone;
    alone.Create(false, 200, 20, true);
    UiFillRect(0, 0, alone, nullptr, UiRgb(0, 0, 0), 255);
    UiDrawText(0, 0, alone, name.c_str(), UiRect(0, 0, 200, 20), DT_SINGLELINE, UiRgb(255, 255, 255), small, 255);
    const int whole = count(alone, UiRect(0, 0, 200, 20), UiRgb(255, 255, 255));
    // With no text pixels in the reference, a button without any name would pass as well.
    ASSERT_GT(whole, 0);
    for (int32_t e = 0; e < 4; ++e) {
        SCOPED_TRACE("E" + std::to_string(e + 1));
        RouteEngineButton& button = routing.GetEngineButton(e);
        const UiRect ball = ScreenRect(button);
        ASSERT_FALSE(ball.IsEmpty());
        // The name's line: the face starts 4 pixels in, the line 14 below the face's top.
        const UiRect line(ball.left + 4, ball.top + 18, ball.left + 4 + button.FaceWidth(), ball.top + 30);
        // A selected button draws its name in the accent text colour; counting the normal colour
        // there would find none of it.
        const UiColor text = theme.Color(button.IsSelected() ? COLOR_ACCENT_TEXT : COLOR_TEXT);
        EXPECT_EQ(count(screen.Screen(), line, text), whole) << "the name is not whole on the screen";
    }
    screen.DetachRoot();
}

}  // namespace FramePagesTestLocal
