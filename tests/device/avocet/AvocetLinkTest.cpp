// The Avocet link against the simulated unit (tests/sim/avocet_unit.py) on 127.0.0.2, on the
// manual clock: the task's thread walks the link states as the test moves time on.
#include "device/avocet/AvocetSyncTask.h"

#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/NetPorts.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "platform/posix/BeatRunner.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetTask.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/support/WireCapture.h"
#include "units/heron/HeronSyncTask.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetLinkTestLocal {

namespace {

using devtest::TestAvocetTask;
using servicetest::Record;
using servicetest::SIM_ADDRESS;

class AvocetLink : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running without its unit.
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
    }

    void TearDown() override
    {
        if (task)
            task->Stop();
        task.reset();
        sim.Stop();
    }

    // Starts the unit (meters back to the log-on's own port, keepalives often enough that the
    // services' 5-second silence check never fires while the clock is moved in steps) and the task.
    void StartUnit(const std::vector<std::string>& extra = {}, bool withControl = true, bool withMeter = true)
    {
        std::vector<std::string> options = {"--bind", "127.0.0.2", "--disc-port", "0", "--port", "0", "--meter-port", "0",
                                            "--meter-flags", "0", "--keepalive-ms", "100", "--meter-ms", "50"};
        options.insert(options.end(), extra.begin(), extra.end());
        sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(sim.Start(options));
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), SIM_ADDRESS);
        ball.SetHvMsgServices(withControl ? &control : nullptr, withMeter ? &meter : nullptr, nullptr);
        task = std::make_unique<TestAvocetTask>(&ball);
        task->GetMirror().AddGroup(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_PARAMS);
        ASSERT_TRUE(task->Start());
        ASSERT_TRUE(WaitFor([&] { return task->GetThreadId() != 0; }));
    }

    // Moves the clock on by `ms` in steps of at most `step`, each one seen by a whole pass of the
    // task, which is woken for it rather than left to its beat.
    void Pass(uint32_t ms, uint32_t step = 500)
    {
        clock.AdvanceWokenBy(static_cast<pid_t>(task->GetThreadId()), ms, step, [this] { task->Wake(); });
    }
    // Moves time on until the link reaches `state`, at most `ms`.
    bool PassUntil(int32_t state, uint32_t ms = 20000)
    {
        for (uint32_t t = 0; t <= ms; t += 100) {
            if (task->GetComState() == state)
                return true;
            Pass(100);
        }
        return task->GetComState() == state;
    }
    bool Running() { return PassUntil(AvocetSyncTask::COMSTATE_RUNNING) && WaitFor([&] { return task->reads > 0; }); }
    // Moves the clock as the update page's ticks do while it waits for the link, 250 ms a tick, far
    // faster than the unit's real time, until `done` or `realMs` of real time.
    bool Race(const std::function<bool()>& done, int realMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            clock.Advance(250);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    int32_t Mirror(int32_t id) { return task->GetParamValueLocked(TestAvocetTask::TYPE, TestAvocetTask::GROUP, id); }
    int Accepts() { return sim.CountLog({"EV 1 hvmsg accept"}); }

    WatchedClock clock;
    SysLogCapture log;
    synctest::FakeHost host;
    NetSim sim;
    DeviceBaseBall ball{DEVICE_HERON, 0, "Hv_Heron Test"};
    std::unique_ptr<TestAvocetTask> task;
};

}  // namespace

