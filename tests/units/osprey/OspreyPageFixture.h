#pragma once
// An Osprey device ball on a headless screen whose writes, controller values and unit reports the
// Osprey page tests see.
#include "comm/sync/FaderState.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreySyncTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace ospreytest {

using RecordingOsprey = avocettest::RecordingUnitBall<OspreyBall>;

class OspreyPageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        root.Resize(660, 730);   // the window of six fader strips
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
        // The slot is shown as the shell shows it: the ball starts on its "Frame" page.
        ball.Notify(NOTIFY_PAGE_ACTIVE, &root, 1);
    }
    void TearDown() override
    {
        ball.Shutdown();
        KitTest::TearDown();
    }
    // The unit reports a value, stored and marked as the link's replies are; the next tick spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        OspreySyncTask* task = ball.GetOspreyTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    void Distribute() { ball.DistributeChangedParams(); }
    // The unit's board and software: 16 channels on an AES board with software above 1.7.0.
    void Configure(int32_t board, bool newer)
    {
        ball.GetSystemGroup().AddIOParams(board);   // as a finished reading does
        System(OspreySyncTask::BOARD, board);
        System(OspreySyncTask::SOFTWARE, newer ? OspreyBall::NEWER_SOFTWARE + 1 : 0x010600);
        Distribute();
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
    }
    // A controller fader moved to `value` of its range 0..maximum, as the fader board reports it.
    void MoveFader(int fader, int32_t value, int32_t maximum)
    {
        FaderState state;
        state.moved = static_cast<uint8_t>(1u << fader);
        state.position[fader] = static_cast<uint8_t>(SyncBaseTask::ScaleToFaderPosition(value, 0, maximum));
        faders.pendingStates.push_back(state);
        OspreySyncTask* task = ball.GetOspreyTask();
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }

    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost faders;
    RecordingOsprey ball{0, "0001_Osprey_1"};
};

}  // namespace ospreytest
