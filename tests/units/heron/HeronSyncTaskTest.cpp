// The Heron link against the simulated unit (tests/sim/avocet_unit.py --family heron) on
// 127.0.0.2, on the manual clock: the start-up reading per layout, its retries, writes and commands.
#include "units/heron/HeronSyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetMeterStore.h"
#include "device/avocet/AvocetReportSink.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HeronSyncTaskTestLocal {

namespace {

using servicetest::Record;
using servicetest::SIM_ADDRESS;

// Drives a HeronSyncTask through start-up reading, faults, writes, meters, commands and reports,
// and judges it by stored values, log lines and the simulator's own log. Tests on this fixture
// call StartUnit, then PassUntilDone, and only then act on the task. Tests without a unit build
// the task on the stack and take its mutex around stores, fed replies and meter values. ReportSink
// serves both kinds.
class HeronLink : public AvocetUnitLink<HeronSyncTask> {
protected:
    HeronLink() : AvocetUnitLink(DEVICE_HERON, "heron", "Hv_Heron Test") { wakePasses = true; }
};

TEST_F(HeronLink, ReadsTheUnitInEveryLayout)
{
    // IsNewerSoftware has to be false for 40/40 and true for the other two pairs. The engine word
    // is 330 in each row, because callers use one numbering whatever layout the unit speaks.
    const struct { const char* control; const char* status; bool newer; int32_t engineWord; } cases[] = {
        { "40", "40", false, 330 },
        { "38", "36", true, 330 },
        { "40", "39", true, 330 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "/" + c.status);
        StartUnit({"--control-version", c.control, "--status-version", c.status});
        ASSERT_TRUE(PassUntilDone()) << log.All();
        EXPECT_FALSE(task->IsBlocked()) << log.All();
        EXPECT_EQ(task->IsNewerSoftware(), c.newer);
        // Engine 1's word 330 is the unit's 310 in the old layout; the unit fills words with their ids.
        EXPECT_EQ(Value(3, 9, 330), c.engineWord);
        // Word 0 does not follow the fill by id: it holds the control version, so the round with
        // "38" must read 38.
        EXPECT_EQ(Value(0, 1, 0), std::stoi(c.control));
        EXPECT_EQ(Value(0, 1, 2003), 1234567);
        EXPECT_EQ(Value(3, 9, 343), 1);   // engine 1 runs the first algorithm
        const std::string all = log.All();
        // Carries the last hit from stage to stage. Each search starts there, so a stage logged
        // only before its predecessor is not found and the test ends with its name and the whole
        // log.
        size_t at = 0;
        for (int stage = HeronSyncTask::REQ_VERSION; stage <= HeronSyncTask::REQ_STARTMETER; ++stage) {
            at = all.find(std::string("HeronSyncTask::RequestStage: ") + HeronSyncTask::StageName(stage), at);
            ASSERT_NE(at, std::string::npos) << HeronSyncTask::StageName(stage) << "\n" << all;
        }
        EXPECT_EQ(log.Count("ERROR"), 0u) << all;
        // The sixth scene factory bank is missing: the reading goes on with the user banks.
        AvocetPresetDirectory directory;
        task->CopyDirectory(directory);
        const int banks[] = {6, 2, 3, 3};
        for (int type = 0; type < 4; ++type) {
            int n = 0;
            AvocetBankInfo bank;
            // Numbers are tried from 0 until CopyBank refuses one: for type 1, numbers 0 and 1
            // succeed, 2 fails and n is 2.
            while (directory.CopyBank(type, n, bank))
                ++n;
            EXPECT_EQ(n, banks[type]) << "type " << type;
        }
        EXPECT_EQ(sim.CountLog({"heron-fault"}), 0);
        // Ends this round's unit so that StartUnit can begin afresh. GoogleTest calls TearDown
        // once more after the body, so it must bear a second call. The log is emptied too, or old
        // lines would satisfy the next round's stage search.
        TearDown();
        log.Clear();
    }
}

TEST_F(HeronLink, TheVersionWordsDecideConflictAndNewerSoftware)
{
    // The accepted versions are no plain range: beside control 40, status 36 passes as newer
    // software while 37 is a conflict. In the conflict rows the newer flag stays false.
    const struct { const char* control; const char* status; bool conflict; bool newer; } cases[] = {
        { "41", "40", true, false },
        { "40", "37", true, false },
        { "38", "40", false, true },
        { "40", "36", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "/" + c.status);
        StartUnit({"--control-version", c.control, "--status-version", c.status});
        // PassUntilDone is also satisfied by a reading that ended blocked, so the lines below have
        // to tell the two endings apart.
        ASSERT_TRUE(PassUntilDone()) << log.All();
        EXPECT_EQ(task->IsVersionConflict(), c.conflict);
        EXPECT_EQ(task->IsBlocked(), c.conflict);
        EXPECT_EQ(task->IsNewerSoftware(), c.newer);
        EXPECT_EQ(log.CountExact("HeronSyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), c.conflict ? 1u : 0u);
        // A blocked task reads nothing more.
        EXPECT_EQ(log.CountExact("HeronSyncTask::RequestStage: REQ_SYSTEM_CONTROL"), c.conflict ? 0u : 1u);
        TearDown();
        log.Clear();
    }
}

TEST_F(HeronLink, ASilentModuleIsAskedThreeTimesThenTheStageFails)
{
    StartUnit({"--fault", "control:3 mute always"});
    ASSERT_TRUE(PassUntilDone(45000, 1000)) << log.All();
    EXPECT_EQ(task->GetRetrievalError(), HeronSyncTask::REQ_SCENE_EDIT);
    EXPECT_TRUE(task->IsBlocked());
    EXPECT_EQ(log.CountExact("HeronSyncTask::RequestStage: REQ_SCENE_EDIT"), 3u);
    // The silent stage is requested three times, so the line with retry count 2 comes once. The
    // step stays 0 because no reply moved the stage on.
    EXPECT_EQ(log.CountExact("HeronSyncTask::RequestStage: 3 - retrying m_RequestRetry:2  m_RequestStep:0"), 1u);
    EXPECT_EQ(log.CountExact("HeronSyncTask::RequestStage: REQ_DONE - failed retrying on m_RequestStage:3, m_RequestStep:0"), 1u);
}

TEST_F(HeronLink, ADropRestartsTheReadingAndBadRepliesAreDropped)
{
    // One fault breaks the connection during the reading, the other adds 1 to the type in a bank
    // reply. The error line below shows that as type:2 (1): the received type, then the expected
    // one.
    StartUnit({"--fault", "control:4 drop", "--fault", "bank-info:1 type +1"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    EXPECT_GE(log.CountExact("HeronSyncTask::RequestStage: REQ_VERSION = REQ_FIRST"), 2u);
    EXPECT_EQ(log.Count("ERROR: HeronSyncTask::ParseHvMsgCmdPresetBankInfo(): Unexpected BankInfo: type:2 (1) id:0 (0) number:0 (0)"), 1u)
        << log.All();
    EXPECT_EQ(Value(2, 0, 150), 150);
    // Read again with the same board and software: the configuration is the one seen before.
    EXPECT_EQ(task->GetConfigChangeCount(), 1u);
    // The unit comes back with the AES board.
    EXPECT_EQ(sim.Command("heron-put 2012 1").rfind("OK", 0), 0u);
    EXPECT_EQ(sim.Command("heron-fault read drop").rfind("OK", 0), 0u);
    ASSERT_TRUE(task->RequestGaugeRadarHistoryData(5, 0, 1));   // a read meets the fault
    // The clock is manual, so the condition itself makes the passes in which the task reconnects
    // and reads. The count goes from 1 to 2 because word 2012 now differs from the first reading.
    ASSERT_TRUE(WaitFor([&] {
        Pass(100, 100);
        return task->GetConfigChangeCount() == 2u;
    }, 30000)) << log.All();
    EXPECT_EQ(Value(0, 1, 2012), 1);
}

TEST_F(HeronLink, WritesLandAtTheUnitsAddresses)
{
    StartUnit({"--control-version", "38", "--status-version", "36"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    task->ChangeParamValueLocked(3, 9, 320, 77);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 320+1"}, 5000).empty());
    EXPECT_EQ(sim.Command("heron-get 320"), "OK 77");
    // A text longer than its 64 bytes: 63 characters and a zero, over 16 words.
    const std::string text(70, 'x');
    task->SetParamString(0, 1, 611, 626, text.c_str());
    ASSERT_FALSE(sim.WaitForLog({"heron-write 611+16"}, 5000).empty());
    // The last of the 16 words holds characters 60 to 62 and the closing zero. The first character
    // sits in the lowest byte, so three times 0x78 below a zero give 0x00787878.
    EXPECT_EQ(sim.Command("heron-get 626"), "OK " + std::to_string(0x00787878));
    EXPECT_EQ(task->GetParamString(0, 1, 611, 626), std::string(63, 'x'));
    // A range past the 64-byte buffer is refused whole.
    task->SetParamString(0, 1, 630, 646, "abc");
    // The refused range, 630 to 646, is 17 words or 68 bytes. This later write marks the point to
    // wait for: once the unit has logged it, a write of 630 sent earlier would be in the log too,
    // so the count of 0 is not merely taken too soon.
    task->ChangeParamValueLocked(0, 1, 24, 2);
    ASSERT_FALSE(sim.WaitForLog({"heron-write 24+1"}, 5000).empty());
    EXPECT_EQ(sim.CountLog({"heron-write 630"}), 0);
}

TEST_F(HeronLink, MetersArriveByKindAndAnInvalidModuleIsLogged)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    ASSERT_TRUE(WaitFor([&] { return task->GetMeterChangeCount(2, 1) > 0; }, 5000));
    Pass(200, 100);
    // Router meter 1 arrives at -20.5 dB and falls between bursts.
    const int32_t router = task->GetMeterValue(2, 1);
    // Levels are in tenths of a dB, so the arriving -205 is the highest value allowed. The lower
    // bound leaves room for the fall since the last burst.
    EXPECT_LE(router, -205);
    EXPECT_GT(router, -400);
    // Kind 2 keeps its holds 44 places after the levels. The hold has not fallen with its level,
    // so it is compared exactly.
    EXPECT_EQ(task->GetMeterValue(2, 44 + 1), -205);   // its hold
    EXPECT_LE(task->GetMeterValue(5, 1), -240);        // loudness instance 1, meter 1
    EXPECT_EQ(sim.Command("heron-valid 3 0").rfind("OK", 0), 0u);
    ASSERT_TRUE(WaitFor([&] { return log.Count("ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:0 (inmeter:2100)") > 0; }, 5000))
        << log.All();
}

// The unit gone (its simulator ended): the link starts again and again, and what the meters showed
// falls to the floor as it does on a running link when meters stop, each step told to the screen.
TEST_F(HeronLink, LevelsOfAUnitThatIsGoneFallOnScreen)
{
    StartUnit({"--moving-levels"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    // Level and hold must both stand above the floor first, or the later fall could not be told
    // from meters that never moved.
    ASSERT_TRUE(WaitFor([&] {
        Pass(50, 50);
        return task->GetMeterValue(2, 1) > AvocetMeterStore::FLOOR && task->GetMeterValue(2, 44 + 1) > AvocetMeterStore::FLOOR;
    }, 5000));
    sim.Stop();
    ASSERT_TRUE(PassUntil([&] { return task->GetComState() != AvocetSyncTask::COMSTATE_RUNNING; }, 20000));
    // Taken after the link has left the running state, so the refreshes counted from here belong
    // to the fall without a unit.
    const int refreshes = host.refreshes;
    EXPECT_TRUE(PassUntil([&] {
        return task->GetMeterValue(2, 1) < AvocetMeterStore::FLOOR && task->GetMeterValue(2, 44 + 1) < AvocetMeterStore::FLOOR;
    }, 30000)) << "level " << task->GetMeterValue(2, 1) << ", hold " << task->GetMeterValue(2, 44 + 1);
    EXPECT_GT(host.refreshes, refreshes);
    EXPECT_NE(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
}

TEST_F(HeronLink, PresetAndBankCommandsAsTheUnitReceivesThem)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    // Columns a to d are type, bank kind, preset and command for UIPresetCommand, and bank number,
    // type, preset and command for UIBankCommand. Types 1, 2, 4, 5 and 6 reach the unit as 0, 1,
    // 2, 3 and 3, so engines 3 and 4 share one. For presets, commands 0 to 3 become 19 to 22. Bank
    // 32 arrives as id 1, number 0.
    const struct { const char* name; bool bank; int a, b, c, d; const char* text; const char* seen; } cases[] = {
        { "recall a processing preset of engine 2 (the second half)", false, 4, 0, 105, 0, nullptr, "preset-command 19 2 0 0 5 1" },
        { "store a scene", false, 1, 1, 7, 1, nullptr, "preset-command 20 0 1 0 7 0" },
        { "delete on engine 3", false, 5, 1, 3, 2, nullptr, "preset-command 21 3 1 0 3" },
        { "name a routing preset", true, 32, 2, 4, 3, "Evening", "preset-command 22 1 1 0 4" },
        { "a bank command of engine 4", true, 32, 6, 0, 6, nullptr, "bank-command type=3 id=1 number=0 cmd=2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bank)
            task->UIBankCommand(c.a, c.b, c.c, c.d, c.text);
        else
            task->UIPresetCommand(c.a, c.b, c.c, c.d);
        EXPECT_FALSE(sim.WaitForLog({c.seen}, 5000).empty()) << c.seen;
    }
}

TEST_F(HeronLink, HistoryReadsGoOutFromThePassAndAreCountedNotMarked)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    std::vector<ParamAddress> changes;
    // Empties the list left by the start-up reading, so the one taken at the end holds only later
    // changes.
    task->TakeParamChanges(changes);
    const uint32_t before = task->GetMeterChangeCount(5, 46 + 355);
    // Offsets 350..359, then 0..9: two reads, the second a pass later. Offset k is the history's
    // word 46 + k, which holds radar position k + 1 (position 0 at offset 359).
    ASSERT_TRUE(task->RequestGaugeRadarHistoryData(5, 350, 20));
    // Offset 5 lies in the second read, so the first read's words can be checked after this wait.
    // Values follow the radar position: offset 5 is position 6, hence -1006, and offset 359 is
    // position 0, hence -1000.
    ASSERT_TRUE(WaitFor([&] {
        Pass(100, 100);
        return Value(0, 1, 2190 + 5) == -1006;
    }, 10000)) << log.All();
    EXPECT_EQ(Value(0, 1, 2190 + 355), -1356);
    EXPECT_EQ(Value(0, 1, 2190 + 359), -1000);
    // 350 + 20 passes the end at 360, so 10 items are read from 350 and the remaining 10 from 0.
    EXPECT_EQ(log.CountExact("RequestGaugeRadarHistoryData offset:350, items:10"), 1u);
    EXPECT_EQ(log.CountExact("RequestGaugeRadarHistoryData (split) offset:0, items:10"), 1u);
    EXPECT_GT(task->GetMeterChangeCount(5, 46 + 355), before);
    task->TakeParamChanges(changes);
    for (const ParamAddress& a : changes)
        EXPECT_FALSE(a.id >= 2190 && a.id <= 2549) << a.id;
}

TEST_F(HeronLink, CommandsGoToTheUserBankOnly)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    task->UIBankCommand(31, 3, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: HeronSyncTask::UIBankCommand(): Unexpected bankNo:31"), 1u);
    // Checked before the accepted command below, which does log such a line.
    EXPECT_EQ(log.Count("SendPresetCmdBankCmd"), 0u);
    task->UIBankCommand(32, 3, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("SendPresetCmdBankCmd - type:2 id:1 number:0 cmd:1"), 1u);
}

}  // namespace

namespace {

// The store's marks without a unit: the task is not started, the test holds its mutex.
TEST(HeronStore, StoresMarkTheGroupTheyName)
{
    synctest::FakeHost host;
    DeviceBaseBall ball{DEVICE_HERON, 0, "Hv_Heron Test"};
    HeronSyncTask task(&ball);
    struct Store { uint8_t type, group; int32_t id, value; };
    // The marked list is compared exactly, order included. Group 9 holds the engine's general
    // words, so 320 stored through group 1 is marked as {3, 9, 320}. Word 343 is marked in both
    // groups though its value stays 1, and a scene word is marked though unchanged, while a system
    // word stored with its old value is not. The last three rows are stores that mark nothing.
    const struct { const char* name; std::vector<Store> before; Store store; std::vector<ParamAddress> marked; } cases[] = {
        { "an engine-general word of engine 1", {}, {3, 1, 320, 7}, {{3, 9, 320}} },
        { "an algorithm word of engine 1", {}, {3, 1, 400, 7}, {{3, 1, 400}} },
        { "engine 1's algorithm, unchanged, in its group and the general one", {{3, 1, 343, 1}}, {3, 1, 343, 1},
          {{3, 1, 343}, {3, 9, 343}} },
        { "a system word already there", {{0, 1, 26, 2}}, {0, 1, 26, 2}, {} },
        { "a scene word, always", {{1, 0, 80, 4}}, {1, 0, 80, 4}, {{1, 0, 80}} },
        { "engine 3 refuses group 1", {}, {5, 1, 200, 3}, {} },
        { "an id outside the engine", {}, {3, 1, 200, 3}, {} },
        { "a router meter word is no parameter", {}, {0, 1, 2101, 3}, {} },
    };
    std::vector<ParamAddress> changes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mutex::Key key(task.GetMutex());
        for (const Store& s : c.before)
            task.SetParamValue(s.type, s.group, s.id, s.value);
        // Takes away the marks of the before words. The call must replace the vector's content,
        // since the same vector is compared after each row, sometimes with an empty list.
        task.TakeParamChanges(changes);
        task.SetParamValue(c.store.type, c.store.group, c.store.id, c.store.value);
        task.TakeParamChanges(changes);
        EXPECT_EQ(changes, c.marked);
    }
    // One word per id: every group of the engine reads it.
    Mutex::Key key(task.GetMutex());
    // Reads what earlier rows left in the one shared task: 400 from the second row, 320 from the
    // first. Changing those rows changes these answers.
    EXPECT_EQ(task.GetParamValue(3, 9, 400), 7);
    EXPECT_EQ(task.GetParamValue(3, 3, 320), 7);
}

// Keeps what the task hands over, for the test thread to read once it arrived.
class ReportSink : public AvocetReportSink {
public:
    // May run while the test polls Count(), hence the lock. A span does not own its bytes, so they
    // are copied into a vector that outlasts the call.
    void SetProgramReport(int engine, uint16_t value, std::span<const uint8_t, PROGRAM_REPORT_BYTES> report) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        programs.push_back({engine, value, std::vector<uint8_t>(report.begin(), report.end())});
    }
    void SetShortTermOverRecord(int engine, uint16_t value, std::span<const uint8_t, SHORT_TERM_OVER_BYTES> record) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        records.push_back({engine, value, std::vector<uint8_t>(record.begin(), record.end())});
    }
    struct Report {
        int engine;
        uint16_t value;
        std::vector<uint8_t> bytes;
    };
    // Adds both lists, so 2 could also mean two of one kind; the link test therefore checks each
    // list's size afterwards.
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return programs.size() + records.size();
    }
    std::mutex mutex;
    std::vector<Report> programs;
    std::vector<Report> records;
};

// Takes the lowest bytes of each word, lowest first, then fills with zeros up to size: {1008, 2}
// gives F0 03, as 1008 is 0x3F0. A field may be at most 4 bytes wide, since shifting a 32-bit word
// by 32 is undefined, and size must cover the fields because resize also cuts.
std::vector<uint8_t> Bytes(std::initializer_list<std::pair<uint32_t, size_t>> fields, size_t size)
{
    std::vector<uint8_t> out;
    for (const auto& [word, bytes] : fields)
        for (size_t b = 0; b < bytes; ++b)
            out.push_back(static_cast<uint8_t>(word >> (8 * b)));
    out.resize(size, 0);
    return out;
}

TEST_F(HeronLink, ProgramReportsAndShortTermOverRecordsReachTheSink)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    ReportSink sink;
    task->SetReportSink(&sink);
    ASSERT_TRUE(task->SendCmdS(2, 0x12345));
    ASSERT_TRUE(task->SendCmdT(1, 7));
    ASSERT_TRUE(WaitFor([&] {
        Pass(100, 100);
        return sink.Count() == 2;
    }, 10000)) << log.All();
    // Takes the sink off the task before its lists are read without the lock and before it goes
    // out of scope.
    task->SetReportSink(nullptr);
    ASSERT_EQ(sink.programs.size(), 1u);
    EXPECT_EQ(sink.programs[0].engine, 2);
    EXPECT_EQ(sink.programs[0].value, 0x2345);   // the unit echoes the request's 16 bits
    std::vector<uint8_t> report;
    for (uint32_t i = 0; i < 72; ++i)
        for (const uint8_t b : Bytes({{2000 + i, 4}}, 4))
            report.push_back(b);
    EXPECT_EQ(sink.programs[0].bytes, report);
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].engine, 1);
    EXPECT_EQ(sink.records[0].value, 7);
    // The fields take 4 + 4 + 2 + 2 + 2 = 14 bytes and two zeros fill the record to 16. Words 1007
    // and 1008 come before 1005 and 1006.
    EXPECT_EQ(sink.records[0].bytes, Bytes({{1004, 4}, {1007, 4}, {1008, 2}, {1005, 2}, {1006, 2}}, 16));
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.All();
}

// A task fed replies straight into its dispatch, without a unit.
class FedTask : public HeronSyncTask {
public:
    using HeronSyncTask::HeronSyncTask;
    void Feed(std::vector<uint32_t> words)
    {
        Mutex::Key key(GetMutex());
        ParseHvMsgCmd(words);
    }
};

TEST(HeronReports, ShortOrMislabelledRepliesAreDropped)
{
    SysLogCapture log;
    DeviceBaseBall ball{DEVICE_HERON, 0, "Hv_Heron Test"};
    FedTask task(&ball);
    ReportSink sink;
    task.SetReportSink(&sink);
    // The length word is given apart from the real length, so a row can make them disagree. At
    // least 2 words are needed, which the shortest row just has.
    auto reply = [](uint32_t command, size_t words, uint32_t lengthWord) {
        std::vector<uint32_t> w(words, 5);
        w[0] = command;
        w[1] = lengthWord;
        return w;
    };
    // A reply is handed over only at full length and with a length word that agrees: 76 words for
    // a report, 72 of them its content, and 9 for a record. Length words of 400 or 4 are refused
    // although the size is right.
    const struct { const char* name; std::vector<uint32_t> words; size_t handed; } cases[] = {
        { "a whole report", reply(30, 76, 76), 1 },
        { "a report a word short", reply(30, 75, 75), 0 },
        { "a report whose length word claims more", reply(30, 76, 400), 0 },
        { "a report of two words", reply(30, 2, 2), 0 },
        { "a whole record", reply(31, 9, 9), 1 },
        { "a record a word short", reply(31, 8, 8), 0 },
        { "a record whose length word claims less", reply(31, 9, 4), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink keeps collecting over the rows, so each row is judged by the difference.
        const size_t before = sink.Count();
        log.Clear();
        task.Feed(c.words);
        EXPECT_EQ(sink.Count() - before, c.handed);
        EXPECT_EQ(log.Count("ERROR"), c.handed == 0 ? 1u : 0u) << log.All();
    }
}

TEST_F(HeronLink, ANewAddressMovesTheServicesForTheNextConnection)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_EQ(ball.GetHvMsgControlAddress(), SIM_ADDRESS);
    const uint32_t moved = 0x7F000009;   // 127.0.0.9
    task->SetNewIpAddr(moved);
    EXPECT_EQ(ball.GetHvMsgControlAddress(), moved);
    // A service made after the move must already carry the new address. The test owns the returned
    // object, hence the unique_ptr.
    const std::unique_ptr<HvcomHvMsgMeter> meterCopy(ball.NewHvMsgMeterService());
    ASSERT_NE(meterCopy, nullptr);
    EXPECT_EQ(meterCopy->getAddress(), moved);
    char text[32] = {};
    ASSERT_TRUE(task->GetIpAddressText(text, sizeof text));
    EXPECT_STREQ(text, "127.0.0.9");
    const std::string control = std::to_string(sim.Port(1, "hvmsg"));
    EXPECT_EQ(log.CountExact("SetNewIpAddr: cur 127.0.0.2:" + control + " - serviceType:" + std::to_string(SERVICE_HVMSG)), 1u)
        << log.All();
    EXPECT_EQ(log.CountExact("SetNewIpAddr: new 127.0.0.9:" + control + " - serviceType:" + std::to_string(SERVICE_HVMSG)), 1u);
    // Two services move in all: the control service matched above and one more.
    EXPECT_EQ(log.Count("SetNewIpAddr: new 127.0.0.9:"), 2u);
}

}  // namespace