TEST_F(AvocetLink, WalksToRunningAndMirrorsTheUnit)
{
    StartUnit();
    ASSERT_TRUE(Running()) << log.All();
    const std::string all = log.All();
    const size_t hvmsg = all.find("AvocetSyncTask::Act()...COMSTATE_WAITINGHVMSG checkConnect()");
    const size_t meter = all.find("AvocetSyncTask::Act()...COMSTATE_WAITINGMETER checkConnect()");
    ASSERT_NE(hvmsg, std::string::npos);
    ASSERT_NE(meter, std::string::npos);
    EXPECT_LT(hvmsg, meter);
    EXPECT_EQ(Mirror(TestAvocetTask::A_GAIN), -12);
    EXPECT_EQ(Mirror(TestAvocetTask::A_MODE), 2);
    EXPECT_EQ(task->GetParamString(0, 0, TestAvocetTask::A_NAME_FIRST, TestAvocetTask::A_NAME_LAST), "Abcd");
    EXPECT_TRUE(WaitFor([&] { return task->meterMessages > 2; }));
    char address[32] = {};
    EXPECT_TRUE(task->GetIpAddressText(address, sizeof address));
    EXPECT_STREQ(address, "127.0.0.2");
}

TEST_F(AvocetLink, ADroppedLinkRestartsAfterHalfASecond)
{
    StartUnit();
    ASSERT_TRUE(Running());
    const int accepts = Accepts();
    ASSERT_EQ(sim.Command("drop hvmsg").substr(0, 2), "OK");
    ASSERT_TRUE(WaitFor([&] {
        Pass(0);
        return task->GetComState() == AvocetSyncTask::COMSTATE_CONNECT;
    }));
    Pass(400, 100);
    EXPECT_TRUE(sim.Settle());
    EXPECT_EQ(Accepts(), accepts);
    Pass(200, 100);
    EXPECT_NE(sim.WaitForLog({"EV 1 hvmsg accept"}, 2000), "");
    EXPECT_TRUE(WaitFor([&] { return Accepts() == accepts + 1; }));
    EXPECT_TRUE(PassUntil(AvocetSyncTask::COMSTATE_RUNNING));
}

TEST_F(AvocetLink, AnAbsentUnitIsTriedEveryFiveSeconds)
{
    StartUnit();
    ASSERT_TRUE(Running());
    ASSERT_EQ(sim.Command("reboot 600000").substr(0, 2), "OK");   // every socket closes; connects are refused
    ASSERT_TRUE(WaitFor([&] {
        Pass(0);
        return task->GetComState() == AvocetSyncTask::COMSTATE_CONNECT;
    }));
    const std::string refused = "ERROR: HvcomService::servConnect(): Unable to connect";
    const size_t before = log.Count(refused);
    Pass(600, 100);
    EXPECT_EQ(log.Count(refused), before + 1);
    Pass(4800, 200);
    EXPECT_EQ(log.Count(refused), before + 1);
    Pass(400, 100);
    EXPECT_EQ(log.Count(refused), before + 2);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_CONNECT);
}

TEST_F(AvocetLink, NoSignOnWithinTenSecondsStartsAgain)
{
    // The unit's keepalives would count as a sign-on too: none until the sign-on is back.
    StartUnit({"--no-signon", "--keepalive-ms", "0"});
    ASSERT_TRUE(PassUntil(AvocetSyncTask::COMSTATE_WAITINGHVMSG, 2000));
    const std::string gaveUp = "AvocetSyncTask::Act()...COMSTATE_WAITINGHVMSG servDisconnect()";
    Pass(9000);
    EXPECT_EQ(log.Count(gaveUp), 0u);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_WAITINGHVMSG);
    // The attempt that got no sign-on closed its socket: the waiting state polls nothing after it.
    EXPECT_EQ(log.Count("No sign on received"), 1u);
    EXPECT_EQ(log.Count("Unable to select"), 0u) << log.All();
    ASSERT_EQ(sim.Command("signon on").substr(0, 2), "OK");
    ASSERT_EQ(sim.Command("keepalive-ms 100").substr(0, 2), "OK");
    Pass(1500);
    EXPECT_EQ(log.Count(gaveUp), 1u);
    EXPECT_TRUE(Running()) << log.All();
}

