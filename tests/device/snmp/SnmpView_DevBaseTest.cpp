// The base reporter against the test agent: link and status from the ball's connection path,
// the 330 ms throttle on the manual clock, the warning state, the model, and the record handed
// over once more when the reporter goes.
#include "device/DeviceBaseBall.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "platform/posix/TickClock.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/snmp/SnmpAgentFile.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace SnmpView_DevBaseTestLocal {

namespace {

using devtest::FakeDeviceHost;

using snmptest::AgentFileTest;

// Gives the reporter's two level queries values a test can set directly. The ball is built with 2
// and "Slot C"; the reporter shows that as slot 3, so the record counts slots from one.
class LevelBall : public DeviceBaseBall {
public:
    LevelBall() : DeviceBaseBall(0, 2, "Slot C") {}
    int32_t GetErrorLevel() override { return error; }
    int32_t GetWarningLevel() override { return warning; }
    int32_t error = 0;
    int32_t warning = 0;
};

class SnmpViewTest : public AgentFileTest {
protected:
    // First of the members, so the ball and host are built under manual time and destroyed before
    // it ends. Time moves only when a test calls Set or Advance.
    ScopedManualClock clock{5000};
    FakeDeviceHost host;
    LevelBall ball;
};

TEST_F(SnmpViewTest, PollsRefreshAtMostEvery330Milliseconds)
{
    SnmpView_DevBase view(&ball);
    // One reporter goes through all steps, so each `refreshes` depends on the refresh before it. A
    // refused poll must not restart the interval: 5330 counts from 5000, not from 5329. Across the
    // wrap the unsigned difference still holds: 0x49 - 0xFFFFFF00 is 0x149, or 329, and 0x4A gives
    // 330.
    const struct { const char* name; uint32_t now; bool refreshes; } steps[] = {
        {"first poll", 5000, true},
        {"200 ms later", 5200, false},
        {"329 ms after the refresh", 5329, false},
        {"330 ms after the refresh", 5330, true},
        {"at once again", 5330, false},
        {"just before the counter wraps", 0xFFFFFF00u, true},
        {"329 ms later, across the wrap", 0x49, false},
        {"330 ms later, across the wrap", 0x4A, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        clock.Set(s.now);
        EXPECT_EQ(view.Poll(-1), s.refreshes);
    }
    // One record for each step marked true: 5000, 5330, 0xFFFFFF00 and 0x4A. The reporter is still
    // alive here, so its closing record is not among them.
    EXPECT_EQ(DeviceRecords().size(), 4u);
}

TEST_F(SnmpViewTest, WithoutAnAgentPollNeverRefreshes)
{
    SnmpAgent none;
    // Hands in an agent that has been given nothing to send to, in place of the default one the
    // other tests rely on.
    SnmpView_DevBase view(&ball, none);
    EXPECT_FALSE(view.Poll(-1));
    // Far beyond the 330 ms interval, so the second refusal can't come from the throttle.
    clock.Advance(10000);
    EXPECT_FALSE(view.Poll(-1));
}

TEST_F(SnmpViewTest, LinkFollowsTheConnectionPathAndIsLostAfterSynchronised)
{
    SnmpView_DevBase view(&ball);
    // The order matters, since the same ball and reporter carry over. LINK_LOST needs an earlier
    // LINK_SYNCHRONISED, while the status goes back to STATUS_NOT_CONNECTED in both cases; only
    // the link tells "never" from "no longer".
    const struct { const char* name; bool port; int32_t link, status; } steps[] = {
        {"never connected", false, SnmpView_DevBase::LINK_NONE, SnmpView_DevBase::STATUS_NOT_CONNECTED},
        {"a port", true, SnmpView_DevBase::LINK_SYNCHRONISED, SnmpView_DevBase::STATUS_SYNCHRONISED},
        {"port gone", false, SnmpView_DevBase::LINK_LOST, SnmpView_DevBase::STATUS_NOT_CONNECTED},
        {"still gone", false, SnmpView_DevBase::LINK_LOST, SnmpView_DevBase::STATUS_NOT_CONNECTED},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.port)
            ball.SetPortConnection(3, "Hv_Unit", 0);
        else
            ball.DestroyServices();
        // A full interval passes before each poll; without it the second step would be throttled
        // and the ASSERT_TRUE would stop the test.
        clock.Advance(SnmpView_DevBase::REFRESH_MS);
        ASSERT_TRUE(view.Poll(-1));
        const auto records = DeviceRecords();
        ASSERT_FALSE(records.empty());
        const auto& r = records.back();
        // The fields below are read by their offsets, so a record of another size stops the test
        // here instead of giving misleading values.
        ASSERT_EQ(r.record.size(), 1204u);
        EXPECT_EQ(r.Int32(SnmpView::LINK), s.link);
        EXPECT_EQ(r.Int32(SnmpView::STATUS), s.status);
        EXPECT_EQ(r.Int32(SnmpView::SLOT), 3);
        EXPECT_EQ(r.Text(SnmpView::SLOT_NAME, 128), "Slot C");
    }
    // The given status counts when it is the larger.
    ball.SetPortConnection(3, "Hv_Unit", 0);
    clock.Advance(SnmpView_DevBase::REFRESH_MS);
    // The polls above passed -1, which left the status to the connection alone. Here the port
    // gives STATUS_SYNCHRONISED and the larger STATUS_ERROR replaces it.
    ASSERT_TRUE(view.Poll(SnmpView_DevBase::STATUS_ERROR));
    EXPECT_EQ(DeviceRecords().back().Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_ERROR);
}

TEST_F(SnmpViewTest, WarningStateFromErrorAndWarningLevels)
{
    // Both levels count from 50: 49 is still quiet, a warning of 50 gives 1, and an error of 50
    // gives 2 even beside a warning of 100.
    const struct { const char* name; int32_t error, warning, state; } cases[] = {
        {"quiet", 0, 49, 0},
        {"warning", 49, 50, 1},
        {"error wins", 50, 100, 2},
    };
    SnmpView_DevBase view(&ball);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball.error = c.error;
        ball.warning = c.warning;
        // Report is called straight, without moving the clock. Were it throttled like Poll, back()
        // would still show the state of the case before.
        view.Report(1);
        EXPECT_EQ(DeviceRecords().back().Int32(SnmpView::WARNING), c.state);
    }
}

