// The Kestrel's routing page: the flat and edit numbers of both sides and the free outputs, the
// decoding of every number, the channel texts and box labels by the unit's state; on a Kestrel ball
// the presses, the faders of each side's editing with the writes they make, "Show" writing
// nothing, a route changed on the unit and a route the remote lock refused.
#include "units/kestrel/frame/KestrelRoutingPage.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "comm/sync/SyncBaseTask.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/ThemeFont.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelRoutingPageTestLocal {

namespace {

using Page = KestrelRoutingPage;
using Cell = KestrelRoutingPage::Cell;
using kestreltest::RecordingKestrel;
constexpr int32_t IN = Page::SIDE_IN, OUT = Page::SIDE_OUT, UP = Page::ROW_UPPER, LOW = Page::ROW_LOWER;

TEST(KestrelRouteNumbers, InputEditNumbersSkipTheToSInputsWithoutAChannel)
{
    const struct { int32_t edit, flat; } cases[] = {
        {0, 0}, {1, 1}, {16, 16}, {17, 17}, {18, 18}, {19, 25}, {20, 26}, {21, 27}, {44, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(Page::InputEditToFlat(c.edit), c.flat);
        EXPECT_EQ(Page::InputFlatToEdit(c.flat), c.edit);
    }
    // No edit number reaches the inputs 19..24.
    for (int32_t edit = 0; edit <= Page::INPUT_EDIT_MAX; ++edit) {
        const int32_t flat = Page::InputEditToFlat(edit);
        EXPECT_FALSE(flat >= 19 && flat <= 24) << edit;
    }
}

TEST(KestrelRouteNumbers, OutputEditNumbersSkipTheOutputsTaken)
{
    std::array<bool, Page::OUTPUT_NUMBERS> free{};
    free.fill(true);
    free[5] = false;    // channel 2 of the set goes to output 5
    free[17] = false;   // another to "Ana" 1
    const struct { int32_t edit, flat; } cases[] = {
        {0, 0}, {4, 4}, {5, 6}, {6, 7}, {15, 16}, {16, 18}, {24, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(Page::OutputEditToFlat(c.edit, free), c.flat);
        EXPECT_EQ(Page::OutputFlatToEdit(c.flat, free), c.edit);
    }
    free.fill(true);
    for (int32_t n = 0; n < Page::OUTPUT_NUMBERS; ++n) {
        EXPECT_EQ(Page::OutputEditToFlat(n, free), n);
        EXPECT_EQ(Page::OutputFlatToEdit(n, free), n);
    }
}

TEST(KestrelRouteNumbers, BlinkHoldsThenRunsATriangleBetweenMinus30AndMinus90)
{
    const uint32_t start = 0xFFFFFF00;   // across the wrap of the tick
    EXPECT_EQ(Page::BlinkOffset(start - 1, start), -40);
    EXPECT_EQ(Page::BlinkOffset(start, start), -30);
    EXPECT_EQ(Page::BlinkOffset(start + 1200, start), -90);
    EXPECT_EQ(Page::BlinkOffset(start + 2400, start), -30);
    for (uint32_t t = 0; t < 5000; t += 20) {
        const int32_t o = Page::BlinkOffset(start + t, start);
        EXPECT_TRUE(o >= -90 && o <= -30) << t;
    }
}

class KestrelRoutingTest : public kestreltest::KestrelPageTest {
protected:
    // A unit of software 1.2.0 on the AES board with a MADI card, source 1 and set 1 monitored,
    // the studio set-up on: its routing page shown.
    Page& Show(int32_t software = 0x010200, int32_t board = 1, int32_t madi = 1)
    {
        System(10004, software);
        System(10012, board);
        System(10105, madi);
        System(1, 1);
        {
            KestrelSyncTask* task = ball.GetKestrelTask();
            Mutex::Key key(task->GetMutex());
            ball.GetSystemGroup().SetIOMode(board);
        }
        ball.DistributeChangedParams();
        ShowFrame();
        Page* page = Frame().GetRoutingPage();
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(page->IsVisible());
        return *page;
    }
    void In(int32_t id, int32_t value) { Report(3, 0, id, value); }
    void Spread(Page& page)
    {
        ball.DistributeChangedParams();
        Tick(page);
    }
    // Fader `fader` moved by the operator to where its override's range gives `value`.
    void MoveFader(Page& page, int fader, int32_t value)
    {
        const FaderAssignment a = Override(fader);
        int position = 0;
        while (position < FADER_MAX
               && SyncBaseTask::ScaleFromFaderPosition(position, a.minimum, a.maximum) != value)
            ++position;
        MoveFaderTo(fader, position);
        Tick(page);
    }
    void Press(Page& page, int32_t id)
    {
        if (id == Page::ID_EDIT_IN || id == Page::ID_EDIT_OUT)
            page.GetEditButton(id - Page::ID_EDIT_IN).SendNotify(NOTIFY_ACTIVATED, 0);
        else if (id >= Page::ID_SET_FIRST)
            page.GetBlock(OUT, UP, id - Page::ID_SET_FIRST)->Button().SendNotify(NOTIFY_ACTIVATED, 0);
        else
            page.GetBlock(IN, LOW, id - Page::ID_SOURCE_FIRST)->Button().SendNotify(NOTIFY_ACTIVATED, 0);
    }
    std::vector<RecordingKestrel::Write> RouteWrites()
    {
        std::vector<RecordingKestrel::Write> out;
        for (const auto& w : ball.writes)
            if (w.type == 2 && w.id >= 247 && w.id <= 330)
                out.push_back(w);
        return out;
    }
};

TEST_F(KestrelRoutingTest, EveryNumberDecodesToItsBoxAndChannel)
{
    Page& page = Show();
    // The rows' number stretches, as the unit numbers them.
    const struct { int32_t side, row, first, last, box; } stretches[] = {
        {IN, UP, 1, 16, 0}, {IN, UP, 17, 24, 1}, {IN, UP, 25, 26, 2}, {IN, UP, 27, 50, 3},
        {IN, LOW, 0, 15, 0}, {IN, LOW, 16, 31, 1}, {IN, LOW, 32, 47, 2}, {IN, LOW, 48, 55, 3},
        {OUT, UP, 0, 7, 0}, {OUT, UP, 8, 15, 1}, {OUT, UP, 16, 23, 2}, {OUT, UP, 24, 25, 3},
        {OUT, LOW, 1, 16, 0}, {OUT, LOW, 17, 24, 1}, {OUT, LOW, 25, 26, 2},
    };
    for (int32_t side = IN; side <= OUT; ++side)
        for (int32_t row = UP; row <= LOW; ++row)
            for (int32_t n = -3; n <= 60; ++n) {
                Cell expected;
                for (const auto& s : stretches)
                    if (s.side == side && s.row == row && n >= s.first && n <= s.last)
                        expected = {s.box, n - s.first};
                SCOPED_TRACE(testing::Message() << "side " << side << " row " << row << " number " << n);
                EXPECT_EQ(page.DecodeChannel(side, row, n, false), expected);
                // Outside editing an edit number is the flat number.
                EXPECT_EQ(page.DecodeChannel(side, row, n, true), expected);
            }
}

TEST_F(KestrelRoutingTest, OlderSoftwareHasNoMadiBoxTillTheUnitReportsNewerSoftware)
{
    Page& page = Show(0x010100);
    EXPECT_EQ(page.GetBoxCount(IN, UP), 3);
    EXPECT_EQ(page.GetBlock(IN, UP, 3), nullptr);
    EXPECT_EQ(page.DecodeChannel(IN, UP, 27, false), Cell{});
    EXPECT_EQ(page.GetCellText(IN, UP, 3, 0).name, "");
    // Eight AES channels without the newer software, even on the AES board.
    EXPECT_EQ(page.GetBlock(IN, UP, 0)->GetAvailableCount(), 8);
    EXPECT_EQ(page.GetBlock(OUT, LOW, 0)->GetAvailableCount(), 8);

    // A page made before the unit told its software gets the box at its next show.
    System(10004, 0x010200);
    ball.DistributeChangedParams();
    PressTab(Frame().GetPhonesPage());
    PressTab(page);
    ASSERT_EQ(page.GetBoxCount(IN, UP), 4);
    EXPECT_EQ(page.GetBlock(IN, UP, 3)->GetRect().left, 3 + 146 + 1 + 82 + 1 + 82 + 1);
    EXPECT_EQ(page.DecodeChannel(IN, UP, 27, false), (Cell{3, 0}));
    EXPECT_EQ(page.GetBlock(IN, UP, 0)->GetAvailableCount(), 16);
}

TEST_F(KestrelRoutingTest, ChannelTextsByBoxAndUnitState)
{
    Route(332, 4);       // MADI channel 1 carries MADI input 5
    Out(695, 4);         // Set1 5.1
    Out(997, 1);         // Set2 stereo
    Out(1299, 9);        // above 7.1: read as 7.1
    Page& page = Show();
    const struct { int32_t side, row, box, channel; const char* name; const char* text; } cases[] = {
        {IN, LOW, 0, 2, "Src1", "C"},
        {IN, LOW, 3, 7, "M2", "SR"},
        {IN, LOW, 1, 8, "", "Off"},          // beyond the channels shown
        {IN, UP, 1, 0, "TOS", "L"},
        {IN, UP, 2, 1, "Aux", "R"},
        {IN, UP, 0, 12, "AES In", "13"},     // the AES board: 16 channels
        {IN, UP, 3, 0, "MADI", "1 (5)"},
        {IN, UP, 3, 23, "MADI", "24 (1)"},
        {IN, UP, 4, 0, "", "Off"},
        {IN, UP, 0, -1, "", "Off"},
        {OUT, UP, 0, 3, "Set1", "Sub"},
        {OUT, UP, 1, 1, "Set2", "R"},
        {OUT, UP, 1, 2, "Set2", "-"},
        {OUT, UP, 2, 3, "Set3", "Sub"},      // 7.1's fourth channel
        {OUT, UP, 3, 0, "Ph", "L"},
        {OUT, LOW, 1, 3, "Ana", "4"},
        {OUT, LOW, 2, 1, "Ph", "R"},
        {OUT, LOW, 0, 15, "AES Out", "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.channel);
        const Page::CellText t = page.GetCellText(c.side, c.row, c.box, c.channel);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.text, c.text);
    }
}

TEST_F(KestrelRoutingTest, WithoutTheCardOrTheBoardChannelsReadNotAvailable)
{
    Page& page = Show(0x010200, 0, 0);
    EXPECT_EQ(page.GetCellText(IN, UP, 3, 0).text, "1 (N/A)");
    EXPECT_EQ(page.GetCellText(IN, UP, 0, 7).text, "8");
    EXPECT_EQ(page.GetCellText(IN, UP, 0, 8).text, "9 (N/A)");
    EXPECT_EQ(page.GetCellText(OUT, LOW, 0, 8).text, "9 (N/A)");
    const DeviceRouteSrcDstBlock& madi = *page.GetBlock(IN, UP, 3);
    EXPECT_EQ(madi.Label().Text(), "MADI (N/A)");
    EXPECT_EQ(madi.GetAvailableCount(), 0);
    EXPECT_EQ(page.GetBlock(IN, UP, 0)->GetAvailableCount(), 8);

    // The card reported: its channels and label come back at the next show.
    System(10105, 1);
    ball.DistributeChangedParams();
    PressTab(Frame().GetPhonesPage());
    PressTab(page);
    EXPECT_EQ(madi.Label().Text(), "MADI");
    EXPECT_EQ(madi.GetAvailableCount(), 24);
}

TEST_F(KestrelRoutingTest, AtHighRateM2IsNotAvailableAndIgnoresPresses)
{
    Page& page = Show();
    const DeviceRouteSrcDstBlock& m2 = *page.GetBlock(IN, LOW, 3);
    EXPECT_EQ(m2.Label().Text(), "M2");
    EXPECT_EQ(m2.GetAvailableCount(), 8);
    System(192, 1);
    ball.DistributeChangedParams();
    EXPECT_EQ(m2.Label().Text(), "M2 (N/A)");
    EXPECT_EQ(m2.GetAvailableCount(), 0);
    EXPECT_EQ(m2.Label().TextFont(), ThemeFont(UiTheme::FONT_BOLD_14));

    ball.writes.clear();
    Press(page, 1005);
    Press(page, Page::ID_EDIT_IN);
    Press(page, 1005);
    EXPECT_TRUE(ball.writes.empty());
    EXPECT_EQ(page.GetSelection(IN, LOW).box, 0);
}

TEST_F(KestrelRoutingTest, BoxPressesSelectWhatTheUnitMonitors)
{
    In(537, 1);   // the test tone runs
    Page& page = Show();
    ball.writes.clear();
    Press(page, 1003);
    Press(page, 1005);   // "M2" is never monitored
    Press(page, 1008);
    Press(page, 1009);   // "Ph": speaker set 3
    EXPECT_EQ(ball.writes, (std::vector<RecordingKestrel::Write>{
                               {3, 0, 532, 1}, {3, 0, 537, 0}, {3, 0, 597, 2}, {3, 0, 597, 3}}));
    ball.DistributeChangedParams();
    EXPECT_TRUE(page.GetBlock(IN, LOW, 1)->IsSelected());
    EXPECT_EQ(page.GetBlock(IN, LOW, 1)->GetKind(), Page::KIND_MONITORED);
    EXPECT_FALSE(page.GetBlock(IN, LOW, 0)->IsSelected());
    EXPECT_TRUE(page.GetBlock(OUT, UP, 3)->IsSelected());
}

TEST_F(KestrelRoutingTest, InputEditingPicksAChannelAndWritesItsRoute)
{
    Route(263 + 1, 5);   // Src2 channel 2 from "AES In" 5
    In(532, 1);
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    ASSERT_TRUE(page.IsEditing(IN));
    EXPECT_TRUE(page.GetEditButton(IN).IsSelected());
    EXPECT_EQ(page.GetSelection(IN, LOW), (Cell{1, 0}));
    EXPECT_EQ(Override(1).maximum, 7);
    EXPECT_EQ(Override(0).maximum, 44);
    EXPECT_EQ(Override(2).minimum, -1);
    EXPECT_EQ(Override(2).maximum, -1);
    EXPECT_EQ(Override(4).maximum, 0);   // the other side's faders are held
    EXPECT_EQ(page.GetRouteField(IN, UP).GetParent(), ball.GetFaderField(0));
    EXPECT_EQ(page.GetRouteField(IN, LOW).GetParent(), ball.GetFaderField(1));
    EXPECT_EQ(page.GetRouteField(OUT, UP).GetParent(), nullptr);

    // Channel 2 of Src2: its route shows on the input fader and as the target box.
    MoveFader(page, 1, 1);
    EXPECT_EQ(page.GetSelection(IN, LOW), (Cell{1, 1}));
    EXPECT_EQ(ball.controller[0], 5);
    EXPECT_EQ(page.GetSelection(IN, UP), (Cell{0, 4}));
    EXPECT_TRUE(page.GetBlock(IN, UP, 0)->IsSelected());
    EXPECT_EQ(page.GetBlock(IN, UP, 0)->GetKind(), Page::KIND_TARGET);
    EXPECT_EQ(page.GetBlock(IN, LOW, 1)->Label().Text(), "Src2 R");
    EXPECT_EQ(page.GetRouteField(IN, UP).Value(), "5");

    // Edit number 19 writes "Aux" 1 (input 25).
    ball.writes.clear();
    MoveFader(page, 0, 19);
    EXPECT_EQ(RouteWrites(), (std::vector<RecordingKestrel::Write>{{2, 0, 264, 25}}));
    Spread(page);
    EXPECT_EQ(page.GetSelection(IN, UP), (Cell{2, 0}));
    EXPECT_EQ(page.GetRouteField(IN, UP).Title(), "Aux");
    EXPECT_EQ(page.GetRouteField(IN, UP).Value(), "L");
    // The whole ball: the two route fields on the fader row under the page.
    ball.CloseDialog();
    ball.Invalidate();
    gaugetest::CheckRender(KitTest::Render(ball), "kestrel_routing_edit_in_faders", "tests/units/kestrel/renders");

    // Leaving: every fader given back, the fields off the strips.
    Press(page, Page::ID_EDIT_IN);
    EXPECT_FALSE(page.IsEditing(IN));
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
    EXPECT_EQ(page.GetRouteField(IN, UP).GetParent(), nullptr);
}

TEST_F(KestrelRoutingTest, WithTheTestToneNoSourceIsPickedAndTheChannelFaderIsInert)
{
    In(537, 1);
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    EXPECT_EQ(page.GetSelection(IN, LOW).box, -1);
    EXPECT_EQ(Override(1).minimum, 0);
    EXPECT_EQ(Override(1).maximum, -1);
    ball.writes.clear();
    MoveFader(page, 1, -1);
    MoveFader(page, 0, 3);
    EXPECT_TRUE(RouteWrites().empty());
    EXPECT_EQ(page.GetSelection(IN, LOW).box, -1);
    // A source pressed in editing is the one edited; the tone is left alone.
    Press(page, 1002);
    EXPECT_EQ(page.GetSelection(IN, LOW), (Cell{0, 0}));
    EXPECT_EQ(Override(1).maximum, 7);
    EXPECT_TRUE(ball.writes.empty());
}

TEST_F(KestrelRoutingTest, OutputEditingSkipsTheOutputsTheSetUses)
{
    Route(305 + 2, 5);   // Set1 channel 3 to output 5
    Route(313 + 0, 7);   // Set2's output stays free for Set1
    Page& page = Show();
    Press(page, Page::ID_EDIT_OUT);
    ASSERT_TRUE(page.IsEditing(OUT));
    EXPECT_EQ(page.GetEditButton(OUT).Text(0), "Edit");
    EXPECT_EQ(Override(4).maximum, 7);
    MoveFader(page, 4, 1);
    EXPECT_EQ(page.GetSelection(OUT, UP), (Cell{0, 1}));
    EXPECT_EQ(page.FreeOutputCount(), 26);
    EXPECT_FALSE(page.FreeOutputs()[5]);
    EXPECT_TRUE(page.FreeOutputs()[7]);
    EXPECT_EQ(Override(5).maximum, 25);
    EXPECT_EQ(page.EditToFlat(OUT, 4), 4);
    EXPECT_EQ(page.EditToFlat(OUT, 5), 6);

    ball.writes.clear();
    MoveFader(page, 5, 5);
    EXPECT_EQ(RouteWrites(), (std::vector<RecordingKestrel::Write>{{2, 0, 306, 6}}));

    // The selected channel's own output is free to it; channel 2's output 6 is taken now.
    MoveFader(page, 4, 2);
    EXPECT_TRUE(page.FreeOutputs()[5]);
    EXPECT_FALSE(page.FreeOutputs()[6]);
    EXPECT_EQ(ball.controller[5], 5);
    EXPECT_EQ(page.GetSelection(OUT, LOW), (Cell{0, 4}));
}

TEST_F(KestrelRoutingTest, ShowOnlyHighlightsAndWritesNothing)
{
    Route(305 + 1, 18);   // Set1 channel 2 to "Ana" 2
    Page& page = Show();
    System(1, 0);
    ball.DistributeChangedParams();
    EXPECT_EQ(page.GetEditButton(OUT).Text(0), "Show");
    EXPECT_FALSE(page.IsOutputWrite());
    Press(page, Page::ID_EDIT_OUT);
    ASSERT_TRUE(page.IsEditing(OUT));
    EXPECT_EQ(Override(5).maximum, 0);
    EXPECT_EQ(page.GetRouteField(OUT, LOW).GetParent(), nullptr);
    ball.controller.clear();
    ball.writes.clear();
    MoveFader(page, 4, 1);
    EXPECT_EQ(page.GetSelection(OUT, UP), (Cell{0, 1}));
    EXPECT_EQ(page.GetSelection(OUT, LOW), (Cell{1, 1}));
    EXPECT_EQ(ball.controller.count(5), 1u);   // held at 0 by its re-assignment only
    EXPECT_EQ(ball.controller[5], 0);
    MoveFader(page, 5, 0);
    EXPECT_TRUE(ball.writes.empty());
}

TEST_F(KestrelRoutingTest, ARouteChangedOnTheUnitRedrawsThroughTheRoutingCount)
{
    In(532, 1);
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    EXPECT_EQ(page.GetSelection(IN, UP), Cell{});
    Route(263, 30);   // Src2 channel 1 from MADI 4
    Spread(page);
    EXPECT_EQ(page.GetSelection(IN, UP), (Cell{3, 3}));
    EXPECT_EQ(ball.controller[0], 24);
}

TEST_F(KestrelRoutingTest, ARouteTheRemoteLockRefusesIsShownAsTheUnitHasIt)
{
    Route(247, 3);
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    System(KestrelSyncTask::REMOTE_LOCK, 1);
    ball.DistributeChangedParams();
    const uint32_t restores = ball.GetRoutingRestoreCount();
    MoveFader(page, 0, 9);
    EXPECT_EQ(ball.GetParamValue(2, 0, 247), 3);
    EXPECT_EQ(ball.GetRoutingRestoreCount(), restores + 1);
    Tick(page);
    EXPECT_EQ(ball.controller[0], 3);
    EXPECT_EQ(page.GetSelection(IN, UP), (Cell{0, 2}));

    // Unlocked, the same move is written.
    System(KestrelSyncTask::REMOTE_LOCK, 0);
    ball.DistributeChangedParams();
    MoveFader(page, 0, 10);
    EXPECT_EQ(ball.GetParamValue(2, 0, 247), 10);
}

TEST_F(KestrelRoutingTest, EditingTheOtherSideRestartsThisSideAtItsFirstChannelAndShowsIt)
{
    Route(263, 3);   // Src2 channel 1 from "AES In" 3
    In(532, 1);
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    MoveFader(page, 1, 1);
    EXPECT_EQ(page.GetSelection(IN, UP), Cell{});
    Press(page, Page::ID_EDIT_OUT);
    EXPECT_EQ(page.GetSelection(IN, LOW), (Cell{1, 0}));
    EXPECT_EQ(page.GetSelection(IN, UP), (Cell{0, 2}));
    EXPECT_EQ(page.GetBlock(IN, LOW, 1)->Label().Text(), "Src2 L");
    EXPECT_TRUE(page.GetBlock(IN, UP, 0)->IsSelected());
}

TEST_F(KestrelRoutingTest, HidingThePageLeavesEditingAndGivesTheFadersBack)
{
    Page& page = Show();
    Press(page, Page::ID_EDIT_IN);
    Press(page, Page::ID_EDIT_OUT);
    EXPECT_TRUE(Overridden(5));
    PressTab(Frame().GetPhonesPage());
    EXPECT_FALSE(page.IsEditing(IN));
    EXPECT_FALSE(page.IsEditing(OUT));
    EXPECT_FALSE(page.GetEditButton(OUT).IsSelected());
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
}

}  // namespace

}  // namespace KestrelRoutingPageTestLocal
