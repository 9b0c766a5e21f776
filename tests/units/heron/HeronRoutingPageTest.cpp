// The Heron routing page on a Heron device ball: which routes it draws, the route faders per engine,
// their writes, the blink on the manual clock, the remote lock's refusal and headless renders.
#include "units/heron/HeronRoutingPage.h"

#include "platform/posix/TickClock.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace HeronRoutingPageTestLocal {

using herontest::HeronPageTest;
using W = herontest::RecordingHeron::Write;

// The smallest version that counts as newer software.
constexpr int32_t NEWER = HeronBall::NEWER_SOFTWARE + 1;

// Bases are constructed in the order they are listed, so the manual clock is in place before the
// device ball and its pages exist, and it goes away after them.
class HeronRoutingTest : protected avocettest::PageClock, public HeronPageTest {
protected:
    // The unit's board and software give the channel count; showing the "Frame" page makes the routing page.
    HeronRoutingPage& Open(int32_t channels)
    {
        // Sixteen channels take both the AES board and software above NEWER_SOFTWARE; board 0 with
        // software 0 gives eight. Both values are set before ApplyConfiguration, which makes the
        // page system follow them.
        System(HeronBall::BOARD, channels == 16 ? 1 : 0);
        System(2004, channels == 16 ? NEWER : 0);
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
        return ShowRouting(channels);
    }
};

TEST_F(HeronRoutingTest, StoredRoutesDrawFromTheirMappedSource)
{
    // The unit and the page number sources differently with 16 channels. The unit has inputs 1-8,
    // E1 at 9-16, E2 at 17-24 and inputs 9-16 at 25-32; the page puts the inputs first, then E1 at
    // 17-24 and E2 at 25-32. So 9 becomes 17 and 25 becomes 9. With 8 channels both agree. A
    // stored 33 maps to 17, a real source, yet is not drawn, so that decision has to be made on
    // the stored word and not on the mapped one.
    const struct { const char* name; int32_t channels, stored, source; bool drawn; } cases[] = {
        {"16 channels: 9 is E1 output 1", 16, 9, 17, true},
        {"16 channels: 25 is input 9", 16, 25, 9, true},
        {"16 channels: 32 is input 16", 16, 32, 16, true},
        {"16 channels: 24 is E2 output 8", 16, 24, 32, true},
        {"16 channels: 33 names nothing", 16, 33, 17, false},
        {"8 channels: 9 is E1 output 1", 8, 9, 9, true},
        {"8 channels: 24 is E2 output 8", 8, 24, 24, true},
        {"8 channels: 25 would be a meter engine's output", 8, 25, 25, false},
        {"no source", 8, 0, 0, false},
        {"a negative word", 16, -3, -3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeronRoutingPage& page = Open(c.channels);
        Route(HeronRoutingPage::OUTPUT_ROUTE_FIRST + 2, c.stored);
        // Engine routes lie in blocks of eight, one per engine: this is engine 2, input 1, both
        // counted from 0.
        Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 8 * 2 + 1, c.stored);
        EXPECT_EQ(page.OutputSource(2), c.source);
        EXPECT_EQ(page.EngineSource(2, 1), c.source);
        EXPECT_EQ(page.IsDrawnRoute(page.StoredOutputRoute(2)), c.drawn);
    }
}

