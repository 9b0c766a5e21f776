// The Kestrel link against the simulated unit (tests/sim/avocet_unit.py --family kestrel) on
// 127.0.0.2, on the manual clock: the start-up reading word for word as the simulator's model
// (tests/sim/kestrel_map.py) lists it, the version check, stages that go unanswered, preset
// commands, radar-history reads, writes and meters; and an old unit's writes on the wire.
#include "units/kestrel/KestrelSyncTask.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetPresetHeader.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WireCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelSyncTaskTestLocal {

namespace {

using Task = KestrelSyncTask;

std::vector<std::string> ModelLines(const std::string& arguments)
{
    return avocetmodel::ModelLines("kestrel_map.py", arguments);
}

// The four version reads of stage 0.
constexpr size_t VERSION_READS = 4;
// A read of `count` words at `address`, as the unit receives it.
std::string ReadFrame(uint32_t address, uint32_t count)
{
    char hex[64];
    std::snprintf(hex, sizeof hex, "000600100000000200000004%08x%08x", address, count);
    return hex;
}

class KestrelLink : public AvocetUnitLink<KestrelSyncTask> {
protected:
    KestrelLink() : AvocetUnitLink(DEVICE_KESTREL, "kestrel", "Hv_Kestrel Test") {}
};

TEST_F(KestrelLink, TheReadingGoesOutWordForWordInTheKestrelsOrder)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    EXPECT_FALSE(task->IsVersionConflict());
    const std::vector<std::string> expected =
        avocetmodel::ModelFrames(ModelLines("requests 2 5 0:1:1 1:1:1 2:1:1 3:1:1 4:1:1"));
    ASSERT_GT(expected.size(), 40u);
    EXPECT_EQ(Received(), expected);
    const std::string all = log.All();
    size_t at = 0;
    for (int32_t stage = 0; stage <= Task::REQ_STARTMETER; ++stage) {
        at = all.find(std::string("Kestrel SyncTask::RequestStage: ") + Task::StageName(stage), at);
        ASSERT_NE(at, std::string::npos) << stage << "\n" << all;
    }
    EXPECT_NE(all.find("KestrelSyncTask::RequestStage: REQ_DONE", at), std::string::npos) << all;
    EXPECT_EQ(log.Count("ERROR"), 0u) << all;
    // Every unit type's factory and user bank, each with its presets' headers.
    AvocetPresetDirectory directory;
    task->CopyDirectory(directory);
    for (int32_t type = 0; type < 5; ++type) {
        for (int bankNumber : {0, AvocetBankInfo::USER_BANK_BASE}) {
            SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(bankNumber));
            AvocetPresetHeader header;
            EXPECT_TRUE(directory.CopyHeader(type, bankNumber, 0, header));
        }
    }
    EXPECT_EQ(task->GetIOBoardKind(), 0);
    EXPECT_EQ(Value(0, 1, 10004), 0x010200);
    // The meters arrive once the reading is done.
    ASSERT_TRUE(PassUntil([&] { return task->GetMeterChangeCount(2, 1) > 0 && task->GetMeterChangeCount(3, 1) > 0; }, 5000, 20));
    EXPECT_GT(task->GetMeterValue(2, 166 + 1), -1000);
}

