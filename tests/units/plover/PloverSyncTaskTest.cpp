// The Plover link against the simulated unit (tests/sim/avocet_unit.py --family plover) on
// 127.0.0.2, on the manual clock: the start-up reading word for word as the simulator's model
// (tests/sim/plover_map.py) lists it, the version check, retries, commands, history reads, meters.
#include "units/plover/PloverSyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PloverSyncTaskTestLocal {

namespace {

// The output of a command of the Plover's model, line by line.
std::vector<std::string> ModelLines(const std::string& arguments)
{
    return avocetmodel::ModelLines("plover_map.py", arguments);
}

using avocetmodel::ModelFrames;

class PloverLink : public AvocetUnitLink<PloverSyncTask> {
protected:
    PloverLink() : AvocetUnitLink(DEVICE_PLOVER, "plover", "Hv_Plover Test") { wakePasses = true; }
};

TEST_F(PloverLink, TheReadingGoesOutWordForWordAsTheModelSays)
{
    const struct { const char* name; std::vector<std::string> options; const char* model; int headerSkips; } cases[] = {
        { "one scene bank in each area", {"--banks", "0:1:1"}, "requests 0 1 0:1:1 1:1:1 2:1:1 3:1:1", 0 },
        { "three factory scene banks", {}, "requests 0 1 0:3:1 1:1:1 2:1:1 3:1:1", 2 },
        { "an older unit", {"--status-version", "2"}, "requests 0 0 0:3:1 1:1:1 2:1:1 3:1:1", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUnit(c.options);
        ASSERT_TRUE(PassUntilDone()) << log.All();
        EXPECT_FALSE(task->IsBlocked()) << log.All();
        const std::vector<std::string> expected = ModelFrames(ModelLines(c.model));
        ASSERT_GT(expected.size(), 30u);
        EXPECT_EQ(Received(), expected);
        const std::string all = log.All();
        size_t at = 0;
        for (int32_t stage : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
            at = all.find(std::string("PloverSyncTask::RequestStage: ") + task->StageName(stage), at);
            ASSERT_NE(at, std::string::npos) << stage << "\n" << all;
        }
        // The steps past the two bank areas ask nothing.
        EXPECT_EQ(log.Count("ERROR"), static_cast<size_t>(c.headerSkips)) << all;
        EXPECT_EQ(log.Count("ERROR: PloverSyncTask::GetRequestStagePresetHeaderIds(): Unexpected m_RequestStep:"),
                  static_cast<size_t>(c.headerSkips));
        EXPECT_EQ(Value(3, 9, 343), 4);   // engine 1 runs Cobalt
        EXPECT_EQ(Value(0, 1, 2003), 2345678);
        EXPECT_EQ(Value(4, 9, 482), -1);
        TearDown();
        log.Clear();
    }
}

TEST_F(PloverLink, TheVersionWordsDecideConflictAndOlderFirmware)
{
    const struct { const char* control; const char* status; bool conflict; bool older; } cases[] = {
        { "4", "3", false, false },
        { "3", "3", false, true },
        { "4", "2", false, true },
        { "5", "3", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "/" + c.status);
        StartUnit({"--control-version", c.control, "--status-version", c.status});
        ASSERT_TRUE(PassUntilDone()) << log.All();
        const std::vector<std::string> flags = ModelLines(std::string("versions ") + c.control + " " + c.status);
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags[0], std::string("conflict=") + (c.conflict ? "1" : "0") + " older=" + (c.older ? "1" : "0"));
        EXPECT_EQ(task->IsVersionConflict(), c.conflict);
        EXPECT_EQ(task->IsOlderFirmware(), c.older);
        EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), c.conflict ? 1u : 0u);
        EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: REQ_SYSTEM_CONTROL"), c.conflict ? 0u : 1u);
        // A blocked task sends nothing more.
        const size_t before = Received().size();
        task->ChangeParamValueLocked(0, 1, 24, 2);
        task->UIPresetCommand(1, 0, 1, 0);
        Pass(1000);
        // A recall goes out all the same.
        EXPECT_TRUE(WaitFor([&] { return Received().size() == before + (c.conflict ? 1u : 2u); }, 5000));
        Pass(1000);
        EXPECT_EQ(Received().size(), before + (c.conflict ? 1u : 2u));
        TearDown();
        log.Clear();
    }
}