TEST_F(SnmpViewTest, StatusChangesAreLoggedInDevelopOnly)
{
    SysLogCapture log;
    ball.SetDeviceName("Hv_Unit");
    SnmpView_DevBase view(&ball);
    // Takes the ball's name and slot over before the first report, as the expected line carries
    // both in "Slot3(Hv_Unit)".
    view.UpdateIdentity();
    // The change to 5 comes before develop mode and leaves no line. Repeating 5 in develop mode is
    // no change, 5 to 2 is the one logged, and the -1 after it adds nothing.
    view.Report(5);
    host.utilityMode = DeviceHost::UTILITY_DEVELOP;
    view.Report(5);
    view.Report(2);
    view.Report(-1);
    EXPECT_EQ(log.Count("SNMP Status changed"), 1u) << log.All();
    EXPECT_EQ(log.Count("SNMP: Slot3(Hv_Unit) : SNMP Status changed from 5 to 2"), 1u) << log.All();
}

TEST_F(SnmpViewTest, ModelTextsAndTheLastRecordWhenTheReporterGoes)
{
    // Held by pointer so that the test can destroy the reporter midway and still read what its
    // destructor handed over.
    auto view = std::make_unique<SnmpView_DevBase>(&ball);
    view->Report(2);
    // With a null model the call changes neither text: "ignored" does not reach the warning names,
    // and both defaults stay.
    view->SetModel(nullptr, "ignored");
    EXPECT_EQ(view->GetRecord().GetText(SnmpView::MODEL, 128), "<Unspecified Model>");
    EXPECT_EQ(view->GetRecord().GetText(SnmpView::WARNING_NAMES, 128), "Presence+ Dig! Clip! Silence- Phase-");
    EXPECT_EQ(view->Get(SnmpView::STATUS), 0);
    // Longer than the 128-byte field, so the text is cut to 127 characters and the closing zero
    // keeps its place.
    const std::string longModel(200, 'm');
    view->SetModel(longModel.c_str(), "Presence+");
    EXPECT_EQ(view->GetRecord().GetText(SnmpView::MODEL, 128), std::string(127, 'm'));
    view.reset();
    const auto records = DeviceRecords();
    // One record from Report(2) and one from the destructor; the SetModel calls change the record
    // but send nothing themselves.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().Int32(SnmpView::STATUS), SnmpView_DevBase::STATUS_GONE);
    EXPECT_EQ(records.back().Text(SnmpView::MODEL, 128), std::string(127, 'm'));
}

}  // namespace

