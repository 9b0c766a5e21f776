// The Heron's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// heron): archives made by tests/sim/hva_make.py in the update folder, the firmware upload over the
// unit's upload and file-transfer services to the unit's reboot and back, its failures, and the
// fetch of the unit's system log. The page's deadlines run on the manual clock; this thread ticks
// the page as the run loop would.
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/NetPorts.h"
#include "comm/sync/SyncTransfer.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/LocalTime.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace HeronUpdatePageTestLocal {

using servicetest::Record;
using servicetest::SIM_ADDRESS;
using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00470000;
// Both records name 2.5.0; the unit runs 2.4.1 (svn 3999) until it takes the archive.
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=2.5.0 --set 2:SWVersion=2.5.0 --set 1:SVNInfo=r4321";

// Discovery as the program's host does it: a unit it misses loses its services, one it finds is bound again.
class DiscoveringHost : public devtest::FakeDeviceHost {
public:
    void DetectDevices() override
    {
        FakeDeviceHost::DetectDevices();
        if (onDetect)
            onDetect();
    }
    std::function<void()> onDetect;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeronUpdatePageTest : public ::testing::Test {
protected:
    HeronUpdatePageTest() : m_login(m_settings.Path().string()) {}

    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 660, 730, 0, true, nullptr));
        ASSERT_TRUE(m_screen.AttachRoot(&m_root));
        m_host.updateFolder = m_updates.Path().string() + "/";
        m_host.dataFolder = m_data.Path().string();
        m_login.SetUserName("helm");
        m_login.SetPassword(FtpSession::OS_TYPE_2, "pw");
        FtpCredentials::Install(&m_login);
    }
    void TearDown() override
    {
        if (m_ball)
            m_ball->Shutdown();
        m_ball.reset();
        m_screen.DetachRoot();
        m_sim.Stop();
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
        UiTheme::SetCurrent(nullptr);
    }
    // Writes an archive into the update folder with the generator of tests/sim.
    void Archive(const std::string& name, const std::string& args)
    {
        const std::string command = "/usr/bin/python3 '" + (testpaths::SourceDir() / "tests/sim/hva_make.py").string() +
                                    "' '" + m_updates.File(name) + "' " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The simulated unit with its file server, a Heron ball bound to its three HvMsg services and read.
    void Start()
    {
        m_pump.SetStep(1);
        m_sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(m_sim.Start({"--family", "heron", "--bind", "127.0.0.2", "--disc-port", "0", "--port", "0",
                                 "--meter-port", "0", "--meter-flags", "0", "--meter-ms", "200", "--ftp-port", "0",
                                 "--reboot-ms", "200", "--ftp-root", m_unitFiles.Path().string(), "--ftp-user",
                                 "helm", "--ftp-password", "pw"}));
        NetPorts::SetFileTransfer(m_sim.Port(1, "ftp"));
        m_ball = std::make_unique<HeronBall>(0, "Hv_Heron Test");
        ASSERT_TRUE(m_ball->Create(&m_root));
        m_ball->SetVisible(true);
        Bind();
        ASSERT_TRUE(WaitSynchronized()) << m_log.All();
        m_page = &m_ball->GetSystemPage().GetSystemPage().Setup().Update();
        m_page->RefreshFileList();
    }
    // The ball bound to the unit's three HvMsg services.
    void Bind()
    {
        DiscoveryReply controlRecord = Record(SERVICE_HVMSG, m_sim.Port(1, "hvmsg"));
        controlRecord.deviceId = UNIT_ID;
        HvcomHvMsg control(controlRecord, SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, m_sim.Port(1, "hvmeter")), SIM_ADDRESS);
        DiscoveryReply record = Record(SERVICE_HVMSG_SWUPLOAD, m_sim.Port(1, "hvupload"));
        record.deviceId = UNIT_ID;
        HvcomHvMsgSWUpload upload(record, SIM_ADDRESS);
        m_ball->SetHvMsgServices(&control, &meter, &upload);
    }
    bool WaitSynchronized()
    {
        HeronSyncTask* task = m_ball->GetHeronTask();
        return WaitFor([&] {
            m_ball->DistributeChangedParams();
            return task->IsSynchronized() && task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING;
        }, 60000);
    }
    void Select(const std::string& name)
    {
        const auto& names = m_page->Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                m_page->List().SetSelection(static_cast<int32_t>(i));
    }
    UiBall* ButtonOf(int32_t id)
    {
        DialogBall& dialog = m_ball->GetDialog();
        for (int32_t i = 0; i < dialog.ButtonCount(); ++i)
            if (dialog.Button(i) && dialog.Button(i)->GetId() == id)
                return dialog.Button(i);
        return nullptr;
    }
    // Ticks the page and the ball as the run loop would, moving the program's clock `stepMs` on each
    // tick while no worker step runs, until `done` holds or `realMs` of real time have passed; the
    // upload states passed, in order. The reboot's wait holds the clock until the unit has done
    // `rebooted`, as a real unit goes down and comes up within it.
    std::vector<int> Run(const std::function<bool()>& done, uint32_t stepMs = 50, int realMs = 90000,
                         const char* rebooted = nullptr)
    {
        std::vector<int> states;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            m_page->Tick(++m_count, m_pump.Now());
            m_ball->DistributeChangedParams();
            const int state = m_page->GetUploadState();
            if (states.empty() || states.back() != state)
                states.push_back(state);
            const bool held = rebooted && state == Page::UPLOAD_STATE_WAIT_RECONNECTING && m_sim.CountLog({rebooted}) == 0;
            if (!m_page->IsWorking() && !held)
                m_pump.Advance(stepMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return states;
    }
    // Asks for the update with `name` and answers Yes.
    void Confirm(const std::string& name)
    {
        m_page->RefreshFileList();
        Select(name);
        m_page->ConfirmUpload();
        ASSERT_NE(ButtonOf(DialogBall::ID_YES), nullptr) << m_ball->GetDialogText();
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_YES), 0);
        ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_PREPARE_INITIALIZING);
    }
    // After an error dialog: OK returns the machine to idle and the link reads the unit again.
    void AcknowledgeError()
    {
        ASSERT_NE(ButtonOf(DialogBall::ID_OK), nullptr) << m_ball->GetDialogText();
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
        EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_IDLE);
        EXPECT_FALSE(m_page->IsUploadActive());
        EXPECT_FALSE(m_page->IsServiceOpen());
        EXPECT_TRUE(WaitSynchronized()) << "the link runs again after the error";
    }
    bool Idle() { return m_page->GetUploadState() == Page::UPLOAD_STATE_IDLE && !m_page->IsWorking(); }
    bool Failed() { return m_page->GetUploadState() == Page::UPLOAD_STATE_ERROR && !m_page->IsWorking(); }

    testpaths::TempDir m_settings;
    testpaths::TempDir m_data;
    testpaths::TempDir m_updates;
    testpaths::TempDir m_unitFiles;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    ClockPump m_pump{0};
    synctest::FakeHost m_syncHost;
    DiscoveringHost m_host;
    UiHostHeadless m_screen{660, 730};
    UiTheme m_theme;
    UiBall m_root;
    NetSim m_sim;
    std::unique_ptr<HeronBall> m_ball;
    Page* m_page = nullptr;
    uint32_t m_count = 0;
};