TEST_F(PloverLink, AWithheldModuleIsAskedThreeTimes10sApartThenTheTaskIsBlocked)
{
    StartUnit({"--fault", "control:8 mute always"});
    // Engine 2's module: 138 words from 0x1720.
    ASSERT_NO_FATAL_FAILURE(ExpectRetriedThenBlocked("000600100000000200000004000017200000008a", PloverSyncTask::REQ_ENGINE_2_EDIT, 3, 9, 320));
    EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: 7 - retrying m_RequestRetry:2  m_RequestStep:0"), 1u);
    EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: REQ_DONE - failed retrying on m_RequestStage:7, m_RequestStep:0"), 1u);
}

// The task with its step and retry counts in view.
class ProbedPlover : public PloverSyncTask {
public:
    using PloverSyncTask::PloverSyncTask;
    std::pair<int32_t, int32_t> StepAndRetry()
    {
        Mutex::Key key(GetMutex());
        return {m_requestStep, m_requestRetryCount};
    }
};

class PloverProbedLink : public AvocetUnitLink<ProbedPlover> {
protected:
    PloverProbedLink() : AvocetUnitLink(DEVICE_PLOVER, "plover", "Hv_Plover Test") { wakePasses = true; }
    // A reply the unit sends of itself: `head` words, then zeros up to `words` words.
    void SendReply(const std::vector<uint32_t>& head, size_t words)
    {
        std::string line = "send-hvmsg";
        for (size_t i = 0; i < words; ++i)
            line += " " + std::to_string(i < head.size() ? head[i] : 0u);
        ASSERT_EQ(sim.Command(line).substr(0, 2), "OK") << line;
    }
};

// While the reading runs, a bank or header reply outside its own stage is dropped with its line; a
// stage out of tries ends the reading with step and retry back at 0; after the reading, a header
// reply of a bank the directory lacks is dropped with its line.
TEST_F(PloverProbedLink, RepliesOutsideTheirStageAreDroppedAndAFailedStageClearsItsCounts)
{
    StartUnit({"--fault", "control:8 mute always"});
    ASSERT_TRUE(PassUntil([&] { return task->GetStage() == PloverSyncTask::REQ_ENGINE_2_EDIT; })) << log.All();
    SendReply({17, 15, 0, 0, 0, 4, 1}, 15);
    SendReply({18, 32, 0, 0, 0, 0, 1, 0x41}, 32);
    ASSERT_TRUE(PassUntil([&] { return log.Count("Unexpected BankInfo") == 2; }, 10000)) << log.All();
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdPresetBankInfo(): Unexpected BankInfo: type:0 (5) id:0 (0) number:0 (0)"), 1u);
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdPresetHeader(): Unexpected BankInfo: type:0 (5) id:0 (0) banknumber:0 (0) presetnumber:0 (0--1)"), 1u);
    AvocetPresetDirectory directory;
    task->CopyDirectory(directory);
    AvocetBankInfo bank;
    EXPECT_FALSE(directory.CopyBank(0, 0, bank)) << "nothing was filed";

    ASSERT_TRUE(PassUntil([&] { return task->IsRequestDone(); }, 40000, 500)) << log.All();
    EXPECT_EQ(task->GetRetrievalError(), PloverSyncTask::REQ_ENGINE_2_EDIT);
    EXPECT_EQ(task->StepAndRetry(), std::make_pair(0, 0));

    SendReply({18, 32, 0, 1, 5, 3, 1, 0x41}, 32);
    EXPECT_TRUE(PassUntil([&] { return log.Count("Error obtaining bankInfo") == 1; }, 10000)) << log.All();
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdPresetHeader(): Error obtaining bankInfo - type:0, id:1, banknumber:5, presetnumber:3 name:A"), 1u);
}