TEST_F(AvocetLink, WithoutMetersTheMeterLinkIsReestablishedAndTheControlLinkStays)
{
    StartUnit();
    ASSERT_TRUE(Running());
    ASSERT_TRUE(WaitFor([&] { return task->meterMessages > 0; }));
    ASSERT_EQ(sim.Command("meters off").substr(0, 2), "OK");
    ASSERT_TRUE(sim.Settle());
    Pass(200);
    const int messages = task->meterMessages;
    const int accepts = Accepts();
    const std::string again = "AvocetSyncTask::Act()...reestablishing meter service after no meter timeout...";
    Pass(9000);
    EXPECT_EQ(log.Count(again), 0u);
    Pass(1500);
    EXPECT_EQ(log.Count(again), 1u);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    EXPECT_EQ(Accepts(), accepts);
    ASSERT_EQ(sim.Command("meters on").substr(0, 2), "OK");
    EXPECT_TRUE(WaitFor([&] {
        Pass(50, 50);
        return task->meterMessages > messages;
    }));
}

TEST_F(AvocetLink, AUnitWithoutControlServiceStaysConnecting)
{
    StartUnit({}, false);
    Pass(12000, 1000);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_CONNECT);
    EXPECT_EQ(Accepts(), 0);
}

TEST_F(AvocetLink, AUnitWithoutMeterServiceRunsOnItsControlLink)
{
    StartUnit({}, true, false);
    ASSERT_TRUE(Running()) << log.All();
    EXPECT_EQ(Mirror(TestAvocetTask::A_GAIN), -12);
    EXPECT_EQ(sim.CountLog({"EV 1 hvmeter"}), 0);
    Pass(12000, 1000);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    EXPECT_EQ(Accepts(), 1);
}

TEST_F(AvocetLink, SplitMessagesAndUnknownIdsKeepTheLink)
{
    StartUnit();
    ASSERT_TRUE(Running());
    const int accepts = Accepts();
    ASSERT_EQ(sim.Command("split on at=3 gap=20").substr(0, 2), "OK");
    ASSERT_EQ(sim.Command("hvset 0x1004 -30").substr(0, 2), "OK");
    const int reads = task->reads;
    task->RequestResync();
    EXPECT_TRUE(WaitFor([&] {
        Pass(30, 30);
        return task->reads > reads;
    }));
    EXPECT_EQ(Mirror(TestAvocetTask::A_GAIN), -30);
    EXPECT_NE(sim.WaitForLog({"EV 1", "split 3+"}, 2000), "");
    ASSERT_EQ(sim.Command("split off").substr(0, 2), "OK");

    ASSERT_EQ(sim.Command("unknown-id 25").substr(0, 2), "OK");
    EXPECT_TRUE(WaitFor([&] {
        Pass(30, 30);
        return log.Count("ERROR: AvocetSyncTask::ParseHvMsgCmd(): Unknown hvmsg id:25") == 1;
    }));
    ASSERT_EQ(sim.Command("unknown-id 40").substr(0, 2), "OK");
    EXPECT_TRUE(WaitFor([&] {
        Pass(30, 30);
        return log.Count("discarding data - hvmsg id:40 items:3") == 1;
    }));
    Pass(1000);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    EXPECT_EQ(Accepts(), accepts);
}

// An over-long frame on the control channel and one on the meter channel: each count is logged
// once when it moves, not on every running pass after it, and the link runs on.
TEST_F(AvocetLink, ABadFrameIsLoggedOnceAndTheLinkRunsOn)
{
    StartUnit();
    ASSERT_TRUE(Running());
    const int accepts = Accepts();
    const auto lines = [&](const std::string& count) {
        return std::make_pair(log.CountExact("ERROR: AvocetSyncTask::Act(): ComHvMsg format error count: " + count),
                              log.CountExact("AvocetSyncTask::Act(): ComMeter format error count: " + count));
    };
    for (const char* count : {"1", "2"}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(sim.Command("badframe len hvmsg").substr(0, 2), "OK");
        ASSERT_EQ(sim.Command("meter-badlen over").substr(0, 2), "OK");
        EXPECT_TRUE(WaitFor([&] {
            Pass(30, 30);
            return lines(count).first > 0 && lines(count).second > 0;
        }));
        Pass(3000, 30);   // a hundred running passes
        EXPECT_EQ(lines(count), std::make_pair(size_t{1}, size_t{1})) << log.All();
        EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    }
    EXPECT_EQ(Accepts(), accepts);
}