TEST_F(HeronRoutingTest, AnOutputLineStartsAtItsSource)
{
    // The channel counts from 0, and for engine outputs it runs on from E1 to E2: stored 20 is
    // channel 11, and 11 / 8 and 11 % 8 give engine 1, output 3, which is E2 output 4.
    const struct { const char* name; int32_t channels, stored; bool fromEngine; int32_t channel; } cases[] = {
        {"16 channels: 9 from E1 output 1", 16, 9, true, 0},
        {"16 channels: 25 from input 9", 16, 25, false, 8},
        {"16 channels: 20 from E2 output 4", 16, 20, true, 11},
        {"8 channels: 9 from E1 output 1", 8, 9, true, 0},
        {"8 channels: 5 from input 5", 8, 5, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeronRoutingPage& page = Open(c.channels);
        Route(HeronRoutingPage::OUTPUT_ROUTE_FIRST + 3, c.stored);
        const std::vector<UiRect> line = page.OutputRoute(page.OutputSource(3), 3);
        ASSERT_FALSE(line.empty());
        const AvocetRoutingPage::Point from = c.fromEngine ? page.GetEngineOutputPoint(c.channel / 8, c.channel % 8)
                                                           : page.GetInputPoint(c.channel);
        // The line starts 3 pixels right of the source point and ends 2 pixels left of the output
        // point, leaving room for the points themselves.
        EXPECT_EQ(line.front().left, from.x + 3);
        EXPECT_EQ(line.front().top, from.y);
        const AvocetRoutingPage::Point to = page.GetOutputPoint(3);
        // The end is looked for among all pieces, so the test does not depend on the order in
        // which they are listed.
        EXPECT_TRUE(std::any_of(line.begin(), line.end(),
                                [&](const UiRect& r) { return r.right == to.x - 2 && r.top == to.y; }))
            << "it ends at the output";
    }
}

TEST_F(HeronRoutingTest, RouteFaderRangesFollowTheSelectedEngine)
{
    // The source columns are the highest source number, with 0 for none; the input and outputs
    // columns are the highest index counted from 0. E1 and E2 choose from the inputs alone (8 or
    // 16), while M1 and M2 may also take the 16 E1 and E2 outputs, giving 24 or 32. A highest
    // input of 5 means a meter engine has six inputs.
    const struct { const char* name; int32_t channels, engine, source, input, output, outputs; } cases[] = {
        {"E1, 8 channels: inputs only", 8, 0, 8, 7, 24, 7},
        {"M1, 8 channels: inputs and E1/E2 outputs", 8, 2, 24, 5, 24, 7},
        {"E2, 16 channels", 16, 1, 16, 7, 32, 15},
        {"M2, 16 channels", 16, 3, 32, 5, 32, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeronRoutingPage& page = Open(c.channels);
        PressButton(page, HeronRoutingPage::ID_ROUTE);
        ASSERT_TRUE(page.IsRouteMode());
        // The engine buttons have the ids 1000 to 1003 in the order E1, E2, M1, M2.
        PressButton(page, 1000 + c.engine);
        EXPECT_EQ(ball.GetSelectedEngine(), c.engine);
        // Faders 0 and 1 set the engine's source and input, 4 and 5 the output's source and the
        // output. The two in between are taken over as well, with a range of 0, so they cannot
        // move a device parameter in route mode.
        const int32_t expected[] = {c.source, c.input, 0, 0, c.output, c.outputs};
        for (int fader = 0; fader < 6; ++fader) {
            SCOPED_TRACE(fader);
            FaderAssignment assignment;
            ASSERT_TRUE(ball.GetFaderOverride(fader, assignment));
            EXPECT_FALSE(assignment.IsDeviceParam());
            EXPECT_EQ(assignment.maximum, expected[fader]);
        }
        // The button toggles, so leaving the mode here also lets the next case enter it with one
        // press.
        PressButton(page, HeronRoutingPage::ID_ROUTE);
        FaderAssignment none;
        EXPECT_FALSE(ball.GetFaderOverride(0, none)) << "route mode off gives the faders back";
    }
}

TEST_F(HeronRoutingTest, RouteFadersWriteTheUnitsNumbering)
{
    HeronRoutingPage& page = Open(16);
    // Offset 16 is the first input of M1, as each engine has eight ids.
    Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 16, 3);
    Route(HeronRoutingPage::OUTPUT_ROUTE_FIRST + 0, 25);
    PressButton(page, HeronRoutingPage::ID_ROUTE);
    PressButton(page, 1002);   // M1 may take the processing engines' outputs
    // Entering the mode and choosing M1 puts the stored routes on the faders in the page's
    // numbering; the inputs' 3 is the same in both.
    EXPECT_EQ(ball.controller[0], 3);
    EXPECT_EQ(ball.controller[4], 9) << "unit 25 is input 9";
    EXPECT_EQ(ball.controller[5], 0);
    // The fader gives a page source and the unit must get its own number: 17 is written as 9, 12
    // as 28 and 32 as 24, while 2 and 0 stay. Id 158 is M1's first input and 174 the first output.
    const struct { const char* name; int fader; int32_t value, maximum; W write; int32_t source; } cases[] = {
        {"engine input from E1 output 1", 0, 17, 32, {2, 0, 158, 9}, 17},
        {"engine input from input 12", 0, 12, 32, {2, 0, 158, 28}, 12},
        {"engine input off", 0, 0, 32, {2, 0, 158, 0}, 0},
        {"output from E2 output 8", 4, 32, 32, {2, 0, 174, 24}, 32},
        {"output from input 2", 4, 2, 32, {2, 0, 174, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball.writes.clear();
        MoveFader(c.fader, c.value, c.maximum);
        // The fader move is taken up when the page ticks, and it must end in exactly one write.
        Tick(page);
        ASSERT_EQ(ball.writes.size(), 1u);
        EXPECT_EQ(ball.writes[0], c.write);
        EXPECT_EQ(page.GetRouteValue(c.fader == 0 ? AvocetRoutingPage::ROUTE_ENGINE_SOURCE
                                                  : AvocetRoutingPage::ROUTE_OUTPUT_SOURCE),
                  c.source);
    }
    // The last output case and the last engine case decide these two states: the output is left on
    // input 2, and the engine input on no source.
    EXPECT_EQ(page.OutputSource(0), 2);
    EXPECT_FALSE(page.IsDrawnRoute(page.StoredEngineRoute(2, 0))) << "no source, no line";

    // Choosing another output or input reads its stored source onto the source fader.
    Route(HeronRoutingPage::OUTPUT_ROUTE_FIRST + 5, 10);
    ball.writes.clear();
    // Position 5 is output 6, whose stored 10 is E1 output 2 and shows as 18. Moving the selection
    // only reads, so no write may follow.
    MoveFader(5, 5, 15);
    Tick(page);
    EXPECT_EQ(ball.controller[4], 18);
    EXPECT_TRUE(ball.writes.empty());
}

TEST_F(HeronRoutingTest, TheSelectedRouteBlinksAfterItsDelay)
{
    // The luminance is a triangle wave between 60 and -60 with a period of 1200 ms, moving by 1
    // every 5 ms: after 300 ms it has fallen by 60 to 0, and after 600 ms by 120 to -60.
    const struct { const char* name; uint32_t since; int32_t luminance; } cases[] = {
        {"before the start", 0, 60}, {"5 ms", 5, 59}, {"a quarter", 300, 0}, {"half", 600, -60},
        {"three quarters", 900, 0}, {"a period", 1200, 60}, {"after the wrap", 1205, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeronRoutingPage::BlinkLuminance(5000 + c.since, 5000), c.luminance);
    }
    // The start may lie in the future. The value then stays at 60, where a plain unsigned
    // difference would be a huge elapsed time.
    EXPECT_EQ(HeronRoutingPage::BlinkLuminance(4000, 5000), 60) << "waiting";
    // From 0xFFFFFFF0 to 0x10 is 32 ms across the wrap, which is 6 whole steps of 5 ms, so 60
    // falls to 54.
    EXPECT_EQ(HeronRoutingPage::BlinkLuminance(0x10, 0xFFFFFFF0u), 54) << "across the clock's wrap";

    HeronRoutingPage& page = Open(8);
    PressButton(page, HeronRoutingPage::ID_ROUTE);
    // The clock moves only when the test advances it, so the start can be compared exactly.
    const uint32_t start = TickClock::NowMs() + HeronRoutingPage::BLINK_DELAY_MS;
    EXPECT_EQ(page.GetBlinkStart(), start);
    clock.Advance(1000);
    // The new start is the time of the change plus the delay. With the clock 1000 ms further on,
    // it lies 1000 ms later than the first one.
    MoveFader(1, 3, 7);
    Tick(page);
    EXPECT_EQ(page.GetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_INPUT), 3);
    EXPECT_EQ(page.GetBlinkStart(), start + 1000) << "every change delays the blink";
    clock.Advance(500);
    Tick(page);
    EXPECT_EQ(page.GetBlinkStart(), start + 1000) << "time alone does not";
}

TEST_F(HeronRoutingTest, ARouteTheRemoteLockRefusesReturnsToTheFaders)
{
    HeronRoutingPage* page = &Open(8);
    Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 0, 3);
    // The value 1 in 2046 is the remote lock, set before route mode is entered, so the page meets
    // it only when it tries to write.
    System(2046, 1);
    PressButton(*page, HeronRoutingPage::ID_ROUTE);
    MoveFader(0, 6, 8);
    // The recorded controller values are cleared after the move, so the 3 found below must have
    // been sent back by the tick.
    ball.controller.clear();
    Tick(*page);
    EXPECT_EQ(ball.GetParamValue(2, 0, HeronRoutingPage::ENGINE_ROUTE_FIRST), 3);
    EXPECT_EQ(ball.controller[0], 3) << "the fader goes back to the stored route";
    EXPECT_EQ(page->GetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_SOURCE), 3);

    ball.controller.clear();
    // This write does not come from the page, yet the refusal has to reach it, as the fader was
    // cleared again and must show the stored 3.
    ball.ChangeParamValue(2, 0, HeronRoutingPage::ENGINE_ROUTE_FIRST, 7);
    EXPECT_EQ(ball.controller[0], 3) << "a refused write from anywhere returns the faders";
}

