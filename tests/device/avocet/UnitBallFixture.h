#pragma once
// A unit family's device ball on the kit's root, no unit behind it: values reported as the unit's
// and spread as the root's tick spreads them, and the ball's strip in a select-page place.
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitMonitor.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/widgets/PanelBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace avocettest {

template <class Ball>
class UnitBallFixture : public KitTest {
protected:
    explicit UnitBallFixture(const char* name) : m_name(name) {}

    void SetUp() override
    {
        KitTest::SetUp();
        ball = std::make_unique<Ball>(0, m_name);
        ASSERT_TRUE(ball->Create(&root));
    }
    void TearDown() override
    {
        ball->Shutdown();
        ball.reset();
        KitTest::TearDown();
    }
    // The unit reports a value, and the root's tick spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(type, group, id, value);
        }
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

    devtest::FakeDeviceHost deviceHost;
    PanelBall place;
    std::unique_ptr<Ball> ball;

private:
    const char* m_name;
};

}  // namespace avocettest