// Yes to the confirmation runs every state from the file transfer to the reboot and back; the
// result names the unit's software before and after, and the link reads the new version.
TEST_F(HeronUpdatePageTest, AnUpdateRunsToFinishedWithTheOldAndNewVersions)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("Alpha.hva", "--entries 1");
    Start();
    EXPECT_EQ(m_page->Names(), (std::vector<std::string>{"Alpha.hva", "new.hva"}));
    Select("new.hva");
    m_page->ConfirmUpload();
    EXPECT_NE(m_ball->GetDialogText().find("Update current version 2.4.01 to\nversion 2.5.0 in 'new.hva'?"),
              std::string::npos)
        << m_ball->GetDialogText();
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_NO), 0);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_IDLE) << "No changes nothing";
    Confirm("new.hva");
    const std::vector<int> states = Run([&] { return Idle(); }, 50, 90000, "firmware 0x020500");
    const std::vector<int> road = {Page::UPLOAD_STATE_PREPARE_INITIALIZING, Page::UPLOAD_STATE_INITIALIZING,
                                   Page::UPLOAD_STATE_TRANSFERRING,         Page::UPLOAD_STATE_STORING,
                                   Page::UPLOAD_STATE_REBOOTING,            Page::UPLOAD_STATE_WAIT_RECONNECTING,
                                   Page::UPLOAD_STATE_RECONNECTING,         Page::UPLOAD_STATE_PREPARE_RESULT,
                                   Page::UPLOAD_STATE_OBTAIN_RESULT,        Page::UPLOAD_STATE_RESULT,
                                   Page::UPLOAD_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\n'" + m_ball->GetDeviceName() +
                                           "' firmware has been updated\nfrom version 2.4.01 (svn:3999)\nto version "
                                           "2.5.00 (svn:4321)")
        << m_log.All();
    EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=0"}), 1);
    EXPECT_TRUE(WaitSynchronized());
    EXPECT_EQ(m_ball->GetParamValue(0, 1, Page::P_SOFTWARE), 0x020500);
    EXPECT_FALSE(m_page->IsUploadActive());
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    EXPECT_FALSE(m_ball->IsDialogShown());
}

