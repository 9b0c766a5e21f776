// The Ibis link against the simulated unit (tests/sim/avocet_unit.py --family ibis) on 127.0.0.2,
// on the manual clock: the start-up reading word for word as the simulator's model
// (tests/sim/ibis_map.py) lists it, the version check, preset and bank commands, meters and a move
// of the unit to another address.
#include "units/ibis/IbisSyncTask.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetPresetHeader.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace IbisSyncTaskTestLocal {

namespace {

std::vector<std::string> ModelLines(const std::string& arguments)
{
    return avocetmodel::ModelLines("ibis_map.py", arguments);
}

// The unit's numbering is the program's: the four version reads of stage 0 as the model lists them.
constexpr size_t VERSION_READS = 4;

class IbisLink : public AvocetUnitLink<IbisSyncTask> {
protected:
    IbisLink() : AvocetUnitLink(DEVICE_IBIS, "ibis", "Hv_Ibis Test") {}
};

TEST_F(IbisLink, TheReadingGoesOutWordForWordAsTheModelSays)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    const std::vector<std::string> expected = avocetmodel::ModelFrames(ModelLines("requests 0 0 0:2:1 1:1:1 2:1:1"));
    ASSERT_GT(expected.size(), 30u);
    EXPECT_EQ(Received(), expected);
    const std::string all = log.All();
    size_t at = 0;
    for (int32_t stage : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
        at = all.find(std::string("Ibis SyncTask::RequestStage: ") + IbisSyncTask::StageName(stage), at);
        ASSERT_NE(at, std::string::npos) << stage << "\n" << all;
    }
    EXPECT_NE(all.find("IbisSyncTask::RequestStage: REQ_DONE", at), std::string::npos) << all;
    // The scene's third bank is past the two areas: its header step asks nothing.
    EXPECT_EQ(log.Count("ERROR"), 1u) << all;
    EXPECT_EQ(log.CountExact("ERROR: IbisSyncTask::GetRequestStagePresetHeaderIds(): Unexpected m_RequestStep:2"), 1u);
    // Each engine runs algorithm 8 and its first quick-parameter selector names an engine id; the
    // third engine's fourth output goes to MADI channel 24 + 16 + 4.
    const int32_t firstQuick[] = {34, 36, 34};
    for (int32_t e = 0; e < 3; ++e) {
        EXPECT_EQ(Value(static_cast<uint8_t>(3 + e), 9, 286 + 114 * e), 8);
        EXPECT_EQ(Value(static_cast<uint8_t>(3 + e), 9, 287 + 114 * e), firstQuick[e]);
    }
    EXPECT_EQ(Value(2, 0, 234 + 16 + 3), 44);
    EXPECT_EQ(Value(0, 0, 100), 100);
    EXPECT_EQ(Value(0, 1, 10004), 0x010500);
    EXPECT_EQ(task->GetParamString(3, 9, 262, 269), "Chert 1");
    // The meters arrive once the reading is done.
    ASSERT_TRUE(PassUntil([&] { return task->GetMeterChangeCount(2, 1) > 0 && task->GetMeterChangeCount(5, 1) > 0; }, 5000, 20));
    EXPECT_GT(task->GetMeterValue(2, 50 + 1), -1000);
}

// The library's preset types find the unit's lists: scene and routing their own, the three
// engines the one Chert list, its factory and user banks with their presets' headers.
TEST_F(IbisLink, EveryLibraryTypeFindsItsListWithItsHeaders)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    const int lists[] = {-1, 0, 1, 2, 2, 2, -1};
    AvocetPresetDirectory directory;
    task->CopyDirectory(directory);
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        const int list = task->DirectoryTypeOf(type);
        EXPECT_EQ(list, lists[type]);
        if (list < 0)
            continue;
        for (int bankNumber : {0, AvocetBankInfo::USER_BANK_BASE}) {
            AvocetPresetHeader header;
            EXPECT_TRUE(directory.CopyHeader(list, bankNumber, 0, header)) << "bank " << bankNumber;
        }
    }
}

