#pragma once
// A unit's device ball (Heron, Osprey, ...) on a headless screen whose writes, controller values
// and unit reports the family's page tests see.
#include "comm/sync/FaderState.h"
#include "device/avocet/AvocetSyncTask.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

namespace avocettest {

template <class Ball>
class UnitPageTest : public KitTest {
protected:
    explicit UnitPageTest(const char* name) : ball(0, name) {}
    void SetUp() override
    {
        KitTest::SetUp();
        root.Resize(660, 730);   // the window of six fader strips
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
    }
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
    void Distribute() { ball.DistributeChangedParams(); }
    // A controller fader moved to `value` of its range 0..maximum, as the fader board reports it.
    void MoveFader(int fader, int32_t value, int32_t maximum)
    {
        FaderState state;
        state.moved = static_cast<uint8_t>(1u << fader);
        state.position[fader] = static_cast<uint8_t>(SyncBaseTask::ScaleToFaderPosition(value, 0, maximum));
        faders.pendingStates.push_back(state);
        AvocetSyncTask* task = ball.GetAvocetTask();
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }

    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost faders;
    RecordingUnitBall<Ball> ball;
};

}  // namespace avocettest