TEST_F(HeronRoutingTest, LabelsModeHidesTheStripsAndHidingEndsRouteMode)
{
    HeronRoutingPage& page = Open(16);
    PressButton(page, HeronRoutingPage::ID_LABELS);
    EXPECT_TRUE(page.IsLabelsMode());
    EXPECT_FALSE(page.GetInputBlock().GetMeter(3).IsVisible());
    // Route mode and the output highlight are both switched on first, so that hiding the page has
    // something to end.
    PressButton(page, HeronRoutingPage::ID_ROUTE);
    PressButton(page, HeronRoutingPage::ID_OUTPUT);
    EXPECT_TRUE(page.IsOutputHighlight());
    ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
    EXPECT_FALSE(page.IsRouteMode());
    EXPECT_FALSE(page.IsOutputHighlight());
    EXPECT_TRUE(page.IsLabelsMode()) << "labels mode stays";
    // Since labels mode outlived the page change, this press switches it off and the meters
    // return.
    PressButton(page, HeronRoutingPage::ID_LABELS);
    EXPECT_TRUE(page.GetInputBlock().GetMeter(3).IsVisible());
}

TEST_F(HeronRoutingTest, TheRemoteLockCoversThePage)
{
    HeronRoutingPage& page = Open(8);
    EXPECT_FALSE(page.GetGpiCover().IsVisible());
    // Route mode stays off throughout, so the cover can only come from the lock value, and
    // Distribute is what carries that value to the page.
    System(2046, 1);
    Distribute();
    EXPECT_TRUE(page.GetGpiCover().IsVisible()) << "the lock alone covers it";
    System(2046, 0);
    Distribute();
    EXPECT_FALSE(page.GetGpiCover().IsVisible());
}

