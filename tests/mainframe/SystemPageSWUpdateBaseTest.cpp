// The frame's software upload, end to end against the simulated frame (tests/sim/frame.py): its
// upload service and its file server. The page's machine runs on the UI thread (this test's), its
// service steps on the page's worker, the file transfers on the frame task's own thread. The
// program's clock runs fast (ClockPump), so the long deadlines pass in a few real seconds.
#include "mainframe/SystemPageSWUpdateBase.h"

#include "comm/net/FtpCredentials.h"
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/NetPorts.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "mainframe/SystemPageServicePage.h"
#include "mainframe/SystemPageSWUpdatePage.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageSWUpdateBaseTestLocal {

namespace {

using namespace servicetest;
using Base = SystemPage::SWUpdateBase;

const char* const USER = "service";
const char* const PASSWORD = "Frame-Pass0";
constexpr uint32_t FRAME_ID = 0x00460000;   // the simulated frame's device id: its result log is RS4587520.TXT

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A frame image of the Condor Ebony GEN2 that passes the image checks: version 4.30 at 24, the
// edition's word at 30.
std::string FrameImage()
{
    std::string image(70000, '\x5a');
    image[24] = 4;
    image[25] = 30;
    const char word[] = {0x34, 0x56, 0x78, static_cast<char>(0x90)};
    image.replace(30, 4, word, 4);
    return image;
}

class FrameUploadTest : public ::testing::Test {
protected:
    FrameUploadTest() : m_login(m_settings.Path().string()) {}

    void SetUp() override
    {
        const std::string script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        if (access(script.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tests/sim/frame.py is not there";
        m_script = script;
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        m_host.utilityMode = 1;
        m_host.updateFolder = m_folder.Path().string() + "/";
        std::ofstream(m_folder.File("A.CND"), std::ios::binary) << FrameImage();
        m_login.SetUserName(USER);
        m_login.SetPassword(0, PASSWORD);
        FtpCredentials::Install(&m_login);
    }
    void TearDown() override
    {
        if (m_ball)
            m_ball->Shutdown();
        m_ball.reset();
        m_sim.Stop();
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
        UiTheme::SetCurrent(nullptr);
    }
    // The simulated frame with its file server (reboots taking `rebootMs` real ms) and the frame's
    // ball bound to its upload service; the frame's mirrored address is the simulator's.
    void Start(int rebootMs)
    {
        setenv("HELM_NET_SIM", m_script.c_str(), 1);
        const bool started = m_sim.Start({"--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "0", "--banks", "0",
                                          "--bank-size", "1", "--reboot-ms", std::to_string(rebootMs), "--ftp-port", "0",
                                          "--ftp-root", m_frameFiles.Path().string(), "--ftp-user", USER,
                                          "--ftp-password", PASSWORD});
        unsetenv("HELM_NET_SIM");
        ASSERT_TRUE(started);
        NetPorts::SetFileTransfer(m_sim.Port(1, "ftp"));
        m_ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &m_root, 0, "Sim1_CondorGEN2_1", DEVICE_CONDOR_GEN2)));
        ASSERT_NE(m_ball, nullptr);
        DiscoveryReply record = Record(SERVICE_SWUPLOAD, m_sim.Port(1, "upload"));
        record.deviceId = FRAME_ID;
        HvcomSWUpload upload(record, SIM_ADDRESS);
        m_ball->SetMidiServices(nullptr, nullptr, nullptr, &upload);
        SyncTask* task = m_ball->GetFrameTask();
        Mutex::Key key(task->GetMutex());
        for (int i = 0; i < 4; ++i)
            task->SetParamValue(6, 127, 32 + i, i == 0 ? 127 : i == 3 ? 2 : 0);
    }
    void Sim(const std::string& line) { ASSERT_EQ(m_sim.Command(line).substr(0, 2), "OK") << line; }
    SystemPage::SWUpdatePage& Page() { return *m_ball->GetSystemPage().Update(); }
    int16_t State() { return Page().GetUploadState(); }
    // One tick of the page, then until its worker's step has ended (the next tick takes it up).
    void Tick()
    {
        Page().Tick(++m_count, m_pump.Now());
        Page().WaitForWorker();
    }
    // With the frame frozen and the program's clock held, the page ticks on: its next step with the
    // frame goes to the worker and stays there, and no tick waits for it (one that did would never
    // come back: neither an answer nor a time-out can come).
    void TickWithTheFrameFrozen()
    {
        const uint32_t step = m_pump.GetStep();
        m_pump.SetStep(0);
        ASSERT_TRUE(m_sim.Freeze(true));
        for (int i = 0; i < 20; ++i)
            Page().Tick(++m_count, m_pump.Now());
        EXPECT_TRUE(Page().IsWorking()) << "the step with the frame runs on the worker";
        ASSERT_TRUE(m_sim.Freeze(false));
        m_pump.SetStep(step);
        Page().WaitForWorker();
    }
    // Ticks until `done`, at most `ms` real milliseconds; the states passed through.
    std::vector<int> RunUntil(const std::function<bool()>& done, int ms = 20000)
    {
        std::vector<int> seen{State()};
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Tick();
            if (State() != seen.back())
                seen.push_back(State());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }
    std::vector<int> RunUntilMessage(const std::string& text, int ms = 20000)
    {
        return RunUntil([&] { return m_ball->GetDialogText() == text && !Page().IsWorking(); }, ms);
    }
    void Upload(const std::string& file)
    {
        Page().SetSelectedFile(file);
        Page().GetPageDialog().Printf("%s", "Update?");
        Page().GetPageDialog().Show(&Page(), false, DialogBall::ID_YES, DialogBall::ID_NO);
        Page().GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    }
    // The device ball's message dialog button `place` pressed.
    void Press(int place)
    {
        ButtonBall* button = m_ball->GetDialog().Button(place);
        ASSERT_NE(button, nullptr);
        button->SendNotify(NOTIFY_ACTIVATED, 0);
    }
    int Requests(int command)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "00050200%04x", command);
        m_sim.Settle();
        return m_sim.CountLog({"RX 1 upload " + std::string(hex)});
    }

    testpaths::TempDir m_settings;
    testpaths::TempDir m_folder;
    testpaths::TempDir m_frameFiles;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    std::string m_script;
    ClockPump m_pump{10};
    NetSim m_sim;
    UiHostHeadless m_screen{640, 480};
    UiTheme m_theme;
    devtest::FakeDeviceHost m_host;
    UiBall m_root;
    std::unique_ptr<CondorBall> m_ball;
    uint32_t m_count = 0;
};

