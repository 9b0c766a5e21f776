#pragma once
// A unit family's device ball with no unit behind it: one ball at a time on the kit's root
// (FamilyBallTest), with its strip in a select-page place (UnitBallFixture), or on a root of the
// unit window's size for the ball's own groups, pages and spreading of changes (UnitBallTest).
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitDevice.h"
#include "device/avocet/AvocetUnitMonitor.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "device/params/ParamLink.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "ui/widgets/PanelBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace avocettest {

// The unit reports a value: stored and marked as the link's replies are (nothing spread yet).
inline void StoreReported(AvocetSyncTask* task, uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Mutex::Key key(task->GetMutex());
    task->SetParamValue(type, group, id, value);
}

// One device ball at a time (`Ball`, or the base the families share) on the kit's root resized to
// `width` by `height`: the ball before is shut down and let go before the next one is made, and the
// last one before the kit's own tear-down.
template <class Ball>
class FamilyBallTest : public KitTest {
protected:
    explicit FamilyBallTest(int32_t width = 640, int32_t height = 480) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        KitTest::SetUp();
        root.Resize(m_width, m_height);
    }
    void TearDown() override
    {
        Close();
        KitTest::TearDown();
    }
    void Close()
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
    }
    // The ball `make` makes on the root, after the one before is closed.
    template <class Make>
    void OpenMade(const Make& make)
    {
        Close();
        ball = make(root);
        ASSERT_NE(ball, nullptr);
    }
    // A `Ball` of slot name `name` made on the root, after the one before is closed.
    void OpenNamed(const char* name)
    {
        OpenMade([name](UiBall& on) {
            auto made = std::make_unique<Ball>(0, name);
            EXPECT_TRUE(made->Create(&on));
            return made;
        });
    }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<Ball> ball;

private:
    int32_t m_width;
    int32_t m_height;
};

// A family's ball that counts the distribution's refreshes of all faders and keeps the events a
// chase executes instead of sending them.
template <class Ball>
class CountingUnitBall : public Ball {
public:
    using Ball::Ball;
    void UpdateFaders(uint32_t mask) override
    {
        if (mask == 0xFF)
            ++faderRefreshes;
        Ball::UpdateFaders(mask);
    }
    void ExecuteEvent(const RecallEvent& event) override { executed.push_back(event); }
    int faderRefreshes = 0;
    std::vector<RecallEvent> executed;
};

// A family's ball (a CountingUnitBall) made by Bind on the kit's root at 640 by 480, its pages
// starting where the host says.
template <class Ball>
class UnitBallTest : public FamilyBallTest<CountingUnitBall<Ball>> {
protected:
    using Base = FamilyBallTest<CountingUnitBall<Ball>>;
    using Base::ball;
    using Base::deviceHost;
    using Base::root;

    explicit UnitBallTest(const char* name) : m_name(name) {}

