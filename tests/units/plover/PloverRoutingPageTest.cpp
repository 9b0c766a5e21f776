// The Plover's routing page: its sources in the unit's numbering, the route faders' ranges per
// engine and their writes, the remote lock's refusal, and headless renders.
#include "units/plover/PloverRoutingPage.h"

#include "comm/sync/FaderState.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitPageFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PloverRoutingPageTestLocal {

namespace {

constexpr int32_t ENGINE_ROUTE = AvocetUnitRoutingPage::ENGINE_ROUTE_FIRST;
constexpr int32_t OUTPUT_ROUTE = AvocetUnitRoutingPage::OUTPUT_ROUTE_FIRST;

using RecordingPlover = avocettest::RecordingUnitBall<PloverBall>;

class PloverRoutingTest : public avocettest::UnitPageClockTest<PloverBall> {
protected:
    PloverRoutingTest() : UnitPageClockTest("0001_Plover_1") {}
    // The AES board with newer software has 16 channels; showing "Frame" makes the routing page.
    AvocetUnitRoutingPage& Open(int32_t channels)
    {
        System(PloverBall::BOARD, channels == 16 ? 1 : 0);
        System(PloverBall::SOFTWARE, channels == 16 ? 0x010001 : 0);
        ball.DistributeChangedParams();
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
        ShowFrameAfter(PloverBall::FIRST_ENGINE_PAGE_ID);
        AvocetUnitRoutingPage* page = ball.GetRoutingPage();
        EXPECT_NE(page, nullptr);
        EXPECT_EQ(page->GetBuiltChannels(), channels);
        return *page;
    }
    // The centre of the page's button `id` in the root's coordinates.
    bool CentreOf(AvocetUnitRoutingPage& page, int32_t id, int32_t& x, int32_t& y)
    {
        for (size_t i = 0; i < page.GetChildCount(); ++i) {
            UiBall* child = page.GetChild(i);
            if (!child || child->GetId() != id || !dynamic_cast<ButtonBall*>(child))
                continue;
            x = child->GetRect().left + child->Width() / 2;
            y = child->GetRect().top + child->Height() / 2;
            for (UiBall* b = &page; b && b != &root; b = b->GetParent()) {
                x += b->GetRect().left;
                y += b->GetRect().top;
            }
            return true;
        }
        return false;
    }
};

// Route mode's faders: the engine input's source (N for a processing engine, N + 4 for a meter
// engine), the engine input (4 or 2), the output's source (N + 4) and the output (N).
TEST_F(PloverRoutingTest, RouteFaderRangesFollowTheSelectedEngine)
{
    const struct { const char* name; int32_t channels, engine, source, input, output, outputs; } cases[] = {
        {"E1, 8 channels", 8, 0, 8, 3, 12, 7},
        {"M1, 8 channels: E1 and E2 outputs too", 8, 2, 12, 1, 12, 7},
        {"E2, 16 channels", 16, 1, 16, 3, 20, 15},
        {"M2, 16 channels", 16, 3, 20, 1, 20, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetUnitRoutingPage& page = Open(c.channels);
        PressButton(page, AvocetRoutingPage::ID_ROUTE);
        ASSERT_TRUE(page.IsRouteMode());
        PressButton(page, 1000 + c.engine);
        EXPECT_EQ(ball.GetSelectedEngine(), c.engine);
        const int32_t expected[] = {c.source, c.input, 0, 0, c.output, c.outputs};
        for (int fader = 0; fader < 6; ++fader) {
            SCOPED_TRACE(fader);
            FaderAssignment assignment;
            ASSERT_TRUE(ball.GetFaderOverride(fader, assignment));
            EXPECT_EQ(assignment.maximum, expected[fader]);
        }
        PressButton(page, AvocetRoutingPage::ID_ROUTE);
    }
}

// The faders choose page sources; the unit gets its own numbers, and its routes come back mapped.
TEST_F(PloverRoutingTest, RouteFadersWriteTheUnitsNumbering)
{
    const struct { const char* name; int32_t channels, fader, pageSource, id, unitValue; } cases[] = {
        {"8 channels: output 1 from E2 output 1", 8, 4, 11, OUTPUT_ROUTE, 17},
        {"8 channels: E1 input 1 from input 8", 8, 0, 8, ENGINE_ROUTE, 8},
        {"16 channels: output 1 from input 9", 16, 4, 9, OUTPUT_ROUTE, 25},
        {"16 channels: output 1 from E1 output 1", 16, 4, 17, OUTPUT_ROUTE, 9},
        {"16 channels: output 1 from E2 output 2", 16, 4, 20, OUTPUT_ROUTE, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetUnitRoutingPage& page = Open(c.channels);
        PressButton(page, AvocetRoutingPage::ID_ROUTE);
        ball.writes.clear();
        MoveFader(c.fader, c.pageSource, page.RouteFaderMaximum(c.fader));
        Tick(page);
        const RecordingPlover::Write expected{AvocetUnitRoutingPage::ROUTING_TYPE, 0, c.id, c.unitValue};
        ASSERT_EQ(ball.writes.size(), 1u);
        EXPECT_EQ(ball.writes[0], expected);
        PressButton(page, AvocetRoutingPage::ID_ROUTE);
    }
    AvocetUnitRoutingPage& page = Open(8);
    Route(OUTPUT_ROUTE + 1, 18);
    ball.DistributeChangedParams();
    EXPECT_EQ(page.OutputSource(1), 12) << "E2 output 2";
    EXPECT_TRUE(page.IsDrawnRoute(18));
    EXPECT_FALSE(page.IsDrawnRoute(33));
}

// Under the remote lock the task refuses the route; the faders go back to the stored route.
TEST_F(PloverRoutingTest, ARefusedRouteReturnsTheFaders)
{
    AvocetUnitRoutingPage& page = Open(8);
    Route(OUTPUT_ROUTE, 3);
    System(2046, 1);
    ball.DistributeChangedParams();
    PressButton(page, AvocetRoutingPage::ID_ROUTE);
    EXPECT_TRUE(page.GetGpiCover().IsVisible());
    ball.controller.clear();
    MoveFader(4, 7, page.RouteFaderMaximum(4));
    Tick(page);
    EXPECT_EQ(ball.GetParamValue(AvocetUnitRoutingPage::ROUTING_TYPE, 0, OUTPUT_ROUTE), 3);
    ASSERT_TRUE(ball.controller.count(4));
    EXPECT_EQ(ball.controller[4], 3) << "the output's source fader back on the stored route";
}

// The device ball above a fader strip of its own (516 high): the routing page's Route button lies
// under its GPI cover.
class PloverRoutingPressTest : public PloverRoutingTest {
protected:
    int32_t RootHeight() const override { return 516; }
};

// A press follows the lock word the task holds at that moment, not the cover the last
// distribution left: a Route press made just after the unit ended its GPI lock (its word in the
// task, the device ball not yet told) must take, and one just after the lock began must not.
// Engine 2 runs Kyanite, as on the unit where presses were lost on the stale cover.
TEST_F(PloverRoutingPressTest, FollowsTheLockWordTheTaskHolds)
{
    const struct { const char* name; int32_t shown, held; bool doubleClick, routeMode; } cases[] = {
        {"the lock ended, not yet distributed", 1, 0, false, true},
        {"the lock ended, a second click of a series", 1, 0, true, true},
        {"the lock began, not yet distributed", 0, 1, false, false},
        {"locked throughout", 1, 1, false, false},
        {"free throughout", 0, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetUnitRoutingPage& page = Open(8);
        ball.SetEngineAlgorithm(1, 7);
        page.Tab().SendNotify(NOTIFY_ACTIVATED, 0);   // the Frame page's "Routing" tab
        ASSERT_TRUE(page.IsVisible());
        System(2046, c.shown);
        ball.DistributeChangedParams();
        ASSERT_EQ(page.GetGpiCover().IsVisible(), c.shown != 0);
        ASSERT_FALSE(page.IsRouteMode());
        System(2046, c.held);   // in the task only
        ball.CloseDialog();      // the link's dialog, which lies over the pages while no unit answers
        int32_t x = 0, y = 0;
        ASSERT_TRUE(CentreOf(page, AvocetRoutingPage::ID_ROUTE, x, y));
        root.OnMouseMove(0, x, y);
        if (c.doubleClick)
            root.OnLButtonDblClk(0, x, y);
        else
            root.OnLButtonDown(0, x, y);
        root.OnLButtonUp(0, x, y);
        EXPECT_EQ(page.IsRouteMode(), c.routeMode);
        EXPECT_EQ(page.GetGpiCover().IsVisible(), c.held != 0);
        if (page.IsRouteMode())
            PressButton(page, AvocetRoutingPage::ID_ROUTE);
        System(2046, 0);
        ball.DistributeChangedParams();
    }
}

TEST_F(PloverRoutingTest, Renders)
{
    const struct { const char* name; int32_t channels; bool labels, route; } cases[] = {
        {"plover_routing_8", 8, false, false},
        {"plover_routing_16", 16, false, false},
        {"plover_routing_16_labels", 16, true, false},
        {"plover_routing_8_route", 8, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetUnitRoutingPage& page = Open(c.channels);
        const int32_t n = c.channels;
        for (int32_t j = 0; j < 4; ++j) {
            Route(ENGINE_ROUTE + j, j + 1);                        // E1 from inputs 1..4
            Route(ENGINE_ROUTE + 8 + j, j % 2 ? 0 : (n == 16 ? 32 - j : n - j));   // E2 from the last inputs
        }
        Route(ENGINE_ROUTE + 16, 9);    // M1 from E1 output 1
        Route(ENGINE_ROUTE + 17, 10);
        Route(ENGINE_ROUTE + 24, 17);   // M2 from E2 output 1
        for (int32_t i = 0; i < n; ++i)
            Route(OUTPUT_ROUTE + i, i % 4 == 0 ? 9 : i % 4 == 1 ? 18 : i % 4 == 2 ? (i < 8 ? i + 1 : 25 + i - 8) : 0);
        ball.SetParamString(0, 1, 620, 623, "Vocals");
        ball.DistributeChangedParams();
        page.SetBackColor(theme.Color(COLOR_BACKGROUND));
        if (c.labels)
            PressButton(page, AvocetRoutingPage::ID_LABELS);
        if (c.route)
            PressButton(page, AvocetRoutingPage::ID_ROUTE);
        page.Invalidate();
        gaugetest::CheckRender(KitTest::Render(page), c.name, "tests/units/plover/renders");
        if (c.route) {
            // The whole ball: the route fields on the fader row under the page.
            ball.CloseDialog();
            ball.Invalidate();
            gaugetest::CheckRender(KitTest::Render(ball), std::string(c.name) + "_faders", "tests/units/plover/renders");
            PressButton(page, AvocetRoutingPage::ID_ROUTE);
        }
        if (c.labels)
            PressButton(page, AvocetRoutingPage::ID_LABELS);
    }
}

}  // namespace

}  // namespace PloverRoutingPageTestLocal