TEST_F(AvocetLink, ABankCommandWaitsFifteenSecondsForItsReply)
{
    StartUnit({"--keepalive-ms", "20"});
    ASSERT_TRUE(Running());
    // A unit without a file system answers a clean-up with 3; this one answers 0.
    ASSERT_EQ(sim.Command("bank-fail 2 0").substr(0, 2), "OK");
    // The UI thread polls on the tick: each step of 100 ms is taken once that thread has looked at
    // the clock three times (the end of one poll, the start and first look of the next). The
    // unit's frequent keepalives keep the services' silence check quiet meanwhile.
    const auto run = [&](std::string& message, uint32_t& waited) {
        std::atomic<bool> done{false};
        std::atomic<pid_t> tid{0};
        bool ok = false;
        std::thread ui([&] {
            tid = gettid();
            ok = task->RunBankCommand(0, 0, 6, "Heron", "clean-up", message);
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return tid != 0 && clock.ReadsBy(tid) >= 1; }));
        const uint32_t start = clock.Milliseconds();
        while (!done) {
            const long reads = clock.ReadsBy(tid);
            clock.Advance(100);
            WaitFor([&] { return done || clock.ReadsBy(tid) >= reads + 3; }, 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ui.join();
        waited = clock.Milliseconds() - start;
        return ok;
    };
    std::string message;
    uint32_t waited = 0;
    EXPECT_TRUE(run(message, waited)) << message;
    EXPECT_LT(waited, 15000u);
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=2"}, 2000), "");

    ASSERT_EQ(sim.Command("no-reply-27 on").substr(0, 2), "OK");
    EXPECT_FALSE(run(message, waited));
    EXPECT_EQ(message, "The Heron did not respond\nto the clean-up command.");
    EXPECT_EQ(waited, 15000u);
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
}

// The update page closes the control connection and opens it again without a discovery, and its
// ticks move the program's clock far ahead of the unit's real time: between two keepalives the
// clock passes the 5-second silence many times over. The link, back on the shared beat, goes on
// receiving and reads the unit to the end; no beat takes the clock's lead for a silent unit.
TEST_F(AvocetLink, AReopenedLinkReadsToTheEndWhileTheClockRunsAhead)
{
    StartUnit();
    ASSERT_TRUE(Running());
    std::atomic<bool> done{false};
    bool closed = false;
    std::thread ui([&] {
        closed = task->EnterFirmwareUploadMode();
        done = true;
    });
    Race([&] { return done.load(); });
    ui.join();
    ASSERT_TRUE(closed);
    ASSERT_EQ(task->GetUploadState(), AvocetSyncTask::UPLOAD_CLOSED);
    const int accepts = Accepts();
    ASSERT_TRUE(task->SetUploadWaitState());
    ASSERT_TRUE(Running()) << log.All();
    EXPECT_EQ(Accepts(), accepts + 1);
    ASSERT_TRUE(WaitFor([&] { return BeatRunner::Shared().Count() == 4; })) << "the passes and the connection on the beat";

    ASSERT_EQ(sim.Command("hvset 0x1004 -30").substr(0, 2), "OK");
    const int reads = task->reads;
    task->RequestResync();
    EXPECT_TRUE(Race([&] { return task->reads > reads; })) << log.All();
    Race([] { return false; }, 500);   // five of the unit's keepalives more
    EXPECT_EQ(Mirror(TestAvocetTask::A_GAIN), -30);
    EXPECT_EQ(log.Count("RX_KEEPALIVE_TIME"), 0u) << log.All();
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    EXPECT_EQ(Accepts(), accepts + 1) << "no new connection";
}

namespace {

const char* const FTP_USER = "service";
const char* const FTP_PASSWORD = "Unit-Pass!";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unit with its file-transfer service on a folder of the test, and the program's login for it.
class AvocetTransfer : public AvocetLink {
protected:
    AvocetTransfer() : login(settings.Path().string())
    {
        login.SetUserName(FTP_USER);
        login.SetPassword(FtpSession::OS_TYPE_2, FTP_PASSWORD);
        FtpCredentials::Install(&login);
    }
    ~AvocetTransfer() override
    {
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
    }
    void StartWithFtp(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> options = {"--ftp-port", "0", "--ftp-root", unitRoot.Path().string(), "--ftp-user",
                                            FTP_USER, "--ftp-password", FTP_PASSWORD};
        options.insert(options.end(), extra.begin(), extra.end());
        StartUnit(options);
        NetPorts::SetFileTransfer(sim.Port(1, "ftp"));
    }
    // Waits for the transfer's status to leave "running" while time goes on.
    uint8_t Finished(uint32_t count)
    {
        WaitFor([&] {
            Pass(20, 20);
            return task->GetFinishedTransferCount() == count;
        }, 10000);
        return task->GetTransferStatus();
    }

    testpaths::TempDir settings;
    testpaths::TempDir unitRoot;
    testpaths::TempDir local;
    FtpCredentialsFile login;
};

}  // namespace

TEST_F(AvocetTransfer, BankFilesTravelByteForByteInTheLiveUploadMode)
{
    StartWithFtp();
    ASSERT_TRUE(Running());
    // Running, the link's passes, its meter receiver and its control connection's receiving and
    // sending sleep on the shared beat; the call that starts the upload mode wakes the thread with
    // nothing else happening, and the connection's threads take their work back.
    EXPECT_TRUE(WaitFor([&] { return BeatRunner::Shared().Count() == 4; }));
    ASSERT_TRUE(clock.AdvanceWhile([&] { return task->EnterUploadMode(); }));
    EXPECT_EQ(task->GetUploadState(), AvocetSyncTask::UPLOAD_LIVE);
    EXPECT_EQ(BeatRunner::Shared().Count(), 1u) << "only the meter receiver";
    EXPECT_NE(sim.WaitForLog({"EV 1 hvmeter", "logoff"}, 2000), "");

    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919u) >> 3);
    std::ofstream(local.File("bank.in"), std::ios::binary) << bytes;
    std::string message = "unset";
    int64_t size = 0;
    ASSERT_TRUE(task->StartUpload(0, "127.0.0.2", "BANK1.DAT", local.File("bank.in").c_str(), &size, message));
    EXPECT_EQ(size, 70000);
    EXPECT_EQ(Finished(1), AvocetSyncTask::TRANSFER_DONE);
    EXPECT_EQ(ReadAll((unitRoot.Path() / "BANK1.DAT").string()), bytes);

    ASSERT_TRUE(task->StartDownload(0, "127.0.0.2", "BANK1.DAT", local.File("bank.out").c_str(), message));
    EXPECT_EQ(Finished(2), AvocetSyncTask::TRANSFER_DONE);
    EXPECT_EQ(ReadAll(local.File("bank.out")), bytes);

    EXPECT_TRUE(task->AcknowledgeUpload());
    EXPECT_TRUE(PassUntil(AvocetSyncTask::COMSTATE_RUNNING, 2000));
    EXPECT_TRUE(WaitFor([&] { return BeatRunner::Shared().Count() == 4; }));
    EXPECT_EQ(log.Count("AvocetSyncTask::Act()...reestablishing meter service after swupload file..."), 1u);
    const int messages = task->meterMessages;
    EXPECT_TRUE(WaitFor([&] {
        Pass(50, 50);
        return task->meterMessages > messages;
    }));
}

