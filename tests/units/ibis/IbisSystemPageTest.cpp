// The Ibis's "Frame" page: the status and "Clock" pages' colours and texts, the "System"
// container's fader rules, the MADI routing sub pages (free outputs, label layouts, rows and
// faders) and the engines' overview columns.
#include "units/ibis/IbisSystemPage.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitPageFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace IbisSystemPageTestLocal {

namespace {

using RecordingIbis = avocettest::RecordingUnitBall<IbisBall>;
using Routing = DeviceRoutingSubPage;
using Status = IbisSystemPage::StatusPage;
using Clock = IbisSystemPage::IOPage::AESPage;

constexpr UiColor IDLE = 0x101010;
constexpr UiColor GREEN = AvocetStatusLamps::GREEN, AMBER = AvocetStatusLamps::AMBER, RED = AvocetStatusLamps::RED;

std::vector<int32_t> Range(int32_t first, int32_t last)
{
    std::vector<int32_t> list;
    for (int32_t v = first; v <= last; ++v)
        list.push_back(v);
    return list;
}

TEST(IbisRoutingRules, FreeOutputListKeepsOwnChannelAndDropsTheOthers)
{
    std::array<int32_t, 24> outputs{};
    outputs[2] = 5;    // engine 1 channel 3
    outputs[8] = 6;    // engine 2 channel 1
    std::vector<int32_t> expected = Range(0, 5);
    const std::vector<int32_t> tail = Range(7, 64);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Routing::FreeOutputs(outputs, 5), expected);

    // A channel without an output, nothing else taken: all 65 entries, MADI 64 last.
    std::array<int32_t, 24> none{};
    EXPECT_EQ(Routing::FreeOutputs(none, 0), Range(0, 64));
    // Words out of range take nothing; a channel shared by two others is dropped once.
    std::array<int32_t, 24> odd{};
    odd[0] = -3;
    odd[1] = 65;
    odd[4] = 9;
    odd[20] = 9;
    const std::vector<int32_t> list = Routing::FreeOutputs(odd, 0);
    EXPECT_EQ(list.size(), 64u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 9), 0);
}

TEST(IbisRoutingRules, ChannelLabelsFollowTheAssignmentInForce)
{
    constexpr int32_t x = 100, y = 147, s = 216;
    using C = Routing::Corner;
    const std::vector<C> threeTwoThree = {{104, 147}, {206, 147}, {304, 147}, {104, 249},
                                          {304, 249}, {104, 349}, {206, 349}, {304, 349}};
    const std::vector<C> rows = {{104, 147}, {170, 147}, {242, 147}, {304, 147},
                                 {104, 349}, {170, 349}, {242, 349}, {304, 349}};
    const std::vector<C> columns = {{104, 147}, {304, 147}, {104, 217}, {304, 217},
                                    {104, 289}, {304, 289}, {104, 349}, {304, 349}};
    const struct { const char* name; int32_t channels, assignment; const std::vector<C>& places; } cases[] = {
        {"22.2 Mid Plane", 1, 7, threeTwoThree},
        {"16-32 Layer 2 Row", 2, 10, rows},
        {"16-32 Layer 3 Col.", 2, 14, columns},
        {"5-16 Layer 1 Row", 0, 2, rows},
        {"5-16 Layer 2 Col.", 0, 5, columns},
        {"5-16 Layer 1 Sur.", 0, 0, threeTwoThree},
        {"a word past the list", 2, 15, threeTwoThree},
        {"a negative word", 0, -1, threeTwoThree},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Routing::LabelPlace(c.channels, c.assignment, k, x, y, s), c.places[static_cast<size_t>(k)]) << k;
    }
}