TEST_F(PloverLink, TheVersionReadsRepeatEvery10sWithoutFailing)
{
    StartUnit({"--fault", "status:0 mute always"});
    ASSERT_TRUE(PassUntil([&] { return log.CountExact("PloverSyncTask::RequestStage: REQ_VERSION = REQ_FIRST") == 1; }));
    for (size_t n = 2; n <= 5; ++n) {
        Pass(9500);
        EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: REQ_VERSION = REQ_FIRST"), n - 1);
        Pass(500);
        EXPECT_EQ(log.CountExact("PloverSyncTask::RequestStage: REQ_VERSION = REQ_FIRST"), n);
    }
    EXPECT_EQ(log.Count("retrying"), 0u) << log.All();
    EXPECT_EQ(task->GetRetrievalError(), 0);
    EXPECT_FALSE(task->IsRequestDone());
}

TEST_F(PloverLink, PresetAndBankCommandsAsTheUnitReceivesThem)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    const UnitCommand cases[] = {
        { "recall engine 2's preset 215", false, 4, 3, 215, 0, nullptr, "preset-command 19 2 3 0 15 1" },
        { "store a meter preset of engine 4", false, 6, 1, 7, 1, nullptr, "preset-command 20 3 1 0 7 1" },
        { "delete a routing preset", false, 2, 1, 3, 2, nullptr, "preset-command 21 1 1 0 3" },
        { "name a scene preset", true, 32, 1, 4, 3, "Evening", "preset-command 22 0 1 0 4" },
    };
    ExpectCommandsSeen(cases);
    EXPECT_EQ(CountReceived("0006001c00000013000000070000000200000003000000000000000f00000001"), 1u);
    // Another bank than the user bank is refused, not acted on at user bank 0.
    task->UIBankCommand(31, 1, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::UIBankCommand(): Unexpected bankNo:31"), 1u);
    task->UIBankCommand(32, 7, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::UIBankCommand(): Unexpected presetType:7"), 1u);
    sim.Settle();
    EXPECT_EQ(sim.CountLog({"bank-command"}), 0);
    // Bank command 1 reads the directories again from the scene banks.
    log.Clear();
    task->UIBankCommand(32, 1, 0, 5, nullptr);
    ASSERT_FALSE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=1"}, 5000).empty());
    ASSERT_TRUE(PassUntil([&] { return log.CountExact("PloverSyncTask::RequestStage: REQ_DONE") == 1; })) << log.All();
    const std::string all = log.All();
    EXPECT_LT(all.find("PloverSyncTask::RequestStage: REQ_SCENE_BANKINFOS"), all.find("PloverSyncTask::RequestStage: REQ_ROUTING_BANKINFOS"));
    EXPECT_EQ(log.Count("PloverSyncTask::RequestStage: REQ_SYSTEM_"), 0u) << all;
    EXPECT_EQ(log.Count("PloverSyncTask::RequestStage: REQ_VERSION"), 0u) << all;
}

TEST_F(PloverLink, HistoryReadsWrapAtTheRingsEndAndStayInsideIt)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    const struct { int type; int32_t offset, items; const char* model; } cases[] = {
        { 5, 300, 100, "history 0 300 100" },
        { 6, 0, 360, "history 1 0 360" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const std::vector<std::string> reads = ModelLines(c.model);
        const size_t before = Received().size();
        log.Clear();
        ASSERT_TRUE(task->RequestRadarHistory(c.type, c.offset, c.items));
        ASSERT_TRUE(PassUntil([&] { return Received().size() >= before + reads.size(); }, 5000, 10));
        const std::vector<std::string> got = Received();
        for (size_t i = 0; i < reads.size(); ++i) {
            const std::string line = reads[i].substr(0, reads[i].find(" |"));
            EXPECT_EQ(log.CountExact(line), 1u) << line << "\n" << log.All();
            unsigned address = 0, count = 0;
            ASSERT_EQ(std::sscanf(reads[i].c_str() + reads[i].find("| ") + 2, "0x%x %u", &address, &count), 2);
            char frame[41];
            std::snprintf(frame, sizeof frame, "00060010000000020000000400%06x%08x", address, count);
            EXPECT_EQ(got[before + i], frame);
        }
    }
    // Positions 301..359 and 0 land in the mirror: the unit keeps position q at word 45 + q.
    ASSERT_TRUE(PassUntil([&] { return Value(0, 1, 2144 + 405) == -1000; }, 5000, 10));
    EXPECT_EQ(Value(0, 1, 2144 + 45 + 301), -1301);
    // A request longer than the ring reads the ring once, not past the module's end.
    const size_t before = Received().size();
    ASSERT_TRUE(task->RequestRadarHistory(5, 0, 800));
    Pass(200, 10);
    const std::vector<std::string> got = Received();
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back(), "000600100000000200000004000022f800000168");
}

