#pragma once
// A Wren device ball under a test root, shown, with the simulated Wren on COM3 and the watched
// manual clock; the root's tick is called by hand.
#include "comm/port/PortPathSource.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/wren_finch/WrenBall.h"
#include "units/wren_finch/WrenSyncTask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wrentest {

using namespace devtest;
using namespace sysexkit;

// A Wren ball that keeps the events it was asked to execute, besides executing them.
class RecordingWrenBall : public WrenBall {
public:
    using WrenBall::WrenBall;
    void ExecuteEvent(const RecallEvent& event) override
    {
        executed.push_back(event);
        WrenBall::ExecuteEvent(event);
    }
    std::vector<RecallEvent> executed;
};

class WrenBallRoad : public KitTest {
protected:
    static constexpr int16_t COM3 = 2;

    void SetUp() override
    {
        KitTest::SetUp();
        deviceHost.ports = &ports;
    }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        KitTest::TearDown();
    }

    SimWren& AddUnit(const std::vector<std::string>& options)
    {
        unit = std::make_unique<SimWren>(dir, "com3", options);
        paths.SetComPortPath(COM3 + 1, dir.File("com3"));
        return *unit;
    }
    // The ball under the root, shown, its task running once its thread has read the clock.
    void MakeBall()
    {
        ball = std::make_unique<RecordingWrenBall>(0, "Sim1_Wren_1");
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
        ASSERT_TRUE(WaitFor([&] {
            return Task()->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(Task()->GetThreadId())) > 0;
        }));
    }
    WrenSyncTask* Task() const { return static_cast<WrenSyncTask*>(ball->GetSyncTask()); }
    // The root's tick of the device ball: changes, name, dialog pass, reporter.
    void Tick() { ball->DistributeChangedParams(); }
    bool Until(const std::function<bool()>& condition, uint32_t stepMs, int steps = 60)
    {
        return AdvanceUntil(clock, condition, stepMs, steps);
    }
    bool Linked() { return Task()->GetLinkState() == SysExUnitTask::LINK_LINKED; }
    void Plug() { ball->SetPortConnection(COM3, "Sim1_Wren_1", 0x4F0000); }
    bool Synchronise()
    {
        Plug();
        return Until([&] { return Linked(); }, 1001) && WaitForWoken(*Task(), [&] { return Task()->IsSynchronized(); }, 20000);
    }
    // Waits until the ball's mirror reads `value` at (type, group, id), ticking the ball; the value is
    // read before the tick, so a tick has always distributed it when this returns (a value that
    // arrived just after the tick would otherwise be taken before its widgets heard of it).
    bool UntilValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        return WaitFor([&] {
            const bool arrived = ball->GetParamValue(type, group, id) == value;
            Tick();
            return arrived;
        });
    }
    int32_t UnitValue(int type, int group, int id) const
    {
        std::istringstream in(unit->Command("get " + std::to_string(type) + " " + std::to_string(group) + " " +
                                            std::to_string(id)));
        std::string ok;
        int32_t value = -99999;
        in >> ok >> value;
        return value;
    }
    // Two bytes of the unit's image of `kind` at `offset`, big-endian.
    int32_t ImageWord(int kind, int offset) const
    {
        std::istringstream in(unit->Command("image " + std::to_string(kind)));
        std::string ok, hex;
        in >> ok >> hex;
        if (hex.size() < static_cast<size_t>(offset * 2 + 4))
            return -1;
        return static_cast<int32_t>(std::strtol(hex.substr(static_cast<size_t>(offset) * 2, 4).c_str(), nullptr, 16));
    }
    int Received() const
    {
        std::istringstream in(unit->Command("received"));
        std::string ok;
        int n = -1;
        in >> ok >> n;
        return n;
    }
    // What a press of `sender` tells the page that answers it.
    static void Press(UiBall& page, UiBall* sender)
    {
        ASSERT_NE(sender, nullptr);
        page.Notify(NOTIFY_ACTIVATED, sender, 0);
    }

    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    std::unique_ptr<SimWren> unit;
    std::unique_ptr<RecordingWrenBall> ball;
};

}  // namespace wrentest