TEST_F(HeronRoutingTest, LabelsModeShowsARenamedChannelsNewName)
{
    HeronRoutingPage& page = Open(8);
    PressButton(page, HeronRoutingPage::ID_LABELS);
    const AvocetRouteIOBlock& inputs = page.GetInputBlock();
    // The steps build on each other and must keep their order: the cleared text expects "Drums"
    // because the step before stored it.
    const struct { const char* name; const char* unit; const char* shown; } steps[] = {
        {"named", "Vocals", "Vocals"},
        {"renamed", "Drums", "Drums"},
        {"the unit's text cleared: the last name stays", "", "Drums"},
        {"named again", "Bass", "Bass"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ball.SetParamString(0, 1, 620, 623, step.unit);   // input 1's label
        EXPECT_EQ(inputs.ChannelLabel(0), step.shown);
        EXPECT_STREQ(ball.GetChannelLabel(0), step.shown) << "the device keeps what it read";
    }
}

TEST_F(HeronRoutingTest, RouteModeDrawsTheCursorOnTheSelectedInputAndOutput)
{
    HeronRoutingPage& page = Open(8);
    // The page is rendered without the device ball around it, so it needs a background of its own.
    page.SetBackColor(theme.Color(COLOR_BACKGROUND));
    PressButton(page, HeronRoutingPage::ID_ROUTE);
    MoveFader(1, 3, 7);   // E1 input 4
    MoveFader(5, 5, 7);   // output 6
    Tick(page);
    // The fader values count from 0, so these are the points of the fourth input and the sixth
    // output.
    const AvocetRoutingPage::Point points[] = {page.GetEngineInputPoint(0, 3), page.GetOutputPoint(5)};
    const ImageView canvas = KitTest::Render(page);
    for (const AvocetRoutingPage::Point& at : points) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        // A glow pixel off the lines, 3 above the point: red, well above green and blue.
        const uint8_t* pixel = canvas.PixelAt(at.x, at.y - 3);
        // A margin of 60 over both other channels tells the red glow from a grey or white pixel.
        EXPECT_GT(pixel[0], pixel[1] + 60);
        EXPECT_GT(pixel[0], pixel[2] + 60);
    }
}

