// The frame's software upload, end to end against the simulated frame's upload service
// (tests/sim/net_device.py) and pyftpdlib standing in for the frame's file server: the page's
// machine on the UI thread (this test's), its service steps on the page's worker, the file
// transfers on the frame task's own thread. The program's clock runs fast (ClockPump), so the
// long deadlines pass in a few real seconds.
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
#include "tests/platform/net/FtpTestServer.h"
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

namespace {

using namespace servicetest;
using Base = SystemPage::SWUpdateBase;

const char* const USER = "service";
const char* const PASSWORD = "Frame-Pass0";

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
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        m_host.utilityMode = 1;
        m_host.updateFolder = m_folder.Path().string() + "/";
        std::ofstream(m_folder.File("A.CND"), std::ios::binary) << FrameImage();

        m_login.SetUserName(USER);
        m_login.SetPassword(0, PASSWORD);
        FtpCredentials::Install(&m_login);
        m_ftp = std::make_unique<FtpTestServer>(USER, PASSWORD);
        ASSERT_TRUE(m_ftp->Running()) << "pyftpdlib did not start";
        NetPorts::SetFileTransfer(uint16_t(m_ftp->Port()));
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
    // The simulated frame (reboots taking `rebootMs` real ms) and the frame's ball bound to its
    // upload service; the frame's mirrored address is pyftpdlib's.
    void Start(int rebootMs)
    {
        m_rebootMs = rebootMs;
        ASSERT_TRUE(m_sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000",
                                 "--keepalive-ms", "0", "--reboot-ms", std::to_string(rebootMs)}));
        m_ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &m_root, 0, "Sim1_Condor_1", DEVICE_CONDOR_GEN2)));
        ASSERT_NE(m_ball, nullptr);
        HvcomSWUpload upload(Record(SERVICE_SWUPLOAD, m_sim.Port(1, "upload")), SIM_ADDRESS);
        m_ball->SetMidiServices(nullptr, nullptr, nullptr, &upload);
        SyncTask* task = m_ball->GetFrameTask();
        Mutex::Key key(task->GetMutex());
        for (int i = 0; i < 4; ++i)
            task->SetParamValue(6, 127, 32 + i, i == 0 ? 127 : i == 3 ? 1 : 0);
    }
    SystemPage::SWUpdatePage& Page() { return *m_ball->GetSystemPage().Update(); }
    int16_t State() { return Page().GetUploadState(); }
    // One tick of the page, then until its worker's step has ended (the next tick takes it up).
    void Tick()
    {
        const auto begin = std::chrono::steady_clock::now();
        Page().Tick(++m_count, m_pump.Now());
        const auto spent = std::chrono::steady_clock::now() - begin;
        m_longestTick = std::max(m_longestTick, std::chrono::duration_cast<std::chrono::milliseconds>(spent));
        Page().WaitForWorker();
    }
    // Ticks until `done`, at most `ms` real milliseconds; the states passed through.
    std::vector<int> RunUntil(const std::function<bool()>& done, int ms = 20000)
    {
        std::vector<int> seen{State()};
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Tick();
            RebootOnReset();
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
    // The simulator drops a reset's reboot when the client closes right after the answer, as
    // ours does; the reset request starts the reboot here instead.
    void RebootOnReset()
    {
        if (m_rebooted || m_sim.CountLog({"RX 1 upload 000502000004"}) == 0)
            return;
        m_rebooted = true;
        ASSERT_EQ(m_sim.Command("reboot " + std::to_string(m_rebootMs)).substr(0, 2), "OK");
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
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    std::unique_ptr<FtpTestServer> m_ftp;
    ClockPump m_pump{10};
    NetSim m_sim;
    UiHostHeadless m_screen{640, 480};
    UiTheme m_theme;
    devtest::FakeDeviceHost m_host;
    UiBall m_root;
    std::unique_ptr<CondorBall> m_ball;
    uint32_t m_count = 0;
    int m_rebootMs = 0;
    bool m_rebooted = false;
    std::chrono::milliseconds m_longestTick{0};
};

// Upload, reset, the frame back after its reboot, programming to the end; then the result log
// fetched with Get Log and shown with Yes, its text as text.
TEST_F(FrameUploadTest, AFullUploadRebootsTheFrameAndTheLogIsFetchedAndShown)
{
    Start(300);
    Upload("A.CND");
    const std::vector<int> states = RunUntilMessage("Finished\n\nDetails can be obtained by retrieving the log file.");
    EXPECT_EQ(State(), Base::UPLOAD_STATE_IDLE);
    const std::vector<int> road = {Base::UPLOAD_STATE_IDLE,          Base::UPLOAD_STATE_INITIALIZING,
                                   Base::UPLOAD_STATE_TRANSFERRING,  Base::UPLOAD_STATE_STORING,
                                   Base::UPLOAD_STATE_REBOOTING,     Base::UPLOAD_STATE_WAIT_RECONNECTING,
                                   Base::UPLOAD_STATE_RECONNECTING,  Base::UPLOAD_STATE_PROGRAMMING,
                                   Base::UPLOAD_STATE_PREPARE_RESULT, Base::UPLOAD_STATE_INITIALIZING_LOG,
                                   Base::UPLOAD_STATE_RESULT,        Base::UPLOAD_STATE_IDLE};
    EXPECT_EQ(states, road);
    EXPECT_EQ(ReadAll(m_ftp->Root() / "A.CND"), FrameImage());
    EXPECT_EQ(Requests(3), 1) << "programmed once";
    EXPECT_EQ(Requests(4), 1) << "reset once";
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "reboot"}, 100).empty());
    EXPECT_FALSE(Page().IsServiceOpen());
    EXPECT_LT(m_longestTick.count(), 50) << "the UI thread waited on the frame";
    Press(0);
    EXPECT_FALSE(m_ball->IsDialogShown());

    // The log names the serial number; its text is shown as it is, even where it looks like a format.
    std::ofstream(m_ftp->Root() / "RS0.TXT") << "Upload OK %s %n\r\nFrame 4.30";
    Page().RequestLog();
    const std::string path = m_folder.File("RS0_Frame.TXT");
    const std::string result = "Finished\n\nThe log file was stored as\n" + path + "\n\nShow the log file?";
    RunUntilMessage(result);
    ASSERT_EQ(m_ball->GetDialogText(), result) << m_log.All();
    EXPECT_EQ(ReadAll(path), "Upload OK %s %n\r\nFrame 4.30");
    Press(0);   // Yes
    RunUntil([&] { return State() == Base::UPLOAD_STATE_IDLE; });
    EXPECT_EQ(m_ball->GetDialogText(), "Upload OK %s %n\r\nFrame 4.30");
    EXPECT_EQ(Requests(4), 1) << "a log request resets nothing";
    EXPECT_EQ(m_log.Count("ERROR: SystemPage"), 0u);
}

