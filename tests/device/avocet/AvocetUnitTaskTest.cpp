// The network units' link and the controller's faders: a value the unit reports moves the faders
// that show it, and a change the GPI lock refuses puts every fader of the parameter back, the one
// the operator moved included, in each of the five families. Last, the same refusal with the
// controller's fader board (tests/sim/fader_board.py) behind the fader-board task. Then the rules
// every family's task shares, each family against its own simulated unit (tests/sim/avocet_unit.py
// --family F) on the manual clock: a preset transfer that stalls, the steps of a preset-header
// stage, and a bank the unit reports as not there after the reading.
#include "device/avocet/AvocetUnitTask.h"

#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/NetPorts.h"
#include "comm/port/PortPathSource.h"
#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "shell/FaderTask.h"
#include "tests/comm/SimProcess.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/AvocetUnitProbe.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "units/heron/HeronSyncTask.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/osprey/OspreySyncTask.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetUnitTaskTestLocal {

namespace {

using avocetmodel::Reply;
using avocetmodel::UnitProbe;

constexpr uint32_t CONTROL_BASE = 0x1000;

// Every parameter runs 0..100 here, so that a value's fader position is value * 224 / 100.
class ScaleBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
    bool GetParamScale(uint8_t, uint8_t, int32_t, SyncParamScale& scale) override
    {
        scale = SyncParamScale{0, 100, -1};
        return true;
    }
    int32_t ParamValueToIndex(uint8_t, uint8_t, int32_t, int32_t value) override { return value; }
    int32_t ParamIndexToValue(uint8_t, uint8_t, int32_t, int32_t index) override { return index; }
};

int Position(int32_t value) { return static_cast<int>(value * 224 / 100); }

template <class Task>
void Assign(UnitProbe<Task>& task, int fader, const ParamAddress& address)
{
    FaderAssignment assign;
    assign.address = address;
    task.SetFaderAssign(fader, assign);
    task.ApplyFaderAssigns();
}

// The positions the frames since `from` left the faders at; -1 for a fader none of them moved.
std::vector<int> MovedTo(const synctest::FakeHost& host, size_t from)
{
    std::vector<int> at(6, -1);
    for (size_t k = from; k < host.moves.size(); ++k)
        for (int i = 0; i < 6; ++i)
            if (host.moves[k].mask & (1u << i))
                at[static_cast<size_t>(i)] = host.moves[k].position[i];
    return at;
}

struct Family {
    const char* name;
    int deviceType;
    int32_t remoteLock;
    int32_t doneStage;
    ParamAddress locked;   // a parameter of a preset type the GPI lock holds
    uint32_t replyAddress; // a read reply's address ...
    ParamAddress replied;  // ... and the parameter its first value lands on
    void (*gpi)(const Family&);
    void (*reply)(const Family&);
};

template <class Task>
void GpiRefusalPutsEveryFaderBack(const Family& f)
{
    synctest::FakeHost host;
    ScaleBall ball(f.deviceType, 0, "Hv_Unit Test");
    UnitProbe<Task> task(&ball);
    task.At(f.doneStage);
    task.Set(f.locked.type, f.locked.group, f.locked.id, 25);
    ASSERT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 25);
    task.Set(0, 1, f.remoteLock, 1);
    Assign(task, 0, f.locked);
    Assign(task, 3, f.locked);
    const size_t before = host.moves.size();

    synctest::ReportFader(task, host, 0, 200);
    EXPECT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 25);
    const std::vector<int> at = MovedTo(host, before);
    EXPECT_EQ(at[0], Position(25));   // the fader the operator moved goes back too
    EXPECT_EQ(at[3], Position(25));
    EXPECT_EQ(at[1], -1);

    // Unlocked, the operator's move is taken and only the other fader follows it.
    task.Set(0, 1, f.remoteLock, 0);
    const size_t unlocked = host.moves.size();
    synctest::ReportFader(task, host, 0, 224);
    EXPECT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 100);
    const std::vector<int> after = MovedTo(host, unlocked);
    EXPECT_EQ(after[0], -1);
    EXPECT_EQ(after[3], 224);
}