TEST_F(KestrelLink, AStatusTable23StopsAtTheVersionCheckAndSendsNothingMore)
{
    StartUnit({"--status-version", "23"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_TRUE(task->IsVersionConflict());
    EXPECT_TRUE(task->IsBlocked());
    EXPECT_EQ(log.CountExact("Kestrel SyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), 1u) << log.All();
    EXPECT_EQ(Received().size(), VERSION_READS);
    task->ChangeParamValueLocked(0, 1, 30, 2);
    task->ChangeParamValueLocked(3, 0, 600, 2);
    Pass(11000);
    EXPECT_EQ(Received().size(), VERSION_READS);
    EXPECT_EQ(log.Count("Kestrel SyncTask::RequestStage: REQ_SYSTEM_CONTROL"), 0u);
}

TEST_F(KestrelLink, AnUnansweredSystemBlockIsAskedThreeTimesThenTheTaskIsBlockedWithCode3)
{
    StartUnit({"--fault", "control:2 mute always"});
    // The system block: 37 words from 0x1000 + 4 x 95.
    ASSERT_NO_FATAL_FAILURE(ExpectRetriedThenBlocked(ReadFrame(0x117c, 37), Task::REQ_SYSTEM, 3, 0, 600));
    EXPECT_EQ(log.CountExact("Kestrel SyncTask::RequestStage: REQ_DONE - failed retrying on m_RequestStage:3, m_RequestStep:0"), 1u)
        << log.All();
}

TEST_F(KestrelLink, ASilentVersionStageIsAskedAgainEvery10sAndNeverFails)
{
    StartUnit({"--fault", "status:0 mute always"});
    const std::string version = ReadFrame(0x20000, 1);
    ASSERT_TRUE(PassUntil([&] { return CountReceived(version) == 1; })) << log.All();
    for (size_t tries = 2; tries <= 5; ++tries) {
        Pass(10000);
        EXPECT_TRUE(WaitFor([&] { return CountReceived(version) == tries; }, 5000)) << tries;
    }
    EXPECT_EQ(task->GetRetrievalError(), 0);
    EXPECT_FALSE(task->IsRequestDone());
    EXPECT_EQ(log.Count("failed retrying"), 0u) << log.All();
}

TEST_F(KestrelLink, PresetCommandsGoToTheUnitsTypes)
{
    StartUnit({"--sample-rate", "96"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    // {19, 7, 2, 1, 0, 5, 0}: the input presets are the unit's type 2; preset 105 goes as 5.
    const uint32_t before = task->GetPresetCommandReplyCount();
    task->UIPresetCommand(Task::PRESET_IN, 1, 105, 0);
    EXPECT_TRUE(WaitFor([&] { return CountReceived("0006001c00000013000000070000000200000001000000000000000500000000") == 1; }, 5000));
    // Its answer is in before the next command, so the next answer counted is the Studio recall's.
    ASSERT_TRUE(PassUntil([&] { return task->GetPresetCommandReplyCount() > before; }, 5000, 20));
    // A Studio recall is the unit's type 4; at 96 kHz the unit answers status 3 and the formats it refused.
    const uint32_t answers = task->GetPresetCommandReplyCount();
    task->UIPresetCommand(Task::PRESET_SYSTEM, 0, 3, 0);
    ASSERT_FALSE(sim.WaitForLog({"preset-command 19 4 0 0 3"}, 5000).empty());
    ASSERT_TRUE(PassUntil([&] { return task->GetPresetCommandReplyCount() > answers; }, 5000, 20));
    EXPECT_EQ(task->GetPresetReplyResult(0), 3);
    // The second loudness meter's presets carry its flag.
    task->UIPresetCommand(Task::PRESET_GAUGE_2, 1, 5, 1);
    ASSERT_FALSE(sim.WaitForLog({"preset-command 20 3 1 0 5 1"}, 5000).empty());
}

TEST_F(KestrelLink, ARadarReadPastTheEndWrapsToTheStart)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    const size_t before = Received().size();
    ASSERT_TRUE(task->RequestGaugeRadarHistoryLocked(Task::PRESET_GAUGE_1, 350, 20));
    Pass(100, 10);
    std::vector<std::string> expected;
    for (const std::string& line : ModelLines("radar 1 350 20 2 5")) {
        unsigned address = 0, words = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%x %u", &address, &words), 2) << line;
        expected.push_back(ReadFrame(address, words));
    }
    ASSERT_EQ(expected.size(), 2u);
    // Entries 350..359 from status id 10285 + 46 + 350, then 0..9.
    EXPECT_EQ(expected[0], ReadFrame(0x20000 + 4 * (10285 + 46 + 350 - 10000), 10));
    ASSERT_TRUE(WaitFor([&] { return Received().size() >= before + 2; }, 5000));
    const std::vector<std::string> received = Received();
    EXPECT_EQ(std::vector<std::string>(received.begin() + static_cast<long>(before), received.end()), expected);
}

TEST_F(KestrelLink, WritesLandAndTheUnitsOwnChangesComeBack)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    task->ChangeParamValueLocked(Task::PRESET_OUT, 0, 700, 77);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 700+1"}, 5000).empty());
    EXPECT_EQ(sim.Command("kestrel-get 700"), "OK 77");
    const int32_t eq[] = {5, 6, 7};
    task->ChangeParamBlock(Task::PRESET_OUT, 0, 800, 802, eq);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 800+3"}, 5000).empty());
    EXPECT_EQ(sim.Command("kestrel-get 802"), "OK 7");
    // A trigger parameter is set back to 0 by the unit, which pushes the 0.
    task->ChangeParamValueLocked(Task::PRESET_OUT, 0, 687, 1);
    ASSERT_FALSE(sim.WaitForLog({"trigger 687"}, 5000).empty());
    ASSERT_TRUE(PassUntil([&] { return Value(Task::PRESET_OUT, 0, 687) == 0; }, 5000, 20));
    EXPECT_EQ(sim.Command("kestrel-set 300 33").rfind("OK", 0), 0u);
    ASSERT_TRUE(PassUntil([&] { return Value(Task::PRESET_ROUTER, 0, 300) == 33; }, 5000, 20));
}

// An old unit (control table 51, status table 17) takes program id 95 at its own id 58, as
// captured on the wire in the test's own network namespace with the program's clock running.
TEST(KestrelWire, AnOldUnitTakesId95AtItsId58)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    if (access("/usr/bin/tshark", X_OK) != 0)
        GTEST_SKIP() << "tshark is not installed";
    testpaths::TempDir temp;
    Capture capture;
    ASSERT_TRUE(capture.Start(temp.Path().string()));
    NetSim sim;
    sim.UseScript("avocet_unit.py");
    ASSERT_TRUE(sim.Start({"--family", "kestrel", "--bind", "10.77.0.2", "--bcast", "none", "--meter-port", "0", "--meter-flags",
                           "0", "--control-version", "51", "--status-version", "17"}));
    synctest::FakeHost host;
    DeviceBaseBall ball(DEVICE_KESTREL, 0, "Hv_Kestrel Wire");
    {
        HvcomHvMsg control(servicetest::Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), 0x0A4D0002);
        HvcomHvMsgMeter meter(servicetest::Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), 0x0A4D0002);
        ball.SetHvMsgServices(&control, &meter, nullptr);
    }
    KestrelSyncTask task(&ball);
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(WaitFor([&] { return task.GetComState() == AvocetSyncTask::COMSTATE_RUNNING && task.IsRequestDone(); }, 60000));
    EXPECT_FALSE(task.IsBlocked());
    EXPECT_TRUE(task.HasNewSoftware());
    task.ChangeParamValueLocked(Task::PRESET_SYSTEM, 0, 95, 9);
    // {1, 4, 0x1000 + 4 x 58, 9} after its frame header.
    const std::string write = "0006001000000001000000040000" "10e8" "00000009";
    const auto payloads = capture.Stop({write});
    bool seen = false;
    for (const std::string& p : payloads)
        seen = seen || p.find(write) != std::string::npos;
    EXPECT_TRUE(seen);
    EXPECT_NE(sim.WaitForLog({"heron-write 95+1"}, 2000), "");
    task.Stop();
}

}  // namespace

}  // namespace KestrelSyncTaskTestLocal