// A family's task hands blocks in; the reporter takes each new one once.
TEST(SnmpViewBlocks, EachHandedInBlockIsTakenOnce)
{
    // Makes the two Take calls public, so that the test can play both sides: the task handing
    // blocks in and the reporter consuming them.
    class Taker : public SnmpView_DevBase {
    public:
        using SnmpView_DevBase::SnmpView_DevBase;
        using SnmpView_DevBase::TakeEngineReport;
        using SnmpView_DevBase::TakeEngineStatus;
    };
    SnmpAgent none;
    // Handing blocks over needs neither a ball nor a working agent, so both are left empty.
    Taker view(nullptr, none);
    SnmpView_DevBase::ReportBlock report{};
    SnmpView_DevBase::StatusBlock status{};
    int16_t value = 0;
    EXPECT_FALSE(view.TakeEngineReport(1, value, report)) << "nothing handed in yet";

    SnmpView_DevBase::ReportBlock sent{};
    // Marks the first byte and byte 287, so the comparison of whole blocks below also notices a
    // copy that stops early.
    sent[0] = 'A';
    sent[287] = 0x5A;
    view.SetEngineReport(1, 17, sent.data());
    view.SetEngineReport(4, 18, sent.data());    // past the engines: dropped
    // Engines are numbered 0 to 3, so a negative index is dropped like 4 is.
    view.SetEngineReport(-1, 19, sent.data());
    // A null block must not mark engine 2 as having news; the Take for engine 2 below finds
    // nothing.
    view.SetEngineReport(2, 20, nullptr);
    // A refused Take for engine 0 also leaves engine 1's block in place, as the next line needs
    // it.
    EXPECT_FALSE(view.TakeEngineReport(0, value, report)) << "another engine's block";
    ASSERT_TRUE(view.TakeEngineReport(1, value, report));
    EXPECT_EQ(value, 17);
    EXPECT_EQ(report, sent);
    EXPECT_FALSE(view.TakeEngineReport(1, value, report)) << "taken already";
    EXPECT_FALSE(view.TakeEngineReport(2, value, report));
    // Asking for an engine out of range is answered with false, just as handing one in is ignored.
    EXPECT_FALSE(view.TakeEngineReport(4, value, report));

    SnmpView_DevBase::StatusBlock over{};
    over[15] = 3;
    // Each engine holds one block, not a queue: 6 and its 4 overwrite 5 and its 3, and after a
    // single Take nothing is left.
    view.SetEngineStatus(3, 5, over.data());
    over[15] = 4;
    view.SetEngineStatus(3, 6, over.data());    // a newer one replaces the unread one
    ASSERT_TRUE(view.TakeEngineStatus(3, value, status));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(status[15], 4);
    EXPECT_FALSE(view.TakeEngineStatus(3, value, status));
}

}  // namespace SnmpView_DevBaseTestLocal