// Failures end with their message on the warning symbol and abort the session on the frame; OK
// returns to idle.
TEST_F(FrameUploadTest, AFailedStepEndsWithItsMessage)
{
    const struct {
        const char* name;
        std::string rule;   // the simulator's answer rule
        std::string file;
        std::string message;
        int aborts;
    } cases[] = {
        {"programming refused", "3 status=1", "A.CND", "Error storing file\n\n", 1},
        {"check refused", "2 status=1", "A.CND", "Error verifying transferred file\n\n", 1},
        {"start refused", "1 status=1", "A.CND", "Error initiating upload", 1},
        {"name too long", "", "ABCDEFGHI.CND", "Error initiating file transfer\n\nFile name can contain maximum 8 characters", 1},
        {"space in the name", "", "A B.CND", "Error initiating file transfer\n\nFile name cannot contain space characters", 1},
        {"file missing", "", "NONE.CND", "Error initiating file transfer\n\n", 1},
    };
    Start(300);
    std::ofstream(m_folder.File("A B.CND"), std::ios::binary) << FrameImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.rule.empty()) {
            ASSERT_EQ(m_sim.Command("reply upload " + c.rule + " once").substr(0, 2), "OK");
        }
        const int aborts = Requests(10);
        Upload(c.file);
        RunUntil([&] { return State() == Base::UPLOAD_STATE_ERROR && !Page().IsWorking(); });
        ASSERT_EQ(State(), Base::UPLOAD_STATE_ERROR);
        EXPECT_EQ(m_ball->GetDialogText().substr(0, c.message.size()), c.message);
        EXPECT_EQ(m_ball->GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);
        EXPECT_EQ(Requests(10) - aborts, c.aborts);
        EXPECT_FALSE(Page().IsServiceOpen());
        Press(0);   // OK
        EXPECT_EQ(State(), Base::UPLOAD_STATE_IDLE);
        EXPECT_FALSE(m_ball->IsDialogShown());
        RunUntil([&] { return m_ball->GetFrameTask()->GetComState() != SyncTask::COM_UPLOAD; }, 2000);
        EXPECT_NE(m_ball->GetFrameTask()->GetComState(), SyncTask::COM_UPLOAD) << "the link runs again";
    }
}

// A frame that stays away after its reset: the operator is asked to power it off and on, and OK
// starts the reconnection again with fresh deadlines, which end in the same question.
TEST_F(FrameUploadTest, AFrameThatDoesNotComeBackAsksForAPowerCycle)
{
    Start(600000);
    m_pump.SetStep(20);
    Upload("A.CND");
    const std::string question = "Please power Frame off and on manually.\nThen press OK";
    RunUntilMessage(question);
    ASSERT_EQ(State(), Base::UPLOAD_STATE_USER_REBOOTING);
    const uint32_t asked = m_pump.Now();
    Press(0);   // OK
    EXPECT_EQ(State(), Base::UPLOAD_STATE_RECONNECTING);
    EXPECT_EQ(m_ball->GetDialogText(), "Reconnecting to the frame");
    RunUntilMessage(question);
    EXPECT_EQ(State(), Base::UPLOAD_STATE_USER_REBOOTING);
    EXPECT_GE(m_pump.Now() - asked, Base::USER_REBOOT_AFTER_OK_MS) << "40 s after the OK";
    EXPECT_LT(m_longestTick.count(), 50) << "the UI thread waited on the frame";
}

}  // namespace