TEST(IbisStatusRules, LevelsColoursAndTab)
{
    using T = AvocetTabbedPage::Tone;
    struct W { int32_t running, net, mute, sync, lock; bool blocked; };
    const struct { const char* name; W words; UiColor running, net, mute, sync, lock; T tab; } cases[] = {
        {"all good", {1, 1, 0, 1, 2, false}, GREEN, GREEN, IDLE, GREEN, GREEN, T::TONE_PLAIN},
        {"muted: amber", {1, 1, 1, 1, 2, false}, GREEN, GREEN, AMBER, GREEN, GREEN, T::TONE_AMBER},
        {"no clock: red", {1, 1, 0, 3, 2, false}, GREEN, GREEN, IDLE, RED, GREEN, T::TONE_RED},
        {"freewheel: red", {1, 1, 0, 1, 3, false}, GREEN, GREEN, IDLE, GREEN, RED, T::TONE_RED},
        {"no lock and muted: red wins", {1, 1, 1, 1, 1, false}, GREEN, GREEN, AMBER, GREEN, RED, T::TONE_RED},
        {"net warning", {1, 2, 0, 0, 0, false}, GREEN, AMBER, IDLE, IDLE, IDLE, T::TONE_AMBER},
        {"words past the codes", {7, -1, 2, 4, 9, false}, IDLE, IDLE, IDLE, IDLE, IDLE, T::TONE_PLAIN},
        {"blocked: all idle", {3, 3, 1, 3, 1, true}, IDLE, IDLE, IDLE, IDLE, IDLE, T::TONE_PLAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<int32_t, 5> values = {c.words.running, c.words.net, c.words.mute, c.words.sync, c.words.lock};
        // The Ibis has no bypass rule: a bypass word changes nothing.
        for (bool bypassed : {false, true}) {
            const Status::Lamps lamps = Status::Evaluate(IbisSystemPage::kStatusWords, values, c.words.blocked,
                                                         bypassed, IDLE);
            EXPECT_EQ(lamps.colors[Status::LAMP_RUNNING], c.running);
            EXPECT_EQ(lamps.colors[Status::LAMP_NET], c.net);
            EXPECT_EQ(lamps.colors[Status::LAMP_THIRD], c.mute);
            EXPECT_EQ(lamps.colors[Status::LAMP_SYNC], c.sync);
            EXPECT_EQ(lamps.colors[Status::LAMP_LOCK], c.lock);
            EXPECT_EQ(lamps.tab, c.tab);
        }
    }
}

TEST(IbisStatusRules, ClockLockColour)
{
    const struct { int32_t lock; bool blocked; UiColor color; } locks[] = {
        {0, false, IDLE}, {1, false, RED}, {2, false, GREEN}, {3, false, RED}, {2, true, IDLE}, {3, true, IDLE},
    };
    for (const auto& l : locks)
        EXPECT_EQ(Clock::LockColor(l.lock, l.blocked, IDLE), l.color) << l.lock << " " << l.blocked;
}

class IbisFrameTest : public avocettest::UnitPageClockTest<IbisBall> {
protected:
    IbisFrameTest() : UnitPageClockTest("0001_Ibis_1") {}
    void Engine(int32_t engine, int32_t offset, int32_t value)
    {
        Report(static_cast<uint8_t>(3 + engine), 9, IbisBall::ENGINE_FIRST + IbisBall::ENGINE_IDS * engine + offset, value);
    }
    IbisSystemPage& Frame() { return ball.GetFramePage(); }
    void ShowFrame() { ShowFrameAfter(IbisBall::FIRST_ENGINE_PAGE_ID); }
};

TEST_F(IbisFrameTest, SystemEmptiesAllFadersAndFieldPressesToggleTheSixth)
{
    ShowFrame();
    ASSERT_NE(Frame().GetRoutingPage(), nullptr);
    EXPECT_TRUE(Frame().GetRoutingPage()->IsVisible());
    IbisSystemPage::SystemPage& system = Frame().GetSystemPage();
    EXPECT_EQ(system.Remote(), nullptr);
    PressTab(system);
    ASSERT_TRUE(system.IsVisible());
    ASSERT_NE(system.Remote(), nullptr);   // made at the first show
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(Override(f), FaderAssignment{}) << f;

    ParamWarnIndicator* running = system.Status().Indicator(0);
    ASSERT_NE(running, nullptr);
    running->SendNotify(NOTIFY_PARAM_UNAVAILABLE, 0);
    EXPECT_EQ(Override(5).address, (ParamAddress{0, 1, 10025}));
    running->SendNotify(NOTIFY_PARAM_UNAVAILABLE, 0);
    EXPECT_EQ(Override(5), FaderAssignment{});
    running->SendNotify(NOTIFY_PARAM_UNAVAILABLE, 0);
    EXPECT_EQ(Override(5).address, (ParamAddress{0, 1, 10025}));

    // Every sub page of "System" is reached by its tab, the remote page too.
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&system.IO()), static_cast<FlipPageBall*>(system.Remote()),
                               static_cast<FlipPageBall*>(&system.Setup()), static_cast<FlipPageBall*>(&system.Status())}) {
        PressTab(*page);
        EXPECT_TRUE(page->IsVisible());
    }
    // The overview takes faders 0 and 1 blank; the engine page gives every fader back.
    PressTab(Frame().Overview());
    EXPECT_FALSE(system.IsVisible());
    EXPECT_TRUE(Overridden(0));
    EXPECT_EQ(Override(0), FaderAssignment{});
    ball.ShowPage(IbisBall::FIRST_ENGINE_PAGE_ID);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
}