template <class Task>
void ReadReplyMovesItsFaders(const Family& f)
{
    synctest::FakeHost host;
    ScaleBall ball(f.deviceType, 0, "Hv_Unit Test");
    UnitProbe<Task> task(&ball);
    task.At(f.doneStage);
    Assign(task, 1, f.replied);
    const size_t before = host.moves.size();
    // A recall on the unit: the next read brings the recalled value.
    task.Feed(Reply(2, f.replyAddress, {40, 41, 42}));
    ASSERT_EQ(task.GetParamValueLocked(f.replied.type, f.replied.group, f.replied.id), 40);
    {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
    }
    EXPECT_EQ(MovedTo(host, before)[1], Position(40));
}

template <class Task>
Family Of(const char* name, int deviceType, int32_t lock, int32_t done, ParamAddress locked, int32_t replyId,
                    ParamAddress replied)
{
    return Family{name, deviceType, lock, done, locked, CONTROL_BASE + 4 * static_cast<uint32_t>(replyId), replied,
                  &GpiRefusalPutsEveryFaderBack<Task>, &ReadReplyMovesItsFaders<Task>};
}

const Family FAMILIES[] = {
    Of<HeronSyncTask>("Heron", DEVICE_HERON, HeronSyncTask::REMOTE_LOCK, HeronSyncTask::REQ_DONE, {1, 0, 80}, 700, {0, 1, 700}),
    Of<PloverSyncTask>("Plover", DEVICE_PLOVER, PloverSyncTask::REMOTE_LOCK, PloverSyncTask::REQ_DONE, {1, 0, 80}, 700,
                       {0, 1, 700}),
    Of<IbisSyncTask>("Ibis", DEVICE_IBIS, IbisSyncTask::REMOTE_LOCK, IbisSyncTask::REQ_DONE, {1, 0, 60}, 700, {0, 1, 700}),
    Of<KestrelSyncTask>("Kestrel", DEVICE_KESTREL, KestrelSyncTask::REMOTE_LOCK, KestrelSyncTask::REQ_DONE, {1, 0, 60}, 60,
                        {1, 0, 60}),
    Of<OspreySyncTask>("Osprey", DEVICE_OSPREY, OspreySyncTask::REMOTE_LOCK, OspreySyncTask::REQ_DONE, {1, 0, 60}, 58,
                       {1, 0, 58}),
};

}  // namespace

TEST(AvocetUnitTask, TheGpiLockPutsBackTheFaderTheOperatorMoved)
{
    SysLogCapture log;
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(f.name);
        f.gpi(f);
    }
}

TEST(AvocetUnitTask, AValueTheUnitReportsMovesTheFadersShowingIt)
{
    SysLogCapture log;
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(f.name);
        f.reply(f);
    }
}

namespace {

// The root's fader path on the controller: moves go to the fader-board task and its reports come
// back from it (the device is the one shown).
class BoardHost : public synctest::FakeHost {
public:
    explicit BoardHost(FaderTask& board) : m_board(board) {}
    void MoveFaders(const SyncOwner*, const FaderFrame& frame) override { m_board.SetFaderPositions(frame); }
    bool ReadFaders(const SyncOwner*, FaderState& state) override { return m_board.GetFaderState(state); }

private:
    FaderTask& m_board;
};

}  // namespace

