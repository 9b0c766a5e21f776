// The rules every unit family's task shares, each family against its own simulated unit
// (tests/sim/avocet_unit.py --family F) on the manual clock: a preset transfer that stalls, the
// steps of a preset-header stage, and a bank the unit reports as not there after the reading.
#include "device/avocet/AvocetUnitTask.h"

#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/NetPorts.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "tests/support/AvocetUnitLink.h"
#include "units/heron/HeronSyncTask.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/osprey/OspreySyncTask.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetUnitTaskTestLocal {

namespace {

const char* const FTP_USER = "service";
const char* const FTP_PASSWORD = "Unit-Pass!";
// Every family's unit keeps its user scene bank in this file.
const char* const SCENE_BANK_FILE = "Usr_Sce_0.xml";

template <class Task>
struct Family;
template <>
struct Family<HeronSyncTask> {
    static constexpr int TYPE = DEVICE_HERON;
    static constexpr const char* NAME = "heron";
    static constexpr bool WAKES = true;
};
template <>
struct Family<PloverSyncTask> {
    static constexpr int TYPE = DEVICE_PLOVER;
    static constexpr const char* NAME = "plover";
    static constexpr bool WAKES = true;
};
template <>
struct Family<IbisSyncTask> {
    static constexpr int TYPE = DEVICE_IBIS;
    static constexpr const char* NAME = "ibis";
    static constexpr bool WAKES = false;
};
template <>
struct Family<KestrelSyncTask> {
    static constexpr int TYPE = DEVICE_KESTREL;
    static constexpr const char* NAME = "kestrel";
    static constexpr bool WAKES = false;
};
template <>
struct Family<OspreySyncTask> {
    static constexpr int TYPE = DEVICE_OSPREY;
    static constexpr const char* NAME = "osprey";
    static constexpr bool WAKES = false;
};

template <class Task>
class UnitTaskLink : public AvocetUnitLink<Task> {
protected:
    using Base = AvocetUnitLink<Task>;
    UnitTaskLink() : Base(Family<Task>::TYPE, Family<Task>::NAME, "Hv_Unit Test"), login(settings.Path().string())
    {
        this->wakePasses = Family<Task>::WAKES;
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
    // Runs `operation` on a thread of its own (the UI's) while the clock moves 10 ms per real ms.
    bool OnTheTick(const std::function<bool()>& operation)
    {
        std::atomic<bool> done{false};
        bool result = false;
        std::thread ui([&] {
            result = operation();
            done = true;
        });
        while (!done) {
            this->clock.Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ui.join();
        return result;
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
    ASSERT_TRUE(this->OnTheTick([&] { return task.EnterUploadMode(); }));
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
