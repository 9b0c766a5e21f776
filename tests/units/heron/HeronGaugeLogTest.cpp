// A Heron meter engine's loudness log against the simulated unit (tests/sim/avocet_unit.py
// --family heron): its upload service builds LOG_METER_<M>.bin and its file server serves it to
// engine 3's log page. The automatic road runs on a thread of its own while this thread ticks
// the page.
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/NetPorts.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "device/AlgoBall.h"
#include "device/avocet/AvocetGaugeLogPage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/LoudnessLogTool.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace HeronGaugeLogTestLocal {

using servicetest::Record;
using servicetest::SIM_ADDRESS;
using Page = AlgoGaugeLogPage;

constexpr uint32_t UNIT_ID = 0x00470000;
constexpr int64_t DUMP_TIME = 1710000000;   // 2024-03-09 16:00:00 UTC

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeronGaugeLogTest : public ::testing::Test {
protected:
    HeronGaugeLogTest() : m_login(m_settings.Path().string()) {}

    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        setenv("TZ", "UTC", 1);
        tzset();
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 660, 730, 0, true, nullptr));
        ASSERT_TRUE(m_screen.AttachRoot(&m_root));
        m_host.gaugeLogFolder = m_logs.Path().string() + "/";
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
    // The simulated unit with its file server, a Heron ball bound to its three HvMsg services, read
    // and spread, so that engines 3 and 4 run the loudness meter.
    void Start()
    {
        // The unit's keepalives come in real time: the program's clock moves with them throughout.
        m_pump.SetStep(1);
        m_sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(m_sim.Start({"--family", "heron", "--bind", "127.0.0.2", "--disc-port", "0", "--port", "0",
                                 "--meter-port", "0", "--meter-flags", "0", "--meter-ms", "200", "--ftp-port", "0",
                                 "--ftp-root", m_unitFiles.Path().string(), "--ftp-user", "helm", "--ftp-password", "pw"}));
        NetPorts::SetFileTransfer(m_sim.Port(1, "ftp"));
        m_ball = std::make_unique<HeronBall>(0, "Hv_Heron Test");
        ASSERT_TRUE(m_ball->Create(&m_root));
        m_ball->SetVisible(true);
        HvcomHvMsg control(Record(SERVICE_HVMSG, m_sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, m_sim.Port(1, "hvmeter")), SIM_ADDRESS);
        DiscoveryReply record = Record(SERVICE_HVMSG_SWUPLOAD, m_sim.Port(1, "hvupload"));
        record.deviceId = UNIT_ID;
        HvcomHvMsgSWUpload upload(record, SIM_ADDRESS);
        m_ball->SetHvMsgServices(&control, &meter, &upload);
        HeronSyncTask* task = m_ball->GetHeronTask();
        ASSERT_NE(task, nullptr);
        ASSERT_TRUE(WaitFor([&] { return task->IsSynchronized(); }, 60000)) << m_log.All();
        ASSERT_TRUE(WaitFor([&] {
            m_ball->DistributeChangedParams();
            return m_ball->HasLoudnessLog(2);
        }, 60000)) << "engine 3 runs the loudness meter and has its log page";
        // A whole start-up asks the ball for no group it lacks.
        EXPECT_EQ(m_log.Count("HeronBall::GetParamGroup(..) returning NULL"), 0u) << m_log.All();
        m_page = m_ball->GetEnginePageOf(2).GetLogPage();
        ASSERT_NE(m_page, nullptr);
        m_page->SetCalendarClock([] { return DUMP_TIME; });
    }
    // The unit's binary is copied while the dump runs (the page deletes it on the unit after).
    void KeepBinary()
    {
        const auto from = m_unitFiles.Path() / "LOG_METER_0.bin";
        std::error_code ec;
        if (std::filesystem::exists(from, ec))
            std::filesystem::copy_file(from, m_kept.Path() / "LOG_METER_0.bin",
                                       std::filesystem::copy_options::overwrite_existing, ec);
    }
    // The independent converter's file name and text of the kept binary.
    std::pair<std::string, std::string> Expected(const std::string& typeName, const std::string& algorithm)
    {
        return ConvertWithLogTool(m_kept.Path() / "LOG_METER_0.bin", m_kept.Path() / "out",
                                  "--type " + std::to_string(m_ball->GetDeviceType()) + " --serial " +
                                      std::to_string(UNIT_ID) + " --meter 0 --dump " + std::to_string(DUMP_TIME) +
                                      " --type-name '" + typeName + "' --algorithm '" + algorithm + "' --tz UTC");
    }
    // The automatic road on a thread of its own, this thread ticking the page, until the state is
    // `until` or the road ends; the states passed. With the page hidden this thread makes the
    // root's ticks instead, which reach the ball's pass but not the page.
    std::vector<int> RunAutomatic(int engine, int until, bool& began, bool& stepOk, bool pageShown = true)
    {
        m_page->SetVisible(pageShown);
        std::atomic<bool> finished{false}, beganFlag{false}, okFlag{true};
        std::vector<int> states;
        std::thread retrieval([&] {
            beganFlag.store(m_ball->StartLoudnessLogDump(engine));
            bool done = false;
            int last = m_page->GetState();
            states.push_back(last);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (beganFlag.load() && !done && okFlag.load() && last != until && std::chrono::steady_clock::now() < end) {
                okFlag.store(m_ball->ContinueLoudnessLogDump(engine, done));
                if (m_page->GetState() != last)
                    states.push_back(last = m_page->GetState());
                KeepBinary();
                // The program's clock runs at the pace of the unit's keepalives: a dump waits on the
                // unit's answers, and the once-a-second status polls take real seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            finished.store(true);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (!finished.load() && std::chrono::steady_clock::now() < end) {
            if (pageShown) {
                m_page->Tick(++m_count, m_pump.Now());
            } else {
                m_ball->DistributeChangedParams();
                m_root.Tick(++m_count, m_pump.Now());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        retrieval.join();
        began = beganFlag.load();
        stepOk = okFlag.load();
        return states;
    }

    testpaths::TempDir m_settings;
    testpaths::TempDir m_data;
    testpaths::TempDir m_logs;
    testpaths::TempDir m_unitFiles;
    testpaths::TempDir m_kept;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    ClockPump m_pump{0};
    synctest::FakeHost m_syncHost;
    devtest::FakeDeviceHost m_host;
    UiHostHeadless m_screen{660, 730};
    UiTheme m_theme;
    UiBall m_root;
    NetSim m_sim;
    std::unique_ptr<HeronBall> m_ball;
    AvocetGaugeLogPage* m_page = nullptr;
    uint32_t m_count = 0;
};

// The unit builds M1's log on the upload service's commands with the meter index, reports it
// present, the page fetches LOG_METER_0.bin over the file server, deletes it on the unit and
// writes the text log into the log folder; the road ends with the meter's reset.
class HeronGaugeLogShown : public HeronGaugeLogTest, public ::testing::WithParamInterface<bool> {};

// Shown or hidden, the page ends the road (a hidden page's part runs in the ball's pass).
TEST_P(HeronGaugeLogShown, AnAutomaticDumpOfMeterOneBringsItsLogIntoTheLogFolder)
{
    Start();
    m_host.autoLogging = true;
    bool began = false, stepOk = false;
    const std::vector<int> states = RunAutomatic(2, -1, began, stepOk, GetParam());
    ASSERT_TRUE(began) << m_log.All();
    EXPECT_TRUE(stepOk) << m_log.All();
    const std::vector<int> road = {Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING,   Page::UPLOAD_GAUGELOG_STATE_INITIALIZING,
                                   Page::UPLOAD_GAUGELOG_STATE_TRANSFERRING,  Page::UPLOAD_GAUGELOG_STATE_STORING,
                                   Page::UPLOAD_GAUGELOG_STATE_RESULT,        Page::UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG,
                                   Page::UPLOAD_GAUGELOG_STATE_AUTO_DONE,     Page::UPLOAD_GAUGELOG_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    EXPECT_EQ(m_log.Count("RX_KEEPALIVE_TIME"), 0u) << "the unit's keepalives kept the link up throughout";
    m_sim.Settle();
    EXPECT_EQ(m_sim.CountLog({"gauge-log start M1"}), 1);
    EXPECT_EQ(m_sim.CountLog({"gauge-log file LOG_METER_0.bin"}), 1);
    EXPECT_EQ(m_sim.CountLog({"gauge-log cleanup M1 mode=0 removed"}), 1) << "the fetched log is deleted on the unit";

    AlgoBall* editor = m_ball->GetEditor(2);
    ASSERT_NE(editor, nullptr);
    const char* algorithm = m_ball->GetAlgorithmName(editor->m_ParamGroup);
    const auto [name, text] = Expected(m_ball->GetTypeName(), algorithm ? algorithm : "");
    ASSERT_FALSE(name.empty()) << "the independent converter read the unit's binary";
    EXPECT_EQ(m_page->GetTextFileName(), name);
    EXPECT_EQ(ReadAll(m_logs.Path() / name), text);
    EXPECT_FALSE(m_ball->HasLoudnessLog(0)) << "a processing engine has no log";
}

INSTANTIATE_TEST_SUITE_P(Page, HeronGaugeLogShown, ::testing::Bool());

}  // namespace HeronGaugeLogTestLocal