// The operator pulls fader 1 of the controller while the Osprey's GPI holds its scene: the board
// reports the new place, the change is refused, and the board is told to put the fader back.
TEST(AvocetUnitTask, TheFaderBoardsFaderGoesBackWhenTheGpiLockRefusesItsMove)
{
    WatchedClock clock;
    SysLogCapture log;
    testpaths::TempDir dir;
    PortPathSource paths;
    paths.SetComPortPath(1, dir.File("com1"));
    SimProcess board("fader_board.py", {"--pty-link", dir.File("com1"), "--control", dir.File("fb.ctl")});
    ASSERT_TRUE(board.IsReady());
    const auto boardPosition = [&](int fader) {
        const std::string s = SimProcess::Control(dir.File("fb.ctl"), "state");
        const size_t at = s.find("\"positions\":[");
        if (at == std::string::npos)
            return -2;
        const char* p = s.c_str() + at + 13;
        for (int i = 0; i < fader; ++i)
            p = std::strchr(p, ',') + 1;
        return std::atoi(p);
    };
    FaderTask faders(1, paths);
    ASSERT_TRUE(faders.Start());
    // Moves the clock on while the fader-board task and the board work, until `done`.
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                if (done())
                    return true;
                clock.Advance(20);
                return false;
            },
            10000, 2);
    };
    ASSERT_TRUE(pumpUntil([&] {
        int percent = 0;
        return faders.GetUploadState(percent) == FaderTask::FADER_BOARD_RUNNING;
    }));

    BoardHost host(faders);
    ScaleBall ball(DEVICE_OSPREY, 0, "Hv_Osprey Test");
    UnitProbe<OspreySyncTask> task(&ball);
    task.At(OspreySyncTask::REQ_DONE);
    const ParamAddress scene{1, 0, 60};
    task.Set(scene.type, scene.group, scene.id, 25);
    task.Set(0, 1, OspreySyncTask::REMOTE_LOCK, 1);
    Assign(task, 0, scene);
    ASSERT_TRUE(pumpUntil([&] { return boardPosition(0) == Position(25); }));
    clock.Advance(1000);   // past the time the board's reports of a commanded fader are ignored

    SimProcess::Control(dir.File("fb.ctl"), "position 1 200");
    ASSERT_EQ(boardPosition(0), 200);
    // The task's passes take the report and answer it; the board then holds the fader where the
    // scene's value is.
    EXPECT_TRUE(pumpUntil([&] {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
        return boardPosition(0) == Position(25);
    }));
    EXPECT_EQ(task.GetParamValueLocked(scene.type, scene.group, scene.id), 25);
}

namespace {

const char* const FTP_USER = "service";
const char* const FTP_PASSWORD = "Unit-Pass!";
// Every family's unit keeps its user scene bank in this file.
const char* const SCENE_BANK_FILE = "Usr_Sce_0.xml";

// Each family's device type, its simulator's family name, and whether its passes are woken.
struct UnitFamilyOf {
    int type;
    const char* name;
    bool wakes;
};
template <class Task>
constexpr UnitFamilyOf UnitFamily = {};
template <>
constexpr UnitFamilyOf UnitFamily<HeronSyncTask> = {DEVICE_HERON, "heron", true};
template <>
constexpr UnitFamilyOf UnitFamily<PloverSyncTask> = {DEVICE_PLOVER, "plover", true};
template <>
constexpr UnitFamilyOf UnitFamily<IbisSyncTask> = {DEVICE_IBIS, "ibis", false};
template <>
constexpr UnitFamilyOf UnitFamily<KestrelSyncTask> = {DEVICE_KESTREL, "kestrel", false};
template <>
constexpr UnitFamilyOf UnitFamily<OspreySyncTask> = {DEVICE_OSPREY, "osprey", false};

template <class Task>
class UnitTaskLink : public AvocetUnitLink<Task> {
protected:
    using Base = AvocetUnitLink<Task>;
    UnitTaskLink() : Base(UnitFamily<Task>.type, UnitFamily<Task>.name, "Hv_Unit Test"), login(settings.Path().string())
    {
        this->wakePasses = UnitFamily<Task>.wakes;
        login.SetUserName(FTP_USER);
        login.SetPassword(FtpSession::OS_TYPE_2, FTP_PASSWORD);
        FtpCredentials::Install(&login);
    }
    ~UnitTaskLink() override
    {
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
    }
    void StartWithFtp()
    {
        this->StartUnit({"--ftp-port", "0", "--ftp-root", unitRoot.Path().string(), "--ftp-user", FTP_USER,
                         "--ftp-password", FTP_PASSWORD});
        NetPorts::SetFileTransfer(this->sim.Port(1, "ftp"));
    }
    // The lines the simulated unit logged that hold `text`.
    int SimLines(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : this->sim.LogLines())
            n += line.find(text) != std::string::npos;
        return n;
    }
    int LogLines(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : this->log.Lines())
            n += line.find(text) != std::string::npos;
        return n;
    }

    testpaths::TempDir settings;
    testpaths::TempDir unitRoot;
    testpaths::TempDir local;
    FtpCredentialsFile login;
};

}  // namespace

