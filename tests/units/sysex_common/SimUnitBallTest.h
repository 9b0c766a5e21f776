#pragma once
// A device ball of a System-Exclusive family on its simulated unit (tests/sim/sysex_unit.py) on
// COM6 (with SimArguments beyond the family): the family's factory makes the ball, the port is bound, and Open returns once the link runs
// and the task is synchronised. UntilShown distributes the unit's changes until the ball shows an
// algorithm.
#include "comm/port/PortPathSource.h"
#include "device/family/FamilyRecord.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sysexkit {

template <class Ball, class Task>
class SimUnitBallTest : public KitTest {
protected:
    static constexpr int16_t COM6 = 5;

    void Open(const std::string& family, const FamilyRecord& record, const char* name, uint32_t info)
    {
        deviceHost.ports = &ports;
        unit = std::make_unique<SimWren>(dir, "com6", SimArguments(), family);
        paths.SetComPortPath(COM6 + 1, dir.File("com6"));
        ASSERT_TRUE(unit->IsReady());
        DeviceBaseBall* made = record.factory(record, &root, 0, name, record.deviceType);
        ASSERT_NE(made, nullptr);
        ball.reset(static_cast<Ball*>(made));
        ball->SetVisible(true);
        ASSERT_TRUE(WaitFor([&] {
            return Unit()->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(Unit()->GetThreadId())) > 0;
        }));
        ball->SetPortConnection(COM6, name, info);
        ASSERT_TRUE(AdvanceUntil(clock, [&] { return Unit()->GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001));
        ASSERT_TRUE(WaitForWoken(*Unit(), [&] { return Unit()->IsSynchronized(); }, 20000));
    }
    // The simulator's arguments beyond the family.
    virtual std::vector<std::string> SimArguments() const { return {}; }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        KitTest::TearDown();
    }
    Task* Unit() const { return static_cast<Task*>(ball->GetSyncTask()); }
    // Whether the ball's mirror holds the unit's `value`. The look comes before the changes are
    // handed out, so once it holds, the change that brought it has reached the widgets.
    bool HasArrived(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        const bool arrived = ball->GetParamValue(type, group, id) == value;
        ball->DistributeChangedParams();
        return arrived;
    }
    bool UntilShown(int32_t algorithm)
    {
        return WaitFor([&] {
            ball->DistributeChangedParams();
            return ball->GetShownAlgorithm() == algorithm;
        });
    }

    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    devtest::SerialPortsHost ports{paths};
    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    std::unique_ptr<SimWren> unit;
    std::unique_ptr<Ball> ball;
};

}  // namespace sysexkit