TEST_F(IbisFrameTest, LockThreeIsRedOnTheStatusAndClockPagesAndMuteIsAmber)
{
    ShowFrame();
    IbisSystemPage::SystemPage& system = Frame().GetSystemPage();
    PressTab(system);
    System(10087, 3);
    System(10106, 64);
    System(10107, 56);
    ball.DistributeChangedParams();
    ASSERT_NE(system.Status().Indicator(4), nullptr);
    EXPECT_EQ(system.Status().Indicator(4)->m_indicatorColor, RED);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&system.Status()), AvocetTabbedPage::TONE_RED);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&system), AvocetTabbedPage::TONE_RED);
    PressTab(system.IO());
    Clock& clock = system.IO().Clock();
    ASSERT_NE(clock.LockIndicator(), nullptr);
    EXPECT_EQ(clock.LockIndicator()->m_indicatorColor, RED);
    EXPECT_EQ(clock.Range().Text(), "1-56");
    // The "Clock" page never colours its tab: "I/O" stays plain.
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&system.IO()), AvocetTabbedPage::TONE_PLAIN);

    System(10087, 2);
    System(154, 1);
    System(10107, 0);
    ball.DistributeChangedParams();
    EXPECT_EQ(clock.LockIndicator()->m_indicatorColor, GREEN);
    EXPECT_EQ(clock.Range().Text(), "N/A");
    EXPECT_EQ(system.Status().Indicator(2)->m_indicatorColor, AMBER);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&system), AvocetTabbedPage::TONE_AMBER);
}

TEST_F(IbisFrameTest, RowPressSelectsTheChannelAndTheFadersFollowIt)
{
    Route(Routing::OUTPUT_FIRST + 2, 5);   // engine 1 channel 3 on MADI 5
    Route(Routing::OUTPUT_FIRST + 8, 6);   // engine 2 channel 1 on MADI 6
    ShowFrame();
    Routing& page = Frame().GetRoutingPage()->Engine(0);
    ASSERT_TRUE(page.IsShown());
    ASSERT_NE(page.OutputBlock(), nullptr);
    EXPECT_EQ(page.OutputBlock()->RowText(2), "5");
    EXPECT_EQ(page.OutputBlock()->RowText(0), "Off");

    ball.writes.clear();
    UiBall* row = FindPlace(page.OutputBlock(), DeviceRouteIOBlock::ROW_BUTTON_FIRST + 5);
    ASSERT_NE(row, nullptr);
    row->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_NE(std::find(ball.writes.begin(), ball.writes.end(), RecordingIbis::Write{2, 0, 258, 5}), ball.writes.end());
    EXPECT_EQ(page.GetSelectedChannel(), 5);
    EXPECT_EQ(page.InputBlock()->GetSelectedRow(), 5);
    EXPECT_EQ(page.OutputBlock()->GetSelectedRow(), 5);
    EXPECT_EQ(Override(0).address, (ParamAddress{2, 0, 258}));
    EXPECT_EQ(Override(1).address, (ParamAddress{2, 0, 215}));
    // Channel 6 has no output and only MADI 5 and 6 are taken elsewhere: 0..4 and 7..64.
    EXPECT_EQ(page.GetFreeOutputs().size(), 63u);
    EXPECT_EQ(Override(2).maximum, 62);
    for (int f = 3; f < 6; ++f)
        EXPECT_EQ(Override(f).minimum, -1) << f;
    EXPECT_EQ(page.FaderText().Title(), "MADI Out Ch. 6");

    // Selecting the third channel: its own MADI 5 stays in the list.
    FindPlace(page.InputBlock(), DeviceRouteIOBlock::ROW_BUTTON_FIRST + 2)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball.controller[2], 5);   // the index of MADI 5 in 0..5, 7..64
    EXPECT_EQ(page.FaderText().Value(), "5");
    // The whole ball: the channel's faders and its MADI output on the fader row under the page.
    ball.CloseDialog();
    ball.Invalidate();
    gaugetest::CheckRender(KitTest::Render(ball), "ibis_routing_faders", "tests/units/ibis/renders");

    // Leaving the page gives every fader back.
    PressTab(Frame().GetSystemPage());
    ball.ShowPage(IbisBall::FIRST_ENGINE_PAGE_ID);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
}