TEST_F(AvocetTransfer, AFailedTransferSaysSo)
{
    StartWithFtp();
    ASSERT_TRUE(Running());
    ASSERT_TRUE(clock.AdvanceWhile([&] { return task->EnterUploadMode(); }));
    std::ofstream(local.File("bank.in"), std::ios::binary) << "bank";
    ASSERT_EQ(sim.Command("ftp-fail on").substr(0, 2), "OK");
    std::string message;
    ASSERT_TRUE(task->StartUpload(0, "127.0.0.2", "BANK2.DAT", local.File("bank.in").c_str(), nullptr, message));
    EXPECT_EQ(Finished(1), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "Could not transfer file");

    ASSERT_TRUE(task->StartDownload(0, "127.0.0.2", "BANK2.DAT", local.File("bank.out").c_str(), message));
    EXPECT_EQ(Finished(2), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "Could not transfer file");
    EXPECT_EQ(log.Count("AvocetSyncTask::SendStreamDownload: AbortStreaming() Could not transfer file"), 1u);

    // A unit that cannot be reached at all.
    NetPorts::SetFileTransfer(1);
    ASSERT_TRUE(task->StartUpload(0, "127.0.0.2", "BANK2.DAT", local.File("bank.in").c_str(), nullptr, message));
    EXPECT_EQ(Finished(3), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "Could not connect to frame");
    EXPECT_TRUE(task->AcknowledgeUpload());
}