// Upload, reset, the frame back after its reboot, the control file and the image installed with
// their progress; then the result log fetched with Get Log and shown with Yes, as text.
TEST_F(FrameUploadTest, AFullUploadRebootsTheFrameAndTheLogIsFetchedAndShown)
{
    Start(300);
    Upload("A.CND");
    TickWithTheFrameFrozen();
    const std::vector<int> states = RunUntilMessage("Finished\n\nDetails can be obtained by retrieving the log file.");
    EXPECT_EQ(State(), Base::UPLOAD_STATE_IDLE);
    const std::vector<int> road = {Base::UPLOAD_STATE_IDLE,          Base::UPLOAD_STATE_INITIALIZING,
                                   Base::UPLOAD_STATE_TRANSFERRING,  Base::UPLOAD_STATE_STORING,
                                   Base::UPLOAD_STATE_REBOOTING,     Base::UPLOAD_STATE_WAIT_RECONNECTING,
                                   Base::UPLOAD_STATE_RECONNECTING,  Base::UPLOAD_STATE_PROGRAMMING,
                                   Base::UPLOAD_STATE_PREPARE_RESULT, Base::UPLOAD_STATE_INITIALIZING_LOG,
                                   Base::UPLOAD_STATE_RESULT,        Base::UPLOAD_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    EXPECT_EQ(ReadAll(m_frameFiles.Path() / "A.CND"), FrameImage());
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "create-ctl code=1 image=A.CND"}, 100).empty()) << "the frame made the control file";
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "reboot"}, 100).empty());
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "installed log=yes"}, 100).empty());
    EXPECT_EQ(Requests(3), 1) << "programmed once";
    EXPECT_EQ(Requests(4), 1) << "reset once";
    // Both installation steps were shown with their progress.
    EXPECT_GE(m_log.Count("fileType:2"), 1u);
    EXPECT_GE(m_log.Count("fileType:3"), 1u);
    EXPECT_FALSE(Page().IsServiceOpen());
    Press(0);
    EXPECT_FALSE(m_ball->IsDialogShown());

    // The log is fetched into the update folder under the frame's serial number and the kind.
    Page().RequestLog();
    const std::string path = m_folder.File("RS4587520_Frame.TXT");
    const std::string result = "Finished\n\nThe log file was stored as\n" + path + "\n\nShow the log file?";
    RunUntilMessage(result);
    ASSERT_EQ(m_ball->GetDialogText(), result) << m_log.All();
    const std::string log = ReadAll(path);
    EXPECT_EQ(log, ReadAll(m_frameFiles.Path() / "RS4587520.TXT"));
    EXPECT_NE(log.find("Result: OK"), std::string::npos) << log;
    Press(0);   // Yes
    RunUntil([&] { return State() == Base::UPLOAD_STATE_IDLE; });
    EXPECT_EQ(m_ball->GetDialogText(), log);
    EXPECT_EQ(Requests(4), 1) << "a log request resets nothing";
    EXPECT_EQ(m_log.Count("ERROR: SystemPage"), 0u);

    // A log whose text looks like a format is shown as it is, its first 512 bytes.
    std::ofstream(m_frameFiles.Path() / "RS4587520.TXT", std::ios::trunc) << "Result %s %n\r\n" << std::string(600, 'x');
    Page().RequestLog();
    RunUntilMessage(result);
    Press(0);   // Yes
    RunUntil([&] { return State() == Base::UPLOAD_STATE_IDLE; });
    EXPECT_EQ(m_ball->GetDialogText(), ("Result %s %n\r\n" + std::string(600, 'x')).substr(0, 512));
}