TEST_F(HeronRoutingTest, Renders)
{
    // The editors case stands last because nothing sets the engine algorithms back, and a case
    // after it would be drawn with them too.
    const struct { const char* name; int32_t channels; bool labels, route, locked, editors; } cases[] = {
        {"heron_routing_8", 8, false, false, false, false},
        {"heron_routing_16", 16, false, false, false, false},
        {"heron_routing_16_labels", 16, true, false, false, false},
        {"heron_routing_8_route", 8, false, true, false, false},
        {"heron_routing_8_locked", 8, false, false, true, false},
        {"heron_routing_8_labels_editors", 8, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.editors) {
            ball.SetEngineAlgorithm(0, 3);   // Hessonite on E1 and E2: the engine blocks name their channels
            ball.SetEngineAlgorithm(1, 3);
            ASSERT_NE(ball.GetEditor(0), nullptr);
        }
        HeronRoutingPage& page = Open(c.channels);
        const int32_t n = c.channels;
        for (int32_t j = 0; j < 8; ++j) {
            Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + j, j + 1);                 // E1 from inputs 1..8
            Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 8 + j, j % 2 ? 0 : n - j);  // E2 from the last inputs
        }
        // The stored numbers 9 and 17 name E1 and E2 output 1 with 8 as well as with 16 channels,
        // so one set of routes serves both.
        Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 16, 9);    // M1 from E1 output 1
        Route(HeronRoutingPage::ENGINE_ROUTE_FIRST + 24, 17);   // M2 from E2 output 1
        // The first eight outputs take E1's outputs. With 16 channels the rest take inputs 9 and
        // up, leaving out each index divisible by 3: output index 8 stores 25, index 9 stores 0
        // and index 10 stores 27.
        for (int32_t i = 0; i < n; ++i)
            Route(HeronRoutingPage::OUTPUT_ROUTE_FIRST + i, i < 8 ? 9 + i : (i % 3 ? 25 + (i - 8) : 0));
        ball.SetParamString(0, 1, 620, 623, "Vocals");              // input 1's label
        // A label takes four ids, so entry 9 covers 656 to 659. Its sixteen wide letters show how
        // a text that does not fit is drawn.
        ball.SetParamString(0, 1, 620 + 4 * 9, 623 + 4 * 9, "WWWWWWWWWWWWWWWW");   // output 2's: wider than its row
        page.SetBackColor(theme.Color(COLOR_BACKGROUND));   // the device ball's background on the screen
        if (c.labels)
            PressButton(page, HeronRoutingPage::ID_LABELS);
        if (c.route)
            PressButton(page, HeronRoutingPage::ID_ROUTE);
        // Written in each case, so the lock of one render does not carry over to the next.
        System(2046, c.locked ? 1 : 0);
        Distribute();
        page.Invalidate();
        gaugetest::CheckRender(KitTest::Render(page), c.name, "tests/units/heron/renders");
        if (c.route) {
            // The whole ball: the route fields on the fader row under the page.
            ball.CloseDialog();
            ball.Invalidate();
            gaugetest::CheckRender(KitTest::Render(ball), std::string(c.name) + "_faders", "tests/units/heron/renders");
            // Both modes are toggles and the ball is shared, so each case switches off what it
            // switched on.
            PressButton(page, HeronRoutingPage::ID_ROUTE);
        }
        if (c.labels)
            PressButton(page, HeronRoutingPage::ID_LABELS);
    }
}

}  // namespace HeronRoutingPageTestLocal