// The first-generation controller reaches no unit's file-transfer service: both directions end at
// once as failed and the unit's files stay as they were.
TEST_F(AvocetTransfer, TheFirstGenerationControllerTransfersNothing)
{
    devtest::FakeDeviceHost controller;
    controller.hardwareMode = AvocetSyncTask::FIRST_GENERATION_CONTROLLER;
    StartWithFtp();
    ASSERT_TRUE(Running());
    ASSERT_TRUE(clock.AdvanceWhile([&] { return task->EnterUploadMode(); }));
    std::ofstream(local.File("bank.in"), std::ios::binary) << "bank";
    std::ofstream(unitRoot.Path() / "BANK3.DAT", std::ios::binary) << "unit";
    std::string message;
    ASSERT_TRUE(task->StartUpload(0, "127.0.0.2", "BANK4.DAT", local.File("bank.in").c_str(), nullptr, message));
    EXPECT_EQ(Finished(1), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "File transfers are not available on this controller");
    ASSERT_TRUE(task->StartDownload(0, "127.0.0.2", "BANK3.DAT", local.File("bank.out").c_str(), message));
    EXPECT_EQ(Finished(2), AvocetSyncTask::TRANSFER_FAILED);
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "File transfers are not available on this controller");
    EXPECT_FALSE(std::filesystem::exists(unitRoot.Path() / "BANK4.DAT"));
    EXPECT_FALSE(std::filesystem::exists(local.File("bank.out")));
    EXPECT_TRUE(task->AcknowledgeUpload());
}

// The bytes of a bank command and of a text as captured on the wire, in the test's own network
// namespace, with the program's clock running.
TEST(AvocetWire, BankCommandAndTextBytesAsCaptured)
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
    ASSERT_TRUE(sim.Start({"--bind", "10.77.0.2", "--bcast", "none", "--meter-port", "0", "--meter-flags", "0"}));
    synctest::FakeHost host;
    DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Wire");
    {
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), 0x0A4D0002);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), 0x0A4D0002);
        ball.SetHvMsgServices(&control, &meter, nullptr);
    }
    TestAvocetTask task(&ball);
    task.GetMirror().AddGroup(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_PARAMS);
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(WaitFor([&] { return task.GetComState() == AvocetSyncTask::COMSTATE_RUNNING && task.reads > 0; }, 10000));

    {
        Mutex::Key key(task.GetMutex());
        task.UIBankCommand(3, 1, 0, 5, nullptr);   // copy bank 3 of type 1 from file: the unit's bank command 1
    }
    task.SetParamString(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_NAME_FIRST,
                        TestAvocetTask::A_NAME_LAST, "Abcd");
    // {27, 6, type 1, id 1, number 3, command 1} and {1, 7, 0x1010, "Abcd", 0, 0, 0}, each after its frame header.
    const std::string bank = "000600180000001b00000006000000010000000100000003" "00000001";
    const std::string text = "0006001c00000001000000070000101064636241" "000000000000000000000000";
    const auto payloads = capture.Stop({bank, text});
    EXPECT_TRUE(Seen(payloads, bank));
    EXPECT_TRUE(Seen(payloads, text));
    EXPECT_NE(sim.WaitForLog({"bank-command type=1 id=1 number=3 cmd=1"}, 2000), "");
    task.Stop();
}