// The route fader reaches every free MADI channel and never one another channel sends to.
TEST_F(IbisFrameTest, RouteFaderNeverGivesTwoChannelsOneOutput)
{
    for (int32_t i = 0; i < 24; ++i)
        Route(Routing::OUTPUT_FIRST + i, 0);
    ShowFrame();
    Routing& page = Frame().GetRoutingPage()->Engine(0);
    EXPECT_EQ(Override(2).maximum, 64);   // with no other output MADI 64 is within reach
    MoveFader(2, 64, 64);
    Tick(page);
    EXPECT_EQ(page.GetOutputRoute(), 64);

    for (int32_t i = 1; i < 24; ++i)
        Route(Routing::OUTPUT_FIRST + i, 2 * i);   // the others on the even channels 2..46
    page.SelectChannel(0, true);
    const int32_t maximum = Override(2).maximum;
    EXPECT_EQ(maximum, static_cast<int32_t>(page.GetFreeOutputs().size()) - 1);
    // A sweep over the fader's whole travel.
    std::set<int32_t> reached;
    for (int position = 0; position <= FADER_MAX; ++position) {
        MoveFaderTo(2, position);
        Tick(page);
        const int32_t output = page.GetOutputRoute();
        reached.insert(output);
        EXPECT_TRUE(output == 0 || output % 2 == 1 || output > 46) << output;
    }
    EXPECT_EQ(reached.size(), static_cast<size_t>(maximum) + 1) << ::testing::PrintToString(reached);
    EXPECT_TRUE(reached.count(64));
}

TEST_F(IbisFrameTest, OverviewRowsFollowTheSelectorsAndARecallRebindsOneColumn)
{
    // Engine 1: a first row the engine has no parameter for; engine 2 none; engine 3 all six
    // (the general group's relative ids 26..31).
    const int32_t rows[] = {200, 10, 11, 12, 13, 14};
    for (int i = 0; i < 6; ++i) {
        Engine(0, IbisPageE1to3::SELECTOR_FIRST + i, rows[i]);
        Engine(1, IbisPageE1to3::SELECTOR_FIRST + i, -1);
        Engine(2, IbisPageE1to3::SELECTOR_FIRST + i, 26 + i);
    }
    ball.DistributeChangedParams();
    ShowFrame();
    IbisPageE1to3& overview = Frame().Overview();
    PressTab(overview);
    ASSERT_TRUE(overview.IsVisible());
    EXPECT_FALSE(overview.Column(0).Field(0).IsVisible());
    EXPECT_TRUE(overview.Column(0).Field(1).IsVisible());
    EXPECT_EQ(Override(2).address, (ParamAddress{3, 9, 261 + 10}));   // falls to the first visible row
    EXPECT_EQ(Override(3), FaderAssignment{});                         // engine 2: blank
    EXPECT_EQ(Override(4).address, (ParamAddress{5, 9, 489 + 26}));
    EXPECT_EQ(Override(5).address, (ParamAddress{0, 1, IbisPageE1to3::OUT_LEVEL}));
    EXPECT_EQ(Override(0), FaderAssignment{});
    EXPECT_EQ(Override(1), FaderAssignment{});
    EXPECT_TRUE(ball.GetFaderSelector().IsVisible());
    EXPECT_FALSE(ball.GetFaderSelector().IsEnabled());

    // A press on engine 3's fourth row makes it the column's selection.
    overview.Column(2).Field(3).OnLButtonDown(0, 5, 5);
    EXPECT_EQ(overview.Column(2).GetSelectedRow(), 3);
    EXPECT_EQ(Override(4).address, (ParamAddress{5, 9, 489 + 29}));

    // A recall on engine 2 (its preset name moves its stamp) rebinds that column only.
    const int32_t recalled[] = {9, 10, 11, 12, 0, 1};
    for (int i = 0; i < 6; ++i)
        Engine(1, IbisPageE1to3::SELECTOR_FIRST + i, recalled[i]);
    Engine(1, 1, 0x41414141);
    ball.DistributeChangedParams();
    Tick(overview);
    EXPECT_TRUE(overview.Column(1).Field(0).IsVisible());
    EXPECT_EQ(Override(3).address, (ParamAddress{4, 9, 375 + 9}));
    EXPECT_EQ(overview.Column(2).GetSelectedRow(), 3);
    EXPECT_EQ(Override(4).address, (ParamAddress{5, 9, 489 + 29}));

    // Hiding the page gives all six faders back and hides the selector.
    PressTab(Frame().GetSystemPage());
    PressTab(overview);
    ball.ShowPage(IbisBall::FIRST_ENGINE_PAGE_ID);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
}

}  // namespace

}  // namespace IbisSystemPageTestLocal
