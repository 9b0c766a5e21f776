#pragma once
// A Heron device ball on a headless screen whose writes, controller values and unit reports the
// Heron page tests see.
#include "comm/sync/FaderState.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace herontest {

using RecordingHeron = avocettest::RecordingUnitBall<HeronBall>;

class HeronPageTest : public KitTest {
protected:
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
        HeronSyncTask* task = ball.GetHeronTask();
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
        HeronSyncTask* task = ball.GetHeronTask();
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }
    std::vector<RecordingHeron::Write> WritesTo(int32_t id) const
    {
        std::vector<RecordingHeron::Write> out;
        for (const auto& w : ball.writes)
            if (w.id == id)
                out.push_back(w);
        return out;
    }

    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost faders;
    RecordingHeron ball{0, "0001_Heron_1"};
};

}  // namespace herontest