// Every failing step ends in the error state with its own text and the link resumed.
TEST_F(HeronUpdatePageTest, FailuresEndInTheirErrorDialogWithTheLinkBack)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("mixed.hva", "--entries 2 --set 1:SWVersion=2.5.0 --set 2:SWVersion=2.6.0");
    Start();
    const struct {
        const char* name;
        const char* file;
        std::function<void()> arrange, undo;
        const char* text;
    } cases[] = {
        {"the unit refuses to store", "new.hva", [&] { m_sim.Command("reply hvupload 4 status=3 once"); }, [] {},
         "Error storing file\n\n"},
        {"the file transfer is refused", "new.hva", [&] { m_sim.Command("ftp-fail on"); },
         [&] { m_sim.Command("ftp-fail off"); }, "Error transferring file"},
        {"records of two versions", "mixed.hva", [] {}, [] {}, "Error initiating file transfer\n\nVersion mismatch"},
        // A local path the transfer does not take: the start's own refusal is the text.
        {"the transfer cannot start", "new.hva",
         [&] {
             std::filesystem::path deep = m_updates.Path();
             for (int i = 0; i < 6; ++i)
                 deep /= std::string(100, char('a' + i));
             std::filesystem::create_directories(deep);
             std::filesystem::copy_file(m_updates.Path() / "new.hva", deep / "new.hva");
             m_host.updateFolder = deep.string() + "/";
         },
         [&] { m_host.updateFolder = m_updates.Path().string() + "/"; },
         "Error initiating file transfer\n\nInvalid file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Confirm(c.file);
        Run([&] { return Failed(); });
        EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_ERROR);
        EXPECT_EQ(m_ball->GetDialogText().rfind(c.text, 0), 0u) << m_ball->GetDialogText();
        c.undo();
        AcknowledgeError();
    }
    EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=3"}), 1);
}

// A unit that stays down past the give-up time brings the power-cycle question; OK waits for it
// anew and the update finishes once it is back.
TEST_F(HeronUpdatePageTest, AUnitDownPastTheGiveUpTimeIsPowerCycled)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    m_sim.Command("reboot-ms 4000");
    // The first discovery misses the rebooting unit; the next ones find it.
    m_host.onDetect = [&] {
        if (m_host.detects == 1)
            m_ball->DestroyServices();
        else
            Bind();
    };
    Confirm("new.hva");
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING; }, 200, 60000, "reboot 4000");
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    EXPECT_EQ(m_ball->GetDialogText(), "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
    EXPECT_GE(m_host.detects, 1) << "the reconnects asked discovery again";
    // However long the question stands, the deadlines run from the OK.
    Run([] { return false; }, 5000, 200);
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    EXPECT_EQ(m_ball->GetDialogText(), "Reconnecting to the frame");
    m_pump.SetStep(1);
    Run([&] { return Idle(); }, 5);
    EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
    EXPECT_TRUE(WaitSynchronized());
}

// Two fetches of the unit's system log on one day are stored side by side, never over each other.
TEST_F(HeronUpdatePageTest, TwoLogFetchesOnOneDayKeepBothFiles)
{
    Start();
    LocalTime today;
    LocalTime::FromTime(LocalTime::Now(), today);
    char date[16];
    std::snprintf(date, sizeof date, "%4.4d%2.2d%2.2d", today.year, today.month, today.day);
    for (const char* counter : {"0000", "0001"}) {
        SCOPED_TRACE(counter);
        m_page->HandleSyslogFileTransfer();
        Run([&] { return !m_page->IsFetchingLog(); }, 20);
        const std::string name = std::string("Heron ") + std::to_string(UNIT_ID) + " " + date + " " + counter + " syslog.txt";
        EXPECT_EQ(m_page->GetPageDialog().Line(3), name) << m_page->GetPageDialog().Line(0);
        const std::string log = ReadAll(m_updates.Path() / name);
        EXPECT_NE(log.find("started at"), std::string::npos) << "the unit's own log, unchanged";
        m_page->Notify(NOTIFY_ACTIVATED, m_page->GetPageDialog().Button(0), 0);
    }
    EXPECT_TRUE(WaitSynchronized()) << "the link resumes after each fetch";
}

}  // namespace HeronUpdatePageTestLocal