using Families = ::testing::Types<HeronSyncTask, PloverSyncTask, IbisSyncTask, KestrelSyncTask, OspreySyncTask>;
TYPED_TEST_SUITE(UnitTaskLink, Families);

// A bank file's fetch and store that stop in the middle end 10 s after their last progress with
// "Preset transmission timed out", not at the file client's own stall limit; the fetched file is not
// left behind, and the link comes back.
TYPED_TEST(UnitTaskLink, AStalledPresetTransferEndsAfterTenSecondsWithoutProgress)
{
    this->StartWithFtp();
    ASSERT_TRUE(this->PassUntilDone()) << this->log.All();
    AvocetSyncTask& task = *this->task;
    ASSERT_TRUE(this->clock.AdvanceWhile([&] { return task.EnterUploadMode(); }));
    std::ofstream(this->unitRoot.Path() / SCENE_BANK_FILE, std::ios::binary) << std::string(6000, 'b');
    std::ofstream(this->local.File("scene.in"), std::ios::binary) << std::string(6000, 'c');
    const std::string fetched = this->local.File("scene.xml");
    const struct {
        const char* name;
        const char* stall;
        const char* seen;
        bool download;
    } cases[] = {
        {"a fetch", "preset-stall once get", "ftp stall RETR", true},
        {"a store", "preset-stall once put", "ftp stall STOR", false},
    };
    uint32_t finished = task.GetFinishedTransferCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(this->sim.Command(c.stall).substr(0, 2), "OK");
        std::string message;
        if (c.download)
            ASSERT_TRUE(task.StartDownload(0, "127.0.0.2", SCENE_BANK_FILE, fetched.c_str(), message, true));
        else
            ASSERT_TRUE(task.StartUpload(0, "127.0.0.2", SCENE_BANK_FILE, this->local.File("scene.in").c_str(), nullptr,
                                         message, true));
        ASSERT_NE(this->sim.WaitForLog({c.seen}, 10000), "");
        // The file client has seen the last bytes that moved before the clock goes on: its watch,
        // which reads the clock, has run a few times since the unit stopped.
        const pid_t tid = static_cast<pid_t>(task.GetThreadId());
        const long reads = this->clock.ReadsBy(tid);
        EXPECT_TRUE(WaitFor([&] { return this->clock.ReadsBy(tid) >= reads + 3; }, 10000));
        // Whole steps: the file client looks at the time about once a second while it waits for
        // the unit's reply to a store whose bytes all went out.
        this->Pass(9500, 9500);
        EXPECT_EQ(task.GetFinishedTransferCount(), finished) << "still under way 9.5 s after its last progress";
        this->Pass(1000, 1000);
        EXPECT_TRUE(WaitFor([&] { return task.GetFinishedTransferCount() == finished + 1; }, 15000));
        ++finished;
        EXPECT_EQ(task.GetTransferStatus(), AvocetSyncTask::TRANSFER_FAILED);
        EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Preset transmission timed out");
        EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
        EXPECT_FALSE(std::filesystem::exists(fetched));
        EXPECT_FALSE(std::filesystem::exists(fetched + ".part"));
    }
    EXPECT_TRUE(task.AcknowledgeUpload());
    EXPECT_TRUE(this->PassUntil([&] { return task.GetComState() == AvocetSyncTask::COMSTATE_RUNNING; }));
}

