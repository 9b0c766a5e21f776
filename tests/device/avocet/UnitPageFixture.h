#pragma once
// A unit's device ball (Heron, Osprey, ...) on a headless screen whose writes, controller values
// and unit reports the family's page tests see.
#include "comm/sync/FaderAssignment.h"
#include "comm/sync/FaderState.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitRoutingPage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <gtest/gtest.h>

#include <vector>

namespace avocettest {

template <class Ball>
class UnitPageTest : public KitTest {
protected:
    explicit UnitPageTest(const char* name) : ball(0, name) {}
    void SetUp() override
    {
        KitTest::SetUp();
        root.Resize(660, RootHeight());
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
    }
    // The window of six fader strips.
    virtual int32_t RootHeight() const { return 730; }
    void TearDown() override
    {
        ball.Shutdown();
        KitTest::TearDown();
    }
    // The unit reports a value, stored and marked as the link's replies are; the next tick spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        AvocetSyncTask* task = ball.GetAvocetTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    void Route(int32_t id, int32_t value) { Report(AvocetUnitRoutingPage::ROUTING_TYPE, 0, id, value); }
    void Distribute() { ball.DistributeChangedParams(); }
    // A controller fader moved to `value` of its range 0..maximum, as the fader board reports it.
    void MoveFader(int fader, int32_t value, int32_t maximum)
    {
        MoveFaderTo(fader, SyncBaseTask::ScaleToFaderPosition(value, 0, maximum));
    }
    // The fader board reports the fader at `position` of its travel.
    void MoveFaderTo(int fader, int position)
    {
        FaderState state;
        state.moved = static_cast<uint8_t>(1u << fader);
        state.position[fader] = static_cast<uint8_t>(position);
        faders.pendingStates.push_back(state);
        AvocetSyncTask* task = ball.GetAvocetTask();
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }
    // The page `first` shown, then "Frame": the frame page shown anew, as a click on its tab does.
    void ShowFrameAfter(int32_t first)
    {
        ball.ShowPage(first);
        ball.ShowPage(Ball::SYSTEM_PAGE_ID);
    }
    void PressTab(FlipPageBall& page) { page.Tab().SendNotify(NOTIFY_ACTIVATED, 0); }
    bool Overridden(int fader)
    {
        FaderAssignment a;
        return ball.GetFaderOverride(fader, a);
    }
    FaderAssignment Override(int fader)
    {
        FaderAssignment a;
        EXPECT_TRUE(ball.GetFaderOverride(fader, a)) << "fader " << fader;
        return a;
    }
    // "Frame" shown: its routing page, built for `channels` channels.
    auto& ShowRouting(int32_t channels)
    {
        ball.ShowPage(Ball::SYSTEM_PAGE_ID);
        auto* page = ball.GetSystemPage().GetRoutingPage();
        EXPECT_NE(page, nullptr);
        EXPECT_EQ(page->GetBuiltChannels(), channels);
        return *page;
    }
    // A press of the page's button `id`.
    void PressButton(UiBall& page, int32_t id)
    {
        for (size_t i = 0; i < page.GetChildCount(); ++i)
            if (UiBall* child = page.GetChild(i); child && child->GetId() == id && dynamic_cast<ButtonBall*>(child)) {
                child->SendNotify(NOTIFY_ACTIVATED, 0);
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }
    // The writes to `id`, in order.
    std::vector<typename RecordingUnitBall<Ball>::Write> WritesTo(int32_t id) const { return ball.WritesTo({id}); }

    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost faders;
    RecordingUnitBall<Ball> ball;
};

// A manual clock, and the pages' ticks on it. As the first base of a fixture it is made before the
// fixture's ball (a base class is made before the members of the bases after it).
struct PageClock {
    template <class Page>
    void Tick(Page& page)
    {
        page.Tick(++ticks, TickClock::NowMs());
    }

    ScopedManualClock clock{100000};
    uint32_t ticks = 0;
};

// The same on the manual clock, for the pages whose timers the tests move on.
template <class Ball>
class UnitPageClockTest : protected PageClock, public UnitPageTest<Ball> {
protected:
    using UnitPageTest<Ball>::UnitPageTest;
};

}  // namespace avocettest