// Meter messages carry a module's first 52 words; the simulated unit pushes the butterfly words
// 52..251 of its Kyanite engine (engine 2) as unasked read replies, filed with change counts.
TEST_F(PloverLink, KyaniteButterflyWordsArriveAsReadRepliesWithCounts)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    constexpr int KYANITE_KIND = 4, COBALT_KIND = 3;
    ASSERT_TRUE(WaitFor([&] { return task->GetMeterChangeCount(KYANITE_KIND, 28) > 0; }, 5000));
    ASSERT_TRUE(WaitFor([&] {
        return task->GetMeterChangeCount(KYANITE_KIND, 52) > 0 && task->GetMeterChangeCount(KYANITE_KIND, 152) > 0;
    }, 5000)) << log.All();
    const uint32_t first = task->GetMeterChangeCount(KYANITE_KIND, 52);
    for (int word = 52; word < 252; ++word) {
        SCOPED_TRACE(word);
        EXPECT_GT(task->GetMeterChangeCount(KYANITE_KIND, word), 0u);
        const int32_t v = task->GetMeterValue(KYANITE_KIND, word);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 10000);
    }
    // The next push moves the counts again; the Cobalt engine has no butterfly.
    ASSERT_TRUE(WaitFor([&] { return task->GetMeterChangeCount(KYANITE_KIND, 52) != first; }, 5000));
    EXPECT_EQ(task->GetMeterChangeCount(COBALT_KIND, 52), 0u);
    EXPECT_EQ(log.Count("SetHvMsgParamBlock(): un-handled"), 0u) << log.All();
}

TEST_F(PloverLink, MetersArriveAndAnInvalidModuleIsLogged)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    ASSERT_TRUE(WaitFor([&] { return task->GetMeterChangeCount(2, 1) > 0; }, 5000));
    EXPECT_EQ(task->GetMeterValue(2, 44 + 1), -205);   // router meter 1's hold
    EXPECT_EQ(task->GetMeterValue(2, 43), 1);
    EXPECT_LE(task->GetMeterValue(5, 1), -240);
    EXPECT_EQ(sim.Command("plover-valid 3 0").rfind("OK", 0), 0u);
    ASSERT_TRUE(WaitFor([&] { return log.Count("ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:1 (inmeter:") > 0; }, 5000))
        << log.All();
    ASSERT_TRUE(WaitFor([&] { return task->GetMeterValue(2, 43) == 0; }, 5000));
}

TEST_F(PloverLink, WritesLandAtTheUnitsAddresses)
{
    StartUnit({"--status-version", "2"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    task->ChangeParamValueLocked(3, 9, 320, 77);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 320+1"}, 5000).empty());
    EXPECT_EQ(sim.Command("plover-get 320"), "OK 77");
    // A text longer than its 64 bytes: 63 characters and a zero, over 16 words.
    const std::string text(70, 'x');
    task->SetParamString(0, 1, 611, 626, text.c_str());
    ASSERT_FALSE(sim.WaitForLog({"heron-write 611+16"}, 5000).empty());
    EXPECT_EQ(task->GetParamString(0, 1, 611, 626), std::string(63, 'x'));
    // Program status id 2140 goes to an older unit's 2127.
    task->ChangeParamValueLocked(0, 1, 2140, 5);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 2127+1"}, 5000).empty());
    EXPECT_EQ(CountReceived("000600100000000100000004000021fc00000005"), 1u);
}

}  // namespace

}  // namespace PloverSyncTaskTestLocal
