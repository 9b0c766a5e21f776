/*
 * Puts together what a Finch test needs before its first check: a simulator on a temporary port
 * path, a ball from the family's factory, and a manual clock that drives the ball's sync task.
 * SetUp works in a fixed order, because the port path must name the simulator before the ball
 * connects, and the task's thread must be reading the clock before the clock is advanced. A test
 * body therefore starts with a linked and synchronised task. Changes made in the simulator reach
 * the ball's pages when a test distributes them, which UntilShown does while it polls.
 */
#pragma once
// A Finch ball on a simulated Finch, linked and synchronised, on the watched manual clock.
#include "units/wren_finch/FinchBall.h"

#include "comm/port/PortPathSource.h"
#include "device/DeviceType.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace finchtest {

using namespace devtest;
using namespace sysexkit;

class FinchBallRoad : public KitTest {
protected:
    // Zero-based port index: the ball connects to 5, while SetComPortPath gets COM6 + 1, which is
    // 6.
    static constexpr int16_t COM6 = 5;

    void SetUp() override
    {
        KitTest::SetUp();
        deviceHost.ports = &ports;
        unit = std::make_unique<sysexkit::SimWren>(dir, "com6", SimArguments(), "finch");
        paths.SetComPortPath(COM6 + 1, dir.File("com6"));
        ASSERT_TRUE(unit->IsReady());
        DeviceBaseBall* made = CreateFinchBall(FinchFamily::Record(), &root, 0, "Sim1_Finch_1", DEVICE_FINCH);
        ASSERT_NE(made, nullptr);
        // The factory returns the base type; the cast relies on CreateFinchBall making a
        // FinchBall.
        ball.reset(static_cast<FinchBall*>(made));
        ball->SetVisible(true);
        // The task runs on its own thread. Waiting until that thread has read the manual clock at
        // least once keeps the advance below from happening before the task has begun to time
        // anything.
        ASSERT_TRUE(WaitFor([&] {
            return Task()->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(Task()->GetThreadId())) > 0;
        }));
        ball->SetPortConnection(COM6, "Sim1_Finch_1", 0x510000);
        // Linking depends on the clock being stepped, so it is awaited with AdvanceUntil; once
        // linked, synchronisation is awaited without further steps from here.
        ASSERT_TRUE(AdvanceUntil(clock, [&] { return Task()->GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001));
        ASSERT_TRUE(WaitFor([&] { return Task()->IsSynchronized(); }, 20000));
    }
    // The simulator's arguments beyond the family.
    virtual std::vector<std::string> SimArguments() const { return {}; }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, possibly before the ball existed.
        // Shutdown comes before the ball is destroyed.
        if (ball)
            ball->Shutdown();
        ball.reset();
        KitTest::TearDown();
    }
    // Dereferences ball, so it can be used only between its creation in SetUp and its reset in
    // TearDown.
    FinchSyncTask* Task() const { return static_cast<FinchSyncTask*>(ball->GetSyncTask()); }
    bool UntilShown(int32_t algorithm)
    {
        // Distribution is repeated in each poll, since the unit's change may arrive after any one
        // of them.
        return WaitFor([&] {
            ball->DistributeChangedParams();
            return ball->GetShownAlgorithm() == algorithm;
        });
    }

    // Declaration order matters: ports is built on paths, so paths comes first. Members are
    // destroyed in reverse, so the ball and the simulator go before the hosts, the directory and
    // the clock.
    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    std::unique_ptr<sysexkit::SimWren> unit;
    std::unique_ptr<FinchBall> ball;
};

}  // namespace finchtest
