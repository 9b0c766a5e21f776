// The Osprey routing page on an Osprey device ball: its two engines with the Osprey's route ids,
// meters and lamps, the route faders on fake controller faders, the pulse and the remote lock's
// refusal.
#include "units/osprey/OspreyRoutingPage.h"

#include "platform/posix/TickClock.h"
#include "tests/device/avocet/AvocetTextWords.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "tests/units/osprey/OspreyPageFixture.h"
#include "ui/UiNotify.h"
#include "units/osprey/OspreySystemPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace OspreyRoutingPageTestLocal {

using ospreytest::OspreyPageTest;
using W = ospreytest::RecordingOsprey::Write;
constexpr int32_t LINE = OspreyRoutingPage::ENGINE_ROUTE_FIRST;
constexpr int32_t OUT = OspreyRoutingPage::OUTPUT_ROUTE_FIRST;

class OspreyRoutingTest : protected avocettest::PageClock, public OspreyPageTest {
protected:
    // The unit's board and software give the channel count; showing the "Frame" page makes the page.
    OspreyRoutingPage& Open(int32_t channels)
    {
        Configure(channels == 16 ? 1 : 0, channels == 16);
        return ShowRouting(channels);
    }
};

TEST_F(OspreyRoutingTest, TwoEnginesWithTheOspreysIdsAndMeters)
{
    OspreyRoutingPage& page = Open(16);
    EXPECT_EQ(page.Engines(), 2);
    EXPECT_EQ(page.GetEngineCount(), 2);
    int32_t engineButtons = 0;
    for (size_t i = 0; i < page.GetChildCount(); ++i)
        engineButtons += dynamic_cast<AvocetRouteEngineButton*>(page.GetChild(i)) != nullptr ? 1 : 0;
    EXPECT_EQ(engineButtons, 2) << "no buttons for engines the unit has not";
    EXPECT_EQ(page.GetEngineButton(1).GetGeneralBase(), 387);
    EXPECT_STREQ(ball.GetAlgorithmName(1), "Spinel") << "the engine buttons' name of the Spinel";
    // The title is the scene's name, at scene ids 59..66.
    std::vector<uint32_t> words;
    avocettest::PutText(words, "Main Hall", 8);
    for (size_t k = 0; k < words.size(); ++k)
        Report(1, 0, 59 + static_cast<int32_t>(k), static_cast<int32_t>(words[k]));
    page.UpdateTitle();
    EXPECT_EQ(page.GetTitle().Text(), "Main Hall");
    EXPECT_EQ(page.GetEngineBlock(1).GetOutputCount(), 8);
    EXPECT_EQ(page.GetInputBlock().GetChannelCount(), 16);
    EXPECT_EQ(AvocetUnitRouteIOBlock::RouterMeterOf(AvocetRouteIOBlock::OUTPUT_BLOCK, 9), 26) << "outputs 9..16: 25..32";

    // Stored routes, each read from the Osprey's ids and drawn from its mapped source.
    const struct { const char* name; int32_t id, stored, source; bool drawn; } cases[] = {
        {"E1 input 1 from E1 output 1 (unit 9)", LINE + 0, 9, 17, true},
        {"E2 input 8 from input 9 (unit 25)", LINE + 15, 25, 9, true},
        {"output 1 from E2 output 8 (unit 24)", OUT + 0, 24, 32, true},
        {"output 16 from input 16 (unit 32)", OUT + 15, 32, 16, true},
        {"output 2 from nothing", OUT + 1, 0, 0, false},
        {"output 3 names no source", OUT + 2, 33, 17, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Route(c.id, c.stored);
        const int32_t stored = c.id >= OUT ? page.StoredOutputRoute(c.id - OUT)
                                           : page.StoredEngineRoute((c.id - LINE) / 8, (c.id - LINE) % 8);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(page.MapRouteIndex(stored), c.source);
        EXPECT_EQ(page.IsDrawnRoute(stored), c.drawn);
    }
}

TEST_F(OspreyRoutingTest, FadersPickALineAndWriteTheUnitsNumbering)
{
    OspreyRoutingPage& page = Open(16);
    Route(LINE + 8 + 3, 25);   // E2 input 4 from input 9
    Route(LINE + 8 + 5, 10);   // E2 input 6 from E1 output 2
    Route(OUT + 4, 12);
    PressButton(page, 1001);         // E2
    PressButton(page, OspreyRoutingPage::ID_ROUTE);
    ASSERT_TRUE(page.IsRouteMode());
    EXPECT_EQ(ball.controller[0], 0) << "line 0 has no source";

    // Fader 1 at 3 selects line 3 and puts its source (input 9, page 9) on fader 0.
    MoveFader(1, 3, 7);
    Tick(page);
    EXPECT_EQ(page.GetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_INPUT), 3);
    EXPECT_EQ(ball.controller[0], 9);
    EXPECT_TRUE(ball.writes.empty()) << "choosing a line writes nothing";

    // Fader 0 sets the line's source in the unit's numbering: (2, 0, 122 + 8e + 3) := Unmap(value).
    const struct { const char* name; int fader; int32_t value, maximum; W write; } cases[] = {
        {"input 5", 0, 5, 16, {2, 0, LINE + 8 + 3, 5}},
        {"input 12 is unit 28", 0, 12, 16, {2, 0, LINE + 8 + 3, 28}},
        {"E1 output 1 is unit 9", 4, 17, 32, {2, 0, OUT + 0, 9}},
        {"off", 4, 0, 32, {2, 0, OUT + 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball.writes.clear();
        MoveFader(c.fader, c.value, c.maximum);
        Tick(page);
        ASSERT_EQ(ball.writes.size(), 1u);
        EXPECT_EQ(ball.writes[0], c.write);
        EXPECT_EQ(ball.writes[0].value, page.UnmapRouteIndex(c.value));
    }
    // Fader 5 selects output 5 and puts its source (unit 12: E1 output 4, page 20) on fader 4.
    ball.writes.clear();
    MoveFader(5, 4, 15);
    Tick(page);
    EXPECT_EQ(ball.controller[4], 20);
    EXPECT_TRUE(ball.writes.empty());
    // Line 5 of E2.
    MoveFader(1, 5, 7);
    Tick(page);
    EXPECT_EQ(ball.controller[0], 18) << "unit 10 is E1 output 2";
    // The whole ball: the route fields on the fader row under the page.
    ball.CloseDialog();
    ball.Invalidate();
    gaugetest::CheckRender(KitTest::Render(ball), "osprey_routing_route_faders", "tests/units/osprey/renders");
}

TEST_F(OspreyRoutingTest, EightChannelsKeepTheUnitsNumbers)
{
    OspreyRoutingPage& page = Open(8);
    Route(OUT + 2, 12);
    PressButton(page, OspreyRoutingPage::ID_ROUTE);
    MoveFader(5, 2, 7);
    Tick(page);
    EXPECT_EQ(ball.controller[4], 12) << "shown as source 12";
    ball.writes.clear();
    MoveFader(4, 5, 24);
    Tick(page);
    MoveFader(4, 12, 24);
    Tick(page);
    EXPECT_EQ(ball.writes, (std::vector<W>{{2, 0, OUT + 2, 5}, {2, 0, OUT + 2, 12}})) << "and written back as 12";
}

TEST_F(OspreyRoutingTest, TheLockRefusesAChangeAndTheFadersGoBack)
{
    OspreyRoutingPage* page = &Open(8);
    Route(LINE, 3);
    System(OspreySyncTask::REMOTE_LOCK, 1);
    Distribute();
    EXPECT_TRUE(page->GetGpiCover().IsVisible());
    PressButton(*page, OspreyRoutingPage::ID_ROUTE);
    MoveFader(0, 6, 8);
    ball.controller.clear();
    Tick(*page);
    EXPECT_EQ(ball.GetParamValue(2, 0, LINE), 3);
    EXPECT_EQ(ball.controller[0], 3) << "the fader goes back to the stored route";
    EXPECT_EQ(page->GetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_SOURCE), 3);
    System(OspreySyncTask::REMOTE_LOCK, 0);
    Distribute();
    EXPECT_FALSE(page->GetGpiCover().IsVisible());
}

TEST_F(OspreyRoutingTest, ThePulseWaitsThenSwingsOverItsPeriod)
{
    // The offset before the start, then |120 - (t / 5 mod 240)| - 60 over one 1200 ms period.
    for (uint32_t t = 0; t <= 1200; t += 5) {
        SCOPED_TRACE(t);
        const int32_t expected = t == 0 ? 60 : std::abs(120 - static_cast<int32_t>((t / 5) % 240)) - 60;
        EXPECT_EQ(OspreyRoutingPage::BlinkLuminance(7000 + t, 7000), expected);
    }
    EXPECT_EQ(OspreyRoutingPage::BlinkLuminance(6999, 7000), 60) << "waiting";

    OspreyRoutingPage& page = Open(8);
    PressButton(page, OspreyRoutingPage::ID_ROUTE);
    const uint32_t start = TickClock::NowMs() + OspreyRoutingPage::BLINK_DELAY_MS;
    EXPECT_EQ(page.GetBlinkStart(), start);
    clock.Advance(700);
    MoveFader(5, 2, 7);
    Tick(page);
    EXPECT_EQ(page.GetBlinkStart(), start + 700) << "a fader move starts the wait again";
    ball.ShowPage(OspreyBall::LIBRARY_PAGE_ID);
    EXPECT_FALSE(page.IsRouteMode()) << "hiding the page ends route mode";
}

// The two selection markers pulse with the edited lines: before the pulse starts and at two points
// of its period the markers take the lines' colour, and the drawn marker changes with it.
TEST_F(OspreyRoutingTest, TheMarkersPulseWithTheEditedLines)
{
    OspreyRoutingPage& page = Open(8);
    PressButton(page, OspreyRoutingPage::ID_ROUTE);
    ASSERT_TRUE(page.IsRouteMode());
    const AvocetRoutingPage::Point at = page.GetOutputPoint(page.GetRouteValue(AvocetRoutingPage::ROUTE_OUTPUT));
    const auto markerPixel = [&page, &at]() {
        page.Invalidate();
        const ImageView shot = KitTest::Render(page);
        const uint8_t* p = shot.Row(at.y) + 3 * at.x;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    std::vector<uint32_t> pixels;
    for (uint32_t step : {0u, OspreyRoutingPage::BLINK_DELAY_MS + 300, 300u}) {
        SCOPED_TRACE(step);
        clock.Advance(step);
        EXPECT_EQ(page.MarkerColor(), page.BlinkColor(TickClock::NowMs()));
        pixels.push_back(markerPixel());
    }
    EXPECT_NE(page.MarkerColor(), OspreyRoutingPage::CURSOR_COLOR) << "the pulse's low point is darker";
    EXPECT_NE(pixels[1], pixels[2]) << "the drawn markers follow the pulse";
}

}  // namespace OspreyRoutingPageTestLocal