    void Bind(int32_t startPage = 0)
    {
        Base::Close();
        deviceHost.startPage = startPage;
        Base::OpenNamed(m_name);
    }
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        StoreReported(ball->GetAvocetTask(), type, group, id, value);
    }

    // A chase to 600 over system and engine recalls, another slot's, one after the time and one of
    // each kind in `leftKinds`: the last system preset, then the last engine preset, are executed.
    void CheckChaseRecallsTheLastSystemThenTheLastEnginePreset(std::initializer_list<uint8_t> leftKinds)
    {
        {
            std::unique_ptr<EventWKey> key(deviceHost.events.GetEventWKey());
            ASSERT_TRUE(key);
            key->InsertSorted(devtest::RecallAt(3, 3, 100));
            key->InsertSorted(devtest::RecallAt(0, 2, 200));
            key->InsertSorted(devtest::RecallAt(0, 4, 300));
            key->InsertSorted(devtest::RecallAt(3, 7, 400, 3));   // another slot
            for (uint8_t kind : leftKinds)
                key->InsertSorted(devtest::RecallAt(kind, 8, 450));   // kinds the chase leaves
            key->InsertSorted(devtest::RecallAt(3, 9, 900));      // after the time
        }
        std::unique_ptr<EventRKey> key(deviceHost.events.GetEventRKey());
        ball->ChaseEvents(key.get(), Timecode(600));
        ASSERT_EQ(ball->executed.size(), 2u);
        EXPECT_EQ(ball->executed[0].m_kind, 0);
        EXPECT_EQ(ball->executed[0].m_number, 4);
        EXPECT_EQ(ball->executed[1].m_kind, 3);
        EXPECT_EQ(ball->executed[1].m_number, 3);
    }

    // A value the unit changes, and what its spreading moves: the change stamp of `stampType` (-1:
    // none), one refresh of all faders, the routing count, the label count.
    struct ChangeCase {
        const char* name;
        uint8_t type, group;
        int32_t id;
        int stampType;
        bool faders, routing, labels;
    };
    // The parameter a case's links are bound to (none: no link to hear of it).
    using ParamOf = std::function<Param*(Ball&, const ChangeCase&)>;
    static Param* GroupParam(Ball& b, const ChangeCase& c)
    {
        ParamGroupBase* group = b.GetParamGroup(c.type, c.group);
        return group ? group->GetParam(c.id) : nullptr;
    }
    // Each case changed once and spread: only what it names moves, its parameter's link hears of it
    // once, and spreading again moves nothing.
    void CheckWhatChangesMove(std::span<const ChangeCase> cases, const ParamOf& paramOf = GroupParam)
    {
        devtest::ChangeProbe probe;
        ASSERT_TRUE(probe.Create(7, 0, 0, 10, 10, 0, false, &root));
        ParamLink link;
        link.SetOwner(&probe);
        int32_t value = 1;
        for (const ChangeCase& c : cases) {
            SCOPED_TRACE(c.name);
            uint32_t stamps[AvocetUnitDevice::PRESET_TYPES];
            for (uint8_t t = 0; t < AvocetUnitDevice::PRESET_TYPES; ++t)
                stamps[t] = ball->GetEngineChangeStamp(t);
            const uint32_t routing = ball->GetRoutingCount();
            const uint32_t labels = ball->GetLabelCount();
            const int faders = ball->faderRefreshes;
            Param* param = paramOf(*ball, c);
            link.Bind(param);
            probe.changes = 0;
            Report(c.type, c.group, c.id, value++);
            ball->DistributeChangedParams();
            for (uint8_t t = 0; t < AvocetUnitDevice::PRESET_TYPES; ++t)
                EXPECT_EQ(ball->GetEngineChangeStamp(t) - stamps[t], t == c.stampType ? 1u : 0u) << "type " << int(t);
            EXPECT_EQ(ball->faderRefreshes - faders, c.faders ? 1 : 0);
            EXPECT_EQ(ball->GetRoutingCount() - routing, c.routing ? 1u : 0u);
            EXPECT_EQ(ball->GetLabelCount() - labels, c.labels ? 1u : 0u);
            if (param)
                EXPECT_EQ(probe.changes, 1);
            ball->DistributeChangedParams();   // nothing new: nothing moves
            EXPECT_EQ(ball->GetRoutingCount() - routing, c.routing ? 1u : 0u);
            EXPECT_EQ(ball->faderRefreshes - faders, c.faders ? 1 : 0);
        }
        link.Unbind();
    }

private:
    const char* m_name;
};

// A family's ball made at the set-up on the kit's root as it comes (800 by 600).
template <class Ball>
class UnitBallFixture : public FamilyBallTest<Ball> {
protected:
    using Base = FamilyBallTest<Ball>;
    using Base::ball;
    using Base::deviceHost;
    using Base::root;

    explicit UnitBallFixture(const char* name) : Base(800, 600), m_name(name) {}

    void SetUp() override
    {
        Base::SetUp();
        Base::OpenNamed(m_name);
    }
    // The unit reports a value, and the root's tick spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        StoreReported(ball->GetAvocetTask(), type, group, id, value);
        ball->DistributeChangedParams();
    }
    // The ball's strip in a select-page place of 200 by 75 pixels, with a path to the unit (the
    // strip has its bars).
    void MakeStrip()
    {
        ASSERT_TRUE(place.Create(0, 0, 200, 75, COLOR_PANEL, 0, &root));
        ball->SetPortConnection(1, "COM1", 0);
        ball->CreateMonitor(&place);
        ASSERT_NE(ball->GetMonitor(), nullptr);
    }
    AvocetUnitMonitor& Strip() { return *ball->GetMonitor(); }
    // A value the unit reports, with the strip's remote lamp out before it, and the ticks of its
    // fade left after one tick.
    struct LampCase {
        const char* name;
        uint8_t type, group;
        int32_t id, value;
        uint32_t left;
    };
    void CheckRemoteLamp(std::span<const LampCase> cases)
    {
        for (const LampCase& c : cases) {
            SCOPED_TRACE(c.name);
            Report(0, 1, AvocetUnitMonitor::REMOTE_HOLD, 0);
            for (uint32_t t = 0; t <= AvocetUnitMonitor::REMOTE_TICKS + 100; ++t)
                Strip().Tick(0, 0);
            ASSERT_EQ(Strip().GetRemoteCountdown(), 0u);
            Report(c.type, c.group, c.id, c.value);
            Strip().Tick(0, 0);
            EXPECT_EQ(Strip().GetRemoteCountdown(), c.left);
        }
    }

    PanelBall place;

private:
    const char* m_name;
};

}  // namespace avocettest