namespace {

// Lets a test choose the levels the device ball reports. They must be set before the meter value
// that makes the task ask for them.
class LevelBall : public DeviceBaseBall {
public:
    LevelBall() : DeviceBaseBall(DEVICE_HERON, 0, "Hv_Heron Test") {}
    int32_t GetErrorLevel() override { return error; }
    int32_t GetWarningLevel() override { return warning; }
    int32_t error = 0;
    int32_t warning = 0;
};

class MeterTask : public HeronSyncTask {
public:
    using HeronSyncTask::HeronSyncTask;
    void Meter(int kind, int index, int32_t value)
    {
        Mutex::Key key(GetMutex());
        SetMeterValue(kind, index, value);
    }
    // Sets the time from which holds are counted without running a pass: a peak stored at 1000 is
    // held until 1200.
    void At(uint32_t passTime)
    {
        Mutex::Key key(GetMutex());
        m_passTime = passTime;
    }
};

TEST(HeronPeaks, HoldTimesAreThoseOfTheLastRise)
{
    LevelBall ball;
    MeterTask task(&ball);
    // A rise sets the hold to the pass time plus 200, and the steps build on each other. 300 at
    // 1000 gives 1200; 100 and an equal 300 leave it; 301 at 3000 gives 3200. Channel 7 gets its
    // own 4200 for a first 50, but kinds 12 and 13 move only when its 700 beats 301. Index 32 is
    // outside, so its 900 changes nothing.
    const struct {
        const char* name;
        uint32_t at;
        int index;
        int32_t value;
        uint32_t peakHold, errorHold, maximumHold;   // of peak `index`, kinds 12 and 13, after the step
    } steps[] = {
        { "a first peak", 1000, 2, 300, 1200, 1200, 1200 },
        { "a lower one keeps its time", 2000, 2, 100, 1200, 1200, 1200 },
        { "an equal one too", 2500, 2, 300, 1200, 1200, 1200 },
        { "a rise moves it", 3000, 2, 301, 3200, 3200, 3200 },
        { "another channel below the maximum", 4000, 7, 50, 4200, 3200, 3200 },
        { "another channel above it", 5000, 7, 700, 5200, 5200, 5200 },
        { "past the last peak", 6000, 32, 900, 0, 5200, 5200 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        task.At(s.at);
        task.Meter(8, s.index, s.value);
        EXPECT_EQ(task.GetMeterHoldTime(8, s.index), s.peakHold);
        EXPECT_EQ(task.GetMeterHoldTime(12, 0), s.errorHold);
        EXPECT_EQ(task.GetMeterHoldTime(13, 0), s.maximumHold);
    }
    EXPECT_EQ(task.GetMeterHoldTime(8, 2), 3200u);   // the later channel left it alone
    EXPECT_EQ(task.GetMeterHoldTime(2, 1), 0u);
    EXPECT_EQ(task.GetMeterHoldTime(8, -1), 0u);
}

TEST(HeronPeaks, PeaksRiseOnlyAndRaiseTheMaximaLevelsFollowTheBall)
{
    LevelBall ball;
    MeterTask task(&ball);
    struct Step {
        const char* name;
        int kind, index;
        int32_t value;
        int32_t warning, error;                 // the ball's levels at the step
        int readKind, readIndex;
        int32_t expect;
        bool counted;                           // the read word's count moved
    };
    // The steps build on each other. Word 12 already holds 500 from the first step, so the second
    // does not count. 0x10064 keeps its low 16 bits, 0x0064 or 100. A status word makes the task
    // take up the ball's levels: 100 reads as 2000, and 0 clears both words in the same step, so
    // the last row finds the error word already at 0 and no count moved.
    const Step steps[] = {
        { "a first peak", 8, 3, 500, 0, 0, 8, 3, 500, true },
        { "it raises the error word", 8, 3, 500, 0, 0, 12, 0, 500, false },
        { "and the maximum", 8, 4, 400, 0, 0, 13, 0, 500, false },
        { "a lower value keeps the peak", 8, 3, 200, 0, 0, 8, 3, 500, false },
        { "16 bits only", 8, 5, 0x10064, 0, 0, 8, 5, 100, true },
        { "a peak past the counted ones", 8, 20, 900, 0, 0, 8, 20, 900, false },
        { "and past the last", 8, 32, 9999, 0, 0, 8, 32, 0, false },
        { "a unit status word reads the warning", 0, 4, 0, 100, 0, 11, 0, 2000, true },
        { "and the error", 0, 4, 0, 100, 100, 12, 0, 2000, true },
        { "both clear again", 0, 4, 0, 0, 0, 11, 0, 0, true },
        { "the error too", 0, 4, 0, 0, 0, 12, 0, 0, false },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ball.warning = s.warning;
        ball.error = s.error;
        const uint32_t before = task.GetMeterChangeCount(s.readKind, s.readIndex);
        task.Meter(s.kind, s.index, s.value);
        EXPECT_EQ(task.GetMeterValue(s.readKind, s.readIndex), s.expect);
        EXPECT_EQ(task.GetMeterChangeCount(s.readKind, s.readIndex) != before, s.counted);
    }
    // The reset drops the peaks and the maxima, not the level words.
    ball.error = 100;
    // The status word brings the new error level into word 12 as 2000, which the reset must then
    // leave alone.
    task.Meter(0, 4, 0);
    const uint32_t before = task.GetMeterChangeCount(8, 3);
    task.ResetMeterHolds();
    EXPECT_EQ(task.GetMeterValue(8, 3), 0);
    EXPECT_EQ(task.GetMeterValue(8, 20), 0);
    EXPECT_EQ(task.GetMeterValue(13, 0), 0);
    EXPECT_EQ(task.GetMeterValue(12, 0), 2000);
    // Going from 500 to 0 counts as one change.
    EXPECT_EQ(task.GetMeterChangeCount(8, 3), before + 1);
}

}  // namespace

}  // namespace HeronSyncTaskTestLocal