TEST_F(IbisLink, TheVersionWordsDecideTheConflict)
{
    const struct { const char* control; const char* status; bool conflict; bool calledBefore; } cases[] = {
        { "4", "3", false, false },
        { "5", "3", true, false },
        { "4", "2", true, false },
        { "0", "3", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "/" + c.status);
        StartUnit({"--control-version", c.control, "--status-version", c.status});
        ASSERT_TRUE(PassUntilDone()) << log.All();
        const std::vector<std::string> model = ModelLines(std::string("versions ") + c.control + " " + c.status);
        ASSERT_EQ(model.size(), 1u);
        EXPECT_EQ(model[0], c.calledBefore ? std::string("called-before") : std::string("conflict=") + (c.conflict ? "1" : "0"));
        EXPECT_EQ(task->IsVersionConflict(), c.conflict);
        // The reading's end is counted once, however it ended: a ball shows its messages by it.
        EXPECT_EQ(task->GetReadingsEnded(), 1u);
        EXPECT_EQ(log.CountExact("Ibis SyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), c.conflict ? 1u : 0u);
        EXPECT_EQ(log.CountExact("WARNING: IbisSyncTask::CheckVersionConflict() Called before version(s) have been received"),
                  c.calledBefore ? 1u : 0u);
        if (c.conflict) {
            // Stopped at the version check: the version reads went out and nothing more does.
            EXPECT_EQ(Received().size(), VERSION_READS);
            task->ChangeParamValueLocked(0, 1, 30, 2);
            task->ChangeParamValueLocked(3, 9, 300, 2);
            Pass(11000);
            EXPECT_EQ(Received().size(), VERSION_READS);
            EXPECT_EQ(log.Count("Ibis SyncTask::RequestStage: REQ_SYSTEM_CONTROL"), 0u);
            EXPECT_EQ(task->GetReadingsEnded(), 1u);
        } else {
            EXPECT_GT(Received().size(), 30u);
        }
        TearDown();
        log.Clear();
    }
}

TEST_F(IbisLink, AWithheldRouterIsAskedThreeTimes10sApartThenTheTaskIsBlocked)
{
    StartUnit({"--fault", "control:5 mute always"});
    // The router module: 78 words from 0x12dc.
    ASSERT_NO_FATAL_FAILURE(ExpectRetriedThenBlocked("000600100000000200000004000012dc0000004e", IbisSyncTask::REQ_ROUTER_CONTROL, 3, 9, 300));
    EXPECT_EQ(log.CountExact("Ibis SyncTask::RequestStage: 9 - retrying m_RequestRetry:2  m_RequestStep:0"), 1u) << log.All();
    EXPECT_EQ(log.CountExact("Ibis SyncTask::RequestStage: REQ_DONE - failed retrying on m_RequestStage:9, m_RequestStep:0"), 1u);
    EXPECT_EQ(task->GetReadingsEnded(), 1u);
}

TEST_F(IbisLink, PresetAndBankCommandsAsTheUnitReceivesThem)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    const UnitCommand cases[] = {
        { "store engine 3's preset 207", false, 5, 1, 207, 1, nullptr, "preset-command 20 2 1 0 7 2" },
        { "recall engine 2's preset 15", false, 4, 0, 15, 0, nullptr, "preset-command 19 2 0 0 15 1" },
        { "delete a routing preset", false, 2, 1, 3, 2, nullptr, "preset-command 21 1 1 0 3" },
        { "name a scene preset", true, 32, 1, 4, 3, "Evening", "preset-command 22 0 1 0 4" },
    };
    ExpectCommandsSeen(cases);
    // {20, 7, 2, 1, 0, 7, 2}: unit type 2, engine selector 2, preset 207 modulo 100.
    EXPECT_EQ(CountReceived("0006001c00000014000000070000000200000001000000000000000700000002"), 1u);
    task->UIBankCommand(31, 1, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: IbisSyncTask::UIBankCommand(): Unexpected bankNo:31"), 1u);
    task->UIBankCommand(32, 6, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: IbisSyncTask::UIBankCommand(): Unexpected presetType:6"), 1u);
    task->UIPresetCommand(6, 0, 1, 0);
    EXPECT_EQ(log.CountExact("ERROR: IbisSyncTask::UIPresetCommand(): Unexpected presetType:6"), 1u);
    sim.Settle();
    EXPECT_EQ(sim.CountLog({"bank-command"}), 0);
    // Bank command 1 reads all three directories again, from the scene banks.
    log.Clear();
    task->UIBankCommand(32, 3, 0, 5, nullptr);
    ASSERT_FALSE(sim.WaitForLog({"bank-command type=2 id=1 number=0 cmd=1"}, 5000).empty());
    ASSERT_TRUE(PassUntil([&] { return log.CountExact("IbisSyncTask::RequestStage: REQ_DONE") == 1; })) << log.All();
    const std::string all = log.All();
    const size_t scene = all.find("Ibis SyncTask::RequestStage: REQ_SCENE_BANKINFOS");
    const size_t routing = all.find("Ibis SyncTask::RequestStage: REQ_ROUTING_BANKINFOS");
    const size_t chert = all.find("Ibis SyncTask::RequestStage: REQ_CHERT_BANKINFOS");
    const size_t headers = all.find("Ibis SyncTask::RequestStage: REQ_CHERT_PRESETHEADERS");
    ASSERT_NE(scene, std::string::npos) << all;
    EXPECT_LT(scene, routing);
    EXPECT_LT(routing, chert);
    EXPECT_NE(chert, std::string::npos);
    EXPECT_NE(headers, std::string::npos);
    EXPECT_EQ(log.Count("Ibis SyncTask::RequestStage: REQ_SYSTEM"), 0u) << all;
    EXPECT_EQ(log.Count("Ibis SyncTask::RequestStage: REQ_VERSION"), 0u) << all;
    AvocetPresetDirectory directory;
    task->CopyDirectory(directory);
    for (int32_t type = 0; type < 3; ++type) {
        AvocetBankInfo bank;
        EXPECT_TRUE(directory.CopyBank(type, 0, bank)) << type;
    }
}

TEST_F(IbisLink, WritesLandAtTheUnitsAddresses)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    task->ChangeParamValueLocked(4, 9, 420, 77);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 420+1"}, 5000).empty());
    EXPECT_EQ(sim.Command("ibis-get 420"), "OK 77");
    task->SetParamString(3, 9, 262, 269, "Hall");
    ASSERT_FALSE(sim.WaitForLog({"heron-write 262+8"}, 5000).empty());
    EXPECT_EQ(task->GetParamString(3, 9, 262, 269), "Hall");
    // A status word goes to 0x20000 + 4 x (id - 10000).
    task->ChangeParamValueLocked(0, 1, 10300, 5);
    EXPECT_TRUE(WaitFor([&] { return CountReceived("000600100000000100000004000204b000000005") == 1; }, 5000));
    // The unit's own change comes back as an unasked read reply.
    EXPECT_EQ(sim.Command("ibis-set 200 33").rfind("OK", 0), 0u);
    ASSERT_TRUE(PassUntil([&] { return Value(2, 0, 200) == 33; }, 5000, 20));
}

TEST_F(IbisLink, ANewAddressTakesTheNextConnectionThere)
{
    // Without services the task changes only the device's records.
    {
        DeviceBaseBall lone(DEVICE_IBIS, 0, "Hv_Ibis Lone");
        HvcomHvMsg record(servicetest::Record(SERVICE_HVMSG, 5010), servicetest::SIM_ADDRESS);
        lone.SetHvMsgServices(&record, nullptr, nullptr);
        IbisSyncTask idle(&lone);
        log.Clear();
        idle.SetNewIpAddr(0x7F000003);
        EXPECT_EQ(lone.GetHvMsgControlAddress(), 0x7F000003u);
        EXPECT_EQ(log.Count("SetNewIpAddr:"), 0u) << log.All();
    }
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    NetSim moved;
    moved.UseScript("avocet_unit.py");
    ASSERT_TRUE(moved.Start({"--family", "ibis", "--bind", "127.0.0.3", "--disc-port", "0", "--port",
                             std::to_string(sim.Port(1, "hvmsg")), "--meter-port", std::to_string(sim.Port(1, "hvmeter")),
                             "--meter-flags", "0", "--keepalive-ms", "100", "--meter-ms", "50"}));
    log.Clear();
    task->SetNewIpAddr(0x7F000003);
    EXPECT_EQ(log.Count("SetNewIpAddr: cur 127.0.0.2:"), 2u) << log.All();
    EXPECT_EQ(log.Count("SetNewIpAddr: new 127.0.0.3:"), 2u) << log.All();
    EXPECT_EQ(ball.GetHvMsgControlAddress(), 0x7F000003u);
    sim.Stop();
    ASSERT_TRUE(PassUntil([&] { return ReceivedBy(moved).size() >= VERSION_READS; }, 120000, 100)) << log.All();
    EXPECT_TRUE(PassUntilDone()) << log.All();
    moved.Stop();
}

}  // namespace

}  // namespace IbisSyncTaskTestLocal