// Failures end with their message on the warning symbol and abort the session on the frame; OK
// returns to idle and the link runs again.
TEST_F(FrameUploadTest, AFailedStepEndsWithItsMessage)
{
    const struct {
        const char* name;
        std::string command;   // the simulator's fault
        std::string file;
        std::string message;   // the message begins so
        bool withText;         // the service's text follows
    } cases[] = {
        {"programming fails", "upload-fail 3 16", "A.CND", "Error storing file\n\n", true},
        {"check fails", "upload-fail 2 4", "A.CND", "Error verifying transferred file\n\n", true},
        {"control file to send missing", "upload-ctl-create off", "A.CND", "Error initiating file transfer\n\n", true},
        {"start refused", "upload-fail 1 1", "A.CND", "Error initiating upload", false},
        {"name too long", "", "ABCDEFGHI.CND", "Error initiating file transfer\n\nFile name can contain maximum 8 characters", false},
        {"space in the name", "", "A B.CND", "Error initiating file transfer\n\nFile name cannot contain space characters", false},
        {"file missing", "", "NONE.CND", "Error initiating file transfer\n\n", true},
    };
    Start(300);
    std::ofstream(m_folder.File("A B.CND"), std::ios::binary) << FrameImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim("upload-fail clear");
        Sim("upload-ctl-create on");
        if (!c.command.empty()) {
            Sim(c.command);
        }
        const int aborts = Requests(10);
        Upload(c.file);
        RunUntil([&] { return State() == Base::UPLOAD_STATE_ERROR && !Page().IsWorking(); });
        ASSERT_EQ(State(), Base::UPLOAD_STATE_ERROR);
        const std::string shown = m_ball->GetDialogText();
        EXPECT_EQ(shown.substr(0, c.message.size()), c.message);
        EXPECT_EQ(shown.size() > c.message.size(), c.withText) << shown;
        EXPECT_EQ(m_ball->GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);
        EXPECT_EQ(Requests(10) - aborts, 1) << "the session is aborted on the frame";
        EXPECT_FALSE(Page().IsServiceOpen());
        EXPECT_EQ(Requests(4), 0) << "nothing reset";
        Press(0);   // OK
        EXPECT_EQ(State(), Base::UPLOAD_STATE_IDLE);
        EXPECT_FALSE(m_ball->IsDialogShown());
        RunUntil([&] { return m_ball->GetFrameTask()->GetComState() != SyncTask::COM_UPLOAD; }, 2000);
        EXPECT_NE(m_ball->GetFrameTask()->GetComState(), SyncTask::COM_UPLOAD) << "the link runs again";
    }
}

// A frame that stays away after its reset, or whose control file's installation stands at 0 %,
// asks the operator to power it off and on; OK starts the reconnection with fresh deadlines.
TEST_F(FrameUploadTest, AFrameThatDoesNotComeBackAsksForAPowerCycle)
{
    const std::string question = "Please power Frame off and on manually.\nThen press OK";
    const std::string finished = "Finished\n\nDetails can be obtained by retrieving the log file.";
    const struct {
        const char* name;
        std::string fault;
    } cases[] = {
        {"stays down after the reset", "upload-stay-down on"},
        {"control file stands at 0 %", "upload-ctl-stall on"},
    };
    Start(300);
    m_pump.SetStep(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim(c.fault);
        Upload("A.CND");
        TickWithTheFrameFrozen();
        RunUntilMessage(question);
        ASSERT_EQ(State(), Base::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
        EXPECT_EQ(m_ball->GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);
        Tick();
        const uint32_t asked = m_pump.Now();
        Press(0);   // OK
        EXPECT_EQ(State(), Base::UPLOAD_STATE_RECONNECTING);
        EXPECT_EQ(m_ball->GetDialogText(), "Reconnecting to the frame");
        if (c.fault == "upload-stay-down on") {
            RunUntilMessage(question);
            EXPECT_EQ(State(), Base::UPLOAD_STATE_USER_REBOOTING);
            EXPECT_GE(m_pump.Now() - asked, Base::USER_REBOOT_AFTER_OK_MS) << "40 s after the OK";
            Sim("upload-stay-down off");
            Sim("upload-come-back");
            Press(0);
            RunUntilMessage(finished);
            EXPECT_EQ(m_ball->GetDialogText(), finished) << m_log.All();
        } else {
            Sim("upload-ctl-stall off");
            RunUntilMessage(finished);
            EXPECT_EQ(m_ball->GetDialogText(), finished) << m_log.All();
        }
        Press(0);
        RunUntil([&] { return State() == Base::UPLOAD_STATE_IDLE && !Page().IsWorking(); });
        EXPECT_EQ(State(), Base::UPLOAD_STATE_IDLE);
    }
}

}  // namespace

}  // namespace SystemPageSWUpdateBaseTestLocal