// A preset transfer started while the link runs (the unit's files move only in the upload mode)
// ends 10 s after its start with the same text.
TYPED_TEST(UnitTaskLink, APresetTransferNeverTakenUpEndsAfterTenSeconds)
{
    this->StartWithFtp();
    ASSERT_TRUE(this->PassUntilDone()) << this->log.All();
    AvocetSyncTask& task = *this->task;
    std::string message;
    const std::string fetched = this->local.File("scene.xml");
    ASSERT_TRUE(task.StartDownload(0, "127.0.0.2", SCENE_BANK_FILE, fetched.c_str(), message, true));
    this->Pass(9500, 250);
    EXPECT_EQ(task.GetFinishedTransferCount(), 0u);
    EXPECT_TRUE(this->PassUntil([&] { return task.GetFinishedTransferCount() == 1; }, 2000));
    EXPECT_EQ(task.GetTransferStatus(), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Preset transmission timed out");
    EXPECT_FALSE(task.IsTransferring());
    EXPECT_FALSE(std::filesystem::exists(fetched));
}

// Every step of a preset-header stage goes out as a stage issue: logged, counted and timed. Headers
// that take over 10 s in all bring no retry of the step that follows them.
TYPED_TEST(UnitTaskLink, AHeaderStagesLaterStepIsIssuedAsAStage)
{
    this->StartUnit();
    ASSERT_EQ(this->sim.Command("reply hvmsg 18 delay=5000").substr(0, 2), "OK");
    // The first step of a header stage whose factory bank holds presets.
    std::string type;
    ASSERT_TRUE(this->PassUntil([&] {
        for (const std::string& line : this->sim.LogLines()) {
            std::istringstream in(line.substr(line.find("preset-header") == std::string::npos ? line.size()
                                                                                            : line.find("preset-header")));
            std::string word, t, id, bank;
            if (in >> word >> t >> id >> bank && id == "0" && bank == "0") {
                type = t;
                return true;
            }
        }
        return false;
    }, 60000, 50)) << this->log.All();
    const std::string nextStep = "preset-header " + type + " 1 0";
    const int stageLines = this->LogLines("::RequestStage: REQ_");
    this->Pass(9500, 250);
    // The unit's reply leaves 5 s of real time after the request; it is waited for with the clock
    // held, so that the step stays within its own 10 s however fast the passes go.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    ASSERT_TRUE(WaitFor([&] {
        this->Pass(1, 1);
        return this->SimLines(nextStep) > 0;
    }, 15000)) << this->log.All();
    EXPECT_EQ(this->LogLines("::RequestStage: REQ_"), stageLines + 1) << "the step's issue is logged";
    this->Pass(1000, 250);
    this->sim.Settle();
    EXPECT_EQ(this->SimLines(nextStep), 1) << "the step is not asked for again";
    EXPECT_EQ(this->LogLines("retrying"), 0) << this->log.All();
}

// After the reading, a bank reply with valid word 0 is filed with it: the bank stays listed.
TYPED_TEST(UnitTaskLink, ABankReportedNotThereAfterTheReadingStaysFiled)
{
    this->StartUnit();
    ASSERT_TRUE(this->PassUntilDone()) << this->log.All();
    AvocetPresetDirectory before;
    this->task->CopyDirectory(before);
    AvocetBankInfo bank;
    ASSERT_TRUE(before.FindBank(0, AvocetBankInfo::USER_BANK_BASE, 0, bank));
    ASSERT_NE(bank.m_valid, 0u);
    const uint32_t changes = before.GetBankChangeCount();
    // {17, 15, type 0, id 1 (user), bank 0, no presets, valid 0, an empty name}
    ASSERT_EQ(this->sim.Command("send-hvmsg 17 15 0 1 0 0 0 0 0 0 0 0 0 0 0").substr(0, 2), "OK");
    AvocetPresetDirectory after;
    EXPECT_TRUE(this->PassUntil([&] {
        this->task->CopyDirectory(after);
        return after.GetBankChangeCount() != changes;
    }, 5000));
    ASSERT_TRUE(after.FindBank(0, AvocetBankInfo::USER_BANK_BASE, 0, bank));
    EXPECT_EQ(bank.m_valid, 0u);
    EXPECT_EQ(bank.m_presetCount, 0);
    AvocetBankInfo factory;
    EXPECT_TRUE(after.FindBank(0, 0, 0, factory)) << "the other banks stay as they were";
}

}  // namespace AvocetUnitTaskTestLocal
