// The Avocet layer's reporter: the clock-state rule, a unit without a synchronisation task, and the
// test family's unit on the simulated unit.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/SnmpView_Avocet.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetBall.h"
#include "tests/device/snmp/SnmpAgentFile.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace SnmpView_AvocetTestLocal {

namespace {

using devtest::FakeDeviceHost;

TEST(SnmpView_Avocet, ClockStateFromSourceAndLock)
{
    const struct { const char* name; int32_t source, lock, state; } cases[] = {
        {"internal clock", 0, 3, 4},
        {"source below range", -1, 1, 0},
        {"source above range", 3, 1, 0},
        {"no lock", 1, 0, 0},
        {"negative lock", 2, -4, 0},
        {"source 1, lock 1", 1, 1, 2},
        {"source 1, lock 2", 1, 2, 2},
        {"source 2, lock 1", 2, 1, 3},
        {"source 2, lock 2", 2, 2, 3},
        {"lock 3", 1, 3, 1},
        {"lock 4", 2, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnmpView_Avocet::ClockState(c.source, c.lock), c.state);
    }
}

class AvocetReporterTest : public snmptest::AgentFileTest {
protected:
    ScopedManualClock clock{5000};
    FakeDeviceHost host;
};

// A unit with a port but no synchronisation task: its own reporter says "no task", the base
// reporter says "connected".
TEST_F(AvocetReporterTest, NoTaskIsStatusSixWhereTheBaseSaysSynchronised)
{
    AvocetDevice unit(DEVICE_HERON, 0, "Slot A");
    unit.SetPortConnection(2, "Hv_Heron", 0);
    SnmpView_Avocet family(&unit);
    SnmpView_DevBase base(&unit);
    ASSERT_TRUE(family.Poll(-1));
    EXPECT_EQ(DeviceRecords().back().Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_GONE);
    ASSERT_TRUE(base.Poll(-1));
    EXPECT_EQ(DeviceRecords().back().Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_SYNCHRONISED);
    // The unit's own reporter, polled by the ball's tick.
    unit.DistributeChangedParams();
    const auto records = DeviceRecords();
    EXPECT_EQ(records.back().Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_GONE);
    EXPECT_EQ(records.back().Int32(SnmpView::SLOT), 1);
    EXPECT_EQ(records.back().Text(SnmpView::SLOT_NAME, 128), "Slot A");
}

}  // namespace

namespace {

// The test family's unit on the simulated unit (tests/sim/avocet_unit.py): synchronised, then lost.

using servicetest::Record;
using servicetest::SIM_ADDRESS;

class AvocetReporterLink : public snmptest::AgentFileTest {
protected:
    void SetUp() override
    {
        snmptest::AgentFileTest::SetUp();
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(sim.Start({"--bind", "127.0.0.2", "--disc-port", "0", "--port", "0", "--meter-port", "0",
                               "--meter-flags", "0", "--meter-ms", "200"}));
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<devtest::TestAvocetBall>(1, "Slot B");
        ASSERT_TRUE(ball->Create(&root));
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), SIM_ADDRESS);
        ball->SetHvMsgServices(&control, WithMeterService() ? &meter : nullptr, nullptr);
    }
    virtual bool WithMeterService() const { return true; }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
        sim.Stop();
        snmptest::AgentFileTest::TearDown();
    }

    snmptest::AgentEntry Refreshed(SnmpView_Avocet& view)
    {
        view.Refresh(-1);
        return DeviceRecords().back();
    }

    synctest::FakeHost syncHost;
    FakeDeviceHost deviceHost;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    UiBall root;
    NetSim sim;
    std::unique_ptr<devtest::TestAvocetBall> ball;
};

TEST_F(AvocetReporterLink, SynchronisedThenLostAfterTheUnitGoes)
{
    SnmpView_Avocet view(ball.get());
    ASSERT_TRUE(WaitFor([&] { return ball->Task()->IsSynchronized(); }, 5000));
    auto r = Refreshed(view);
    EXPECT_EQ(r.Int32(SnmpView::LINK), SnmpView_DevBase::LINK_SYNCHRONISED);
    EXPECT_EQ(r.Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_SYNCHRONISED);
    EXPECT_EQ(r.Int32(SnmpView::PRESENCE), SnmpView_DevBase::PRESENT);
    EXPECT_EQ(r.Int32(SnmpView::CLOCK), 4);   // the unit reports no clock source
    EXPECT_EQ(r.Int32(SnmpView::SLOT), 2);
    EXPECT_EQ(r.Text(SnmpView::INSTANCE_NAME, 128), ball->GetDeviceName());
    sim.Stop();
    ASSERT_TRUE(WaitFor([&] { return ball->Task()->GetComState() != AvocetSyncTask::COMSTATE_RUNNING; }, 15000));
    r = Refreshed(view);
    EXPECT_EQ(r.Int32(SnmpView::LINK), SnmpView_DevBase::LINK_LOST);
    EXPECT_EQ(r.Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_NOT_CONNECTED);
    // While the task tries again the link reads as being set up.
    r = Refreshed(view);
    EXPECT_EQ(r.Int32(SnmpView::LINK), SnmpView_DevBase::LINK_SET_UP);
    EXPECT_EQ(r.Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_NOT_CONNECTED);
}

class AvocetReporterLinkWithoutMeters : public AvocetReporterLink {
protected:
    bool WithMeterService() const override { return false; }
};

// A unit without a meter service runs on its control link alone, so it counts as connecting while
// that link comes back.
TEST_F(AvocetReporterLinkWithoutMeters, ConnectingWhileTheControlLinkComesBack)
{
    SnmpView_Avocet view(ball.get());
    ASSERT_TRUE(WaitFor([&] { return ball->Task()->IsSynchronized(); }, 5000));
    EXPECT_EQ(Refreshed(view).Int32(SnmpView::LINK), SnmpView_DevBase::LINK_SYNCHRONISED);
    sim.Stop();
    ASSERT_TRUE(WaitFor([&] { return ball->Task()->GetComState() != AvocetSyncTask::COMSTATE_RUNNING; }, 15000));
    EXPECT_EQ(Refreshed(view).Int32(SnmpView::LINK), SnmpView_DevBase::LINK_LOST);
    const auto r = Refreshed(view);
    EXPECT_EQ(r.Int32(SnmpView::LINK), SnmpView_DevBase::LINK_SET_UP);
    EXPECT_EQ(r.Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_NOT_CONNECTED);
}

}  // namespace

}  // namespace SnmpView_AvocetTestLocal