// The read requests (HvMsg command 2, four words) of the captured packets to `port`, each with the
// time of its packet, in the order they went.
std::vector<std::pair<double, std::string>> ReadRequests(const std::vector<Capture::Packet>& packets, unsigned port)
{
    std::vector<std::pair<double, std::string>> reads;
    for (const Capture::Packet& packet : packets) {
        if (packet.port != port)
            continue;
        for (size_t at = 0; at + 8 <= packet.hex.size();) {
            const size_t bytes = std::stoul(packet.hex.substr(at + 4, 4), nullptr, 16);
            const std::string frame = packet.hex.substr(at, 8 + 2 * bytes);
            if (bytes == 16 && frame.substr(8, 16) == "0000000200000004")
                reads.emplace_back(packet.seconds, frame);
            at += 8 + 2 * bytes;
        }
    }
    return reads;
}

// Each start-up read of a unit family leaves at least 10 ms after the one before, as captured on
// the wire in the test's own network namespace with the program's clock running: the stages of
// several reads (the version words, the system control and status modules) send them paced.
TEST(AvocetWire, TheStartUpReadsLeaveTenMillisecondsApart)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    if (access("/usr/bin/tshark", X_OK) != 0)
        GTEST_SKIP() << "tshark is not installed";
    const struct {
        const char* family;
        int32_t deviceType;
        std::function<std::unique_ptr<AvocetSyncTask>(DeviceBaseBall*)> make;
    } cases[] = {
        {"heron", DEVICE_HERON, [](DeviceBaseBall* b) { return std::make_unique<HeronSyncTask>(b); }},
        {"plover", DEVICE_PLOVER, [](DeviceBaseBall* b) { return std::make_unique<PloverSyncTask>(b); }},
        {"ibis", DEVICE_IBIS, [](DeviceBaseBall* b) { return std::make_unique<IbisSyncTask>(b); }},
        {"kestrel", DEVICE_KESTREL, [](DeviceBaseBall* b) { return std::make_unique<KestrelSyncTask>(b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        testpaths::TempDir temp;
        Capture capture;
        ASSERT_TRUE(capture.Start(temp.Path().string()));
        NetSim sim;
        sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(sim.Start({"--family", c.family, "--bind", "10.77.0.2", "--bcast", "none", "--meter-port", "0",
                               "--meter-flags", "0"}));
        synctest::FakeHost host;
        DeviceBaseBall ball(c.deviceType, 0, (std::string("Hv_") + c.family + " Wire").c_str());
        {
            HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), 0x0A4D0002);
            HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), 0x0A4D0002);
            ball.SetHvMsgServices(&control, &meter, nullptr);
        }
        std::unique_ptr<AvocetSyncTask> task = c.make(&ball);
        ASSERT_TRUE(task->Start());
        ASSERT_TRUE(WaitFor([&] { return task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING && task->IsRequestDone(); },
                            60000));
        task->Stop();
        const auto reads = ReadRequests(capture.StopPackets({}), static_cast<unsigned>(sim.Port(1, "hvmsg")));
        // Four version words, four control modules, six single modules, four status modules.
        ASSERT_GE(reads.size(), 18u);
        // The pause counts from the write of the read before, so a transmit thread held back on a
        // busy machine cannot shorten a gap on the wire (a tenth of a millisecond is left for the
        // capture's own timing).
        for (size_t i = 1; i < reads.size(); ++i)
            EXPECT_GE(reads[i].first - reads[i - 1].first, 0.0099)
                << "read " << i << " " << reads[i].second << " after read " << i - 1 << " " << reads[i - 1].second;
        sim.Stop();
    }
}

}  // namespace AvocetLinkTestLocal
