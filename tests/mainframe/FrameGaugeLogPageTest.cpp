// A frame engine's loudness log fetched end to end from the simulated frame (tests/sim/frame.py):
// its upload service builds the log, its file server (pyftpdlib) serves it, the page converts it.
// This test's thread is the UI thread: it ticks the page, whose manual road runs on the page's
// worker; the automatic one steps on a thread of its own. The program's clock stands unless a test
// moves it, by a stride after each step, so no outcome depends on how fast the machine runs.
#include "mainframe/FrameGaugeLogPage.h"

#include "comm/net/FtpCredentials.h"
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/net/NetPorts.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "device/loudness/GaugeLogFile.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/EnginePage.h"
#include "mainframe/SyncTask.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/LoudnessLogTool.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameGaugeLogPageTestLocal {

namespace {

using namespace servicetest;
using Page = AlgoGaugeLogPage;

const char* const USER = "service";
const char* const PASSWORD = "Frame-Pass0";
constexpr uint32_t FRAME_ID = 0x00460000;
constexpr int ENGINE = 1;                    // E2 runs Zoisite in the simulator
constexpr int64_t DUMP_TIME = 1710000000;    // 2024-03-09 16:00:00 UTC
const std::string BINARY = "Gauge4587520.BIN";
const std::string TEXT_NAME = "Zoisite 4587520 E2 20240309 0000.txt";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FrameGaugeLogTest : public ::testing::Test {
protected:
    FrameGaugeLogTest() : m_login(m_settings.Path().string()) {}

    void SetUp() override
    {
        const std::string script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        if (access(script.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tests/sim/frame.py is not there";
        m_script = script;
        setenv("TZ", "UTC", 1);
        tzset();
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        m_host.gaugeLogFolder = m_logs.Path().string() + "/";
        m_host.dataFolder = m_data.Path().string();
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
    // The simulated frame (E2 running Zoisite, a log of 5 s) and a GEN2 frame's ball bound to its
    // upload service, or to none; `linked`: also to its MIDI and meter services, the link running
    // and the frame read.
    void Start(bool withUpload = true, bool linked = false)
    {
        setenv("HELM_NET_SIM", m_script.c_str(), 1);
        const bool started = m_sim.Start({"--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "0", "--banks", "0",
                                          "--bank-size", "1", "--gauge-log-seconds", "5", "--ftp-port", "0",
                                          "--ftp-root", m_frameFiles.Path().string(), "--ftp-user", USER,
                                          "--ftp-password", PASSWORD});
        unsetenv("HELM_NET_SIM");
        ASSERT_TRUE(started);
        Sim("param-quiet 2 0 32 46");
        Sim("param-quiet 2 46 18 0");
        Sim("param-quiet 6 127 32 127 0 0 2");   // the frame's own address, as the link reads it
        NetPorts::SetFileTransfer(m_sim.Port(1, "ftp"));
        m_ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &m_root, 0, "Sim1_CondorGEN2_1", DEVICE_CONDOR_GEN2)));
        ASSERT_NE(m_ball, nullptr);
        SyncTask* task = m_ball->GetFrameTask();
        if (withUpload) {
            DiscoveryReply record = Record(SERVICE_SWUPLOAD, m_sim.Port(1, "upload"));
            record.deviceId = FRAME_ID;
            HvcomSWUpload upload(record, SIM_ADDRESS);
            if (linked) {
                // Keepalives come every 3 s of real time: the program's clock must not outrun them.
                m_pump.SetStep(1);
                HvcomMidi midi(Record(SERVICE_MIDI, m_sim.Port(1, "midi")), SIM_ADDRESS);
                HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter")), SIM_ADDRESS);
                m_ball->SetMidiServices(&midi, &meter, nullptr, &upload);
            } else {
                m_ball->SetMidiServices(nullptr, nullptr, nullptr, &upload);
            }
        }
        if (linked) {
            // Woken for its passes: the reading's replies are taken as they come, not once a beat.
            ASSERT_TRUE(WaitForWoken(*task, [&] { return task->GetComState() == SyncTask::COM_RUNNING && task->IsSynchronized(); },
                                     60000)) << "the frame link runs and the frame is read";
        } else {
            // The frame's mirrored address is the simulator's.
            Mutex::Key key(task->GetMutex());
            for (int i = 0; i < 4; ++i)
                task->SetParamValue(6, 127, 32 + i, i == 0 ? 127 : i == 3 ? 2 : 0);
        }
        EnginePage* engine = m_ball->GetEnginePage(ENGINE);
        ASSERT_NE(engine, nullptr);
        m_page = dynamic_cast<Page*>(engine->GetLogPage());
        ASSERT_NE(m_page, nullptr) << "a GEN2 frame's engine page has its log page";
        m_page->SetCalendarClock([] { return DUMP_TIME; });
    }
    void Sim(const std::string& line) { ASSERT_EQ(m_sim.Command(line).substr(0, 2), "OK") << line; }
    int16_t State() { return m_page->GetState(); }
    void Tick() { m_page->Tick(++m_count, m_pump.Now()); }
    // A tick and the worker's start or step that it posted: the next tick shows what that left.
    void Step()
    {
        Tick();
        m_page->WaitForWorker();
    }
    // Steps (the UI thread) until `done`, the clock moved `stride` ms after each step; the states
    // passed through. `each` runs after every step. The real-time limit only ends a hung test.
    std::vector<int> RunUntil(const std::function<bool()>& done, const std::function<void()>& each = nullptr,
                              uint32_t stride = 250)
    {
        std::vector<int> seen{State()};
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
            if (each)
                each();
            if (State() != seen.back())
                seen.push_back(State());
            m_pump.Advance(stride);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return seen;
    }
    // The frame's binary is copied while the download runs (the page deletes it on the frame after).
    std::function<void()> KeepBinary()
    {
        return [this] {
            const auto from = m_frameFiles.Path() / BINARY;
            std::error_code ec;
            if (std::filesystem::exists(from, ec))
                std::filesystem::copy_file(from, m_kept.Path() / BINARY, std::filesystem::copy_options::overwrite_existing, ec);
        };
    }
    // Dump, then Yes to the page's question; returns once the worker has made the start.
    void PressDump()
    {
        m_page->GetDumpButton().SendNotify(NOTIFY_ACTIVATED, 0);
        ButtonBall* yes = m_page->GetPageDialog().Button(0);
        ASSERT_NE(yes, nullptr);
        yes->SendNotify(NOTIFY_ACTIVATED, 0);
        m_page->WaitForWorker();
    }
    // A dump ends by taking the frame task out of upload mode; the frame's dialog follows its
    // link, so an answer to it waits until the task's thread has acted on that.
    void WaitForLinkAfterDump()
    {
        SyncTask* task = m_ball->GetFrameTask();
        ASSERT_TRUE(WaitFor([&] { return task->GetComState() != SyncTask::COM_UPLOAD; }))
            << "the frame task left upload mode";
    }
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
    // The independent converter's text log of the kept binary.
    std::string Expected()
    {
        return ConvertWithLogTool(m_kept.Path() / BINARY, m_kept.Path() / "out",
                                  "--type 4 --serial 4587520 --meter " + std::to_string(ENGINE) + " --dump " +
                                      std::to_string(DUMP_TIME) + " --tz UTC")
            .second;
    }

    testpaths::TempDir m_settings;
    testpaths::TempDir m_data;
    testpaths::TempDir m_logs;
    testpaths::TempDir m_frameFiles;
    testpaths::TempDir m_kept;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    std::string m_script;
    ClockPump m_pump{0};
    NetSim m_sim;
    UiHostHeadless m_screen{640, 480};
    UiTheme m_theme;
    devtest::FakeDeviceHost m_host;
    UiBall m_root;
    std::unique_ptr<CondorBall> m_ball;
    Page* m_page = nullptr;
    uint32_t m_count = 0;
};

// Dump, Yes: the frame builds the log, the page fetches it into the data folder's temporary files,
// converts it into the log folder (the same bytes as the independent converter), deletes it on the
// frame and offers the header; Yes shows the header, and the next dump of the day counts on.
TEST_F(FrameGaugeLogTest, AManualDumpStoresTheTextLogAndShowsItsHeader)
{
    Start();
    PressDump();
    ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING) << m_log.All();
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), "Building Gauge log file");
    const std::string result = "Finished\n\nThe log file was stored as\n" + TEXT_NAME + "\n\nShow the log header?";
    const std::vector<int> states =
        RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; }, KeepBinary());
    const std::vector<int> road = {Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING, Page::UPLOAD_GAUGELOG_STATE_INITIALIZING,
                                   Page::UPLOAD_GAUGELOG_STATE_TRANSFERRING, Page::UPLOAD_GAUGELOG_STATE_STORING,
                                   Page::UPLOAD_GAUGELOG_STATE_RESULT, Page::UPLOAD_GAUGELOG_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    Tick();
    ASSERT_EQ(m_ball->GetDialogText(), result) << m_log.All();
    EXPECT_EQ(m_ball->GetDialog().Symbol(), DialogBall::SYMBOL_INFORMATION);
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "gauge-log engine=1 time=1710000000"}, 100).empty());
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1", "gauge-log delete done"}, 2000).empty()) << "deleted on the frame";
    const std::string text = ReadAll(m_logs.Path() / TEXT_NAME);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, Expected());
    EXPECT_TRUE(std::filesystem::is_directory(m_data.Path() / "Temporary Files"));
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "Temporary Files" / "Zoisite 4587520 E2 20240309 0000.BIN"));
    EXPECT_FALSE(std::filesystem::exists(m_logs.Path() / "Temporary Files")) << "the log folder holds text logs only";
    EXPECT_EQ(m_page->GetFileNames(), std::vector<std::string>{TEXT_NAME});
    EXPECT_EQ(Requests(10), 0) << "nothing aborted";

    Press(0);   // Yes
    EXPECT_EQ(State(), Page::GAUGELOG_STATE_DISPLAY_LOG);
    Step();
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), GaugeLogFile::TrimLogHeader(text.substr(0, GaugeLogFile::MAX_SHOWN_TEXT)));
    Press(0);

    // The second dump of the day; No to the header closes the dialog and the next tick is idle.
    PressDump();
    RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; });
    Tick();
    const std::string second = "Zoisite 4587520 E2 20240309 0001.txt";
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\nThe log file was stored as\n" + second + "\n\nShow the log header?");
    EXPECT_TRUE(std::filesystem::exists(m_logs.Path() / second));
    Press(1);   // No
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED);
    EXPECT_FALSE(m_ball->IsDialogShown());
    Step();
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
    EXPECT_EQ(m_log.Count("ERROR: AlgoGaugeLogPage"), 0u);
}

// The automatic retrieval's thread starts and steps the dump while the page is open and ticked on
// this (the UI) thread; no dialog appears, the meter's reset is asked on the UI thread, and done is
// reported only after the reset's release and one more step.
TEST_F(FrameGaugeLogTest, AnAutomaticDumpRunsOnTheRetrievalThreadWithoutDialogs)
{
    Start();
    m_host.autoLogging = true;
    m_page->SetActive(true);
    m_page->RefreshFolder();
    std::atomic<bool> finished{false}, began{false}, stepOk{true};
    std::vector<int> states;
    std::thread retrieval([&] {
        began.store(m_page->BeginGaugeLogDump());
        bool done = false;
        int last = m_page->GetState();
        states.push_back(last);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (began.load() && !done && stepOk.load() && std::chrono::steady_clock::now() < end) {
            stepOk.store(m_page->StepAutoUpload(done));
            if (m_page->GetState() != last)
                states.push_back(last = m_page->GetState());
            KeepBinary()();
            m_pump.Advance(250);   // the retrieval's steps are time apart
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        finished.store(true);
    });
    RunUntil([&] { return finished.load(); }, nullptr, 0);
    retrieval.join();
    ASSERT_TRUE(began.load()) << m_log.All();
    EXPECT_TRUE(stepOk.load()) << m_log.All();
    const std::vector<int> road = {Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING,   Page::UPLOAD_GAUGELOG_STATE_INITIALIZING,
                                   Page::UPLOAD_GAUGELOG_STATE_TRANSFERRING,  Page::UPLOAD_GAUGELOG_STATE_STORING,
                                   Page::UPLOAD_GAUGELOG_STATE_RESULT,        Page::UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG,
                                   Page::UPLOAD_GAUGELOG_STATE_AUTO_DONE,     Page::UPLOAD_GAUGELOG_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    EXPECT_FALSE(m_ball->IsDialogShown());
    EXPECT_EQ(ReadAll(m_logs.Path() / TEXT_NAME), Expected());
    EXPECT_EQ(m_page->GetLastDumpPath(), m_logs.Path().string() + "/" + TEXT_NAME);
    Tick();   // the finished dump refreshes the automatic face
    EXPECT_EQ(m_page->GetFileNames(), std::vector<std::string>{TEXT_NAME});
    EXPECT_EQ(m_log.Count("UISetUploadGaugeLogState: UPLOAD_GAUGELOG_STATE_AUTO_DONE"), 1u);

    // Dump is refused while automatic logging is on: only the message, nothing opened.
    m_page->GetDumpButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(m_page->GetPageDialog().Line(0), "Dumping Gauge logs is not available");
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
}

// With the page hidden no Tick reaches it: the ball's pass of each root tick runs its part (the
// meter's reset), and the automatic dump ends all the same.
TEST_F(FrameGaugeLogTest, AnAutomaticDumpEndsWhileThePageIsHidden)
{
    Start();
    m_host.autoLogging = true;
    m_page->SetVisible(false);
    std::atomic<bool> finished{false}, began{false}, stepOk{true}, done{false};
    std::thread retrieval([&] {
        began.store(m_page->BeginGaugeLogDump());
        bool ended = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (began.load() && !ended && stepOk.load() && std::chrono::steady_clock::now() < end) {
            stepOk.store(m_page->StepAutoUpload(ended));
            m_pump.Advance(250);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        done.store(ended);
        finished.store(true);
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (!finished.load() && std::chrono::steady_clock::now() < end) {
        m_ball->DistributeChangedParams();
        m_root.Tick(++m_count, m_pump.Now());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    retrieval.join();
    ASSERT_TRUE(began.load()) << m_log.All();
    EXPECT_TRUE(stepOk.load()) << m_log.All();
    EXPECT_TRUE(done.load()) << m_log.All();
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
    EXPECT_EQ(m_log.Count("UISetUploadGaugeLogState: UPLOAD_GAUGELOG_STATE_AUTO_DONE"), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_logs.Path() / TEXT_NAME));
}

// Every failure ends in its state: manual dumps in the error state with their message (OK back to
// idle), automatic ones in done with a failed step; the frame's job is aborted either way.
TEST_F(FrameGaugeLogTest, AFailureAtEachStepEndsInItsState)
{
    const struct {
        const char* name;
        std::vector<std::string> faults;   // simulator commands before the dump
        std::string message;               // the manual message begins so
        int failsIn;                       // the state the failure leaves
        uint32_t waitStep;                 // program ms per step while the log is awaited
    } cases[] = {
        {"engine without Zoisite refuses the start", {"param-quiet 2 0 32 0"},
         "Error building Gauge log file\n\nZoisite algo not loaded on engine", Page::UPLOAD_GAUGELOG_STATE_IDLE, 0},
        {"wrong file and log type", {"gauge-log-types 1 1"}, "Error building Gauge log file\n\n",
         Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING, 0},
        {"the build aborts", {"gauge-log-abort on"}, "Error building Gauge log file\n\n",
         Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING, 0},
        {"the log never appears", {"gauge-log-absent on"},
         "Error obtaining Gauge log file.\nNo Gauge log file seems present", Page::UPLOAD_GAUGELOG_STATE_INITIALIZING,
         60000},
    };
    Start();
    const std::vector<std::string> clear = {"param-quiet 2 0 32 46", "gauge-log-types 5 3", "gauge-log-abort off",
                                            "gauge-log-absent off"};
    for (const auto& c : cases) {
        for (const bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (automatic ? " (automatic)" : " (manual)"));
            for (const auto& line : clear)
                Sim(line);
            for (const auto& line : c.faults)
                Sim(line);
            m_host.autoLogging = automatic;
            const int aborts = Requests(10);
            // The 300 s wait for the log passes in a few steps; the replies before it at the usual pace.
            const auto speed = [&] {
                if (State() == Page::UPLOAD_GAUGELOG_STATE_INITIALIZING)
                    m_pump.Advance(c.waitStep);
            };
            int before = 0;
            if (!automatic) {
                m_page->GetDumpButton().SendNotify(NOTIFY_ACTIVATED, 0);
                m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);   // Yes
                m_page->WaitForWorker();
                std::vector<int> states{Page::UPLOAD_GAUGELOG_STATE_IDLE};
                if (State() != states.back())
                    states.push_back(State());
                RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_ERROR; }, [&] {
                    speed();
                    if (State() != states.back())
                        states.push_back(State());
                });
                if (State() != states.back())
                    states.push_back(State());
                ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_ERROR) << m_log.All();
                before = states[states.size() - 2];   // a refused start goes from idle straight to the error
                Step();   // the message shows; the next step is idle, the message stays
                EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
                const std::string shown = m_ball->GetDialogText();
                EXPECT_EQ(shown.substr(0, c.message.size()), c.message) << shown;
                EXPECT_EQ(m_ball->GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);
                // OK closes the message; the test's frame, which has no link, then shows its own state.
                WaitForLinkAfterDump();
                Press(0);
                EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
                EXPECT_NE(m_ball->GetDialogMode(), DeviceBaseBall::DIALOG_QUESTION) << m_ball->GetDialogText();
            } else {
                bool done = false, ok = true;
                if (!m_page->BeginGaugeLogDump()) {
                    before = State();
                    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE) << "a failed start leaves the state";
                } else {
                    RunUntil([&] { return !ok || done; }, [&] {
                        speed();
                        const int16_t now = State();
                        ok = m_page->StepAutoUpload(done);
                        if (!ok)
                            before = now;
                    });
                    EXPECT_FALSE(ok) << m_log.All();
                    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_AUTO_DONE);
                    m_page->StepAutoUpload(done);
                    EXPECT_TRUE(done);
                }
                EXPECT_NE(m_ball->GetDialogMode(), DeviceBaseBall::DIALOG_QUESTION) << "no message of the log";
            }
            EXPECT_EQ(before, c.failsIn);
            EXPECT_EQ(Requests(10) - aborts, 1) << "the job is aborted on the frame";
            EXPECT_FALSE(std::filesystem::exists(m_logs.Path() / TEXT_NAME));
        }
    }
    m_host.autoLogging = false;
}

// A frame without an upload service cannot dump: the message, the error state, nothing started.
TEST_F(FrameGaugeLogTest, WithoutAnUploadServiceTheDumpFailsAtOnce)
{
    Start(false);
    PressDump();
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_ERROR);
    Step();
    EXPECT_EQ(m_ball->GetDialogText(), "Error opening upload communication");
    Press(0);
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
    m_host.autoLogging = true;
    EXPECT_FALSE(m_page->BeginGaugeLogDump());
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);
    EXPECT_EQ(m_log.Count("Error opening upload communication"), 1u);
}

}  // namespace

namespace {

// The manual face lists the stored logs of the family in byte order with the newest selected,
// shows a header, deletes a log; the automatic face shows the last log's header in its lines.
TEST_F(FrameGaugeLogTest, TheListShowsHeadersAndDeletesLogs)
{
    const std::string older = "Zoisite 7 E1 20240101 0000.txt", newer = "Zoisite 7 E1 20240101 0001.txt";
    const std::string header = "# Condor serial number 7 - DSP Firmware 6.00\r\n# Engine number 1\r\n# --- Loudness log ---\r\n";
    std::ofstream(m_logs.File(newer), std::ios::binary) << header;
    std::ofstream(m_logs.File(older), std::ios::binary) << "";
    std::ofstream(m_logs.File("notes.txt"), std::ios::binary) << "not a log";
    Start();
    m_page->RefreshFolder();
    AlgoGaugeLogPage::FileListBox& list = m_page->GetFileList();
    EXPECT_EQ(list.m_names, (std::vector<std::string>{older, newer}));
    EXPECT_EQ(list.m_selected, 1) << "the newest log";
    EXPECT_FALSE(m_page->GetHeaderLine(0).IsVisible());

    m_page->GetShowHeaderButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(m_page->GetPageDialog().Line(0).substr(0, 22), "Condor serial number 7");
    m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);

    EXPECT_EQ(m_page->GetSlider().Slider().Value(), 1);
    const UiBall* listPanel = m_page->GetSlider().GetParent();
    ASSERT_NE(listPanel, nullptr);
    // Inside its frame (4 pixels left, 6 right) the slider is as wide as its 50-pixel arrows and
    // ends at the list panel's right edge; narrower, it cuts the arrows off.
    const UiRect& slider = m_page->GetSlider().GetRect();
    EXPECT_EQ(slider.left + 4, listPanel->Width() - 50);
    EXPECT_EQ(slider.right - 6, listPanel->Width());
    list.OnLButtonDown(0, 5, 5);   // a press on the first row: the slider follows the selection
    EXPECT_EQ(list.m_selected, 0);
    EXPECT_EQ(m_page->GetSlider().Slider().Value(), 0);
    m_page->GetShowHeaderButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(m_page->GetPageDialog().Line(0), "The file is empty");
    m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);

    list.SetSelection(1);
    m_page->GetDeleteButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(m_page->GetPageDialog().Line(0), "Delete " + newer);
    m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);   // Yes
    EXPECT_FALSE(std::filesystem::exists(m_logs.Path() / newer));
    EXPECT_EQ(list.m_names, std::vector<std::string>{older});
    m_page->GetDeleteButton().SendNotify(NOTIFY_ACTIVATED, 0);
    m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(list.m_names, std::vector<std::string>{""}) << "an empty folder lists one empty row";
    EXPECT_EQ(list.m_selected, 0);
    EXPECT_TRUE(std::filesystem::exists(m_logs.Path() / "notes.txt"));
}

}  // namespace

namespace {

// The page of a unit running at 96 kHz (the Kestrel unit's answer) is covered while shown.
class Page96k : public FrameGaugeLogPage {
public:
    using FrameGaugeLogPage::FrameGaugeLogPage;
    bool at96k = true;

protected:
    bool RunsAt96kHz() override { return at96k; }
};

TEST_F(FrameGaugeLogTest, AUnitAt96kHzCoversThePage)
{
    Start();
    Page96k page(m_ball.get(), 0);
    ASSERT_TRUE(page.CreatePage(Page::ID_DEVICE_ID, 4, 64, UiRect(60, 0, 580, 400), m_ball->GetEnginePage(0)));
    for (const bool at96k : {true, false}) {
        SCOPED_TRACE(at96k ? "96 kHz" : "48 kHz");
        page.at96k = at96k;
        page.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
        EXPECT_EQ(page.IsCovered(), at96k);
        page.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
        EXPECT_FALSE(page.IsCovered()) << "hidden: the cover goes";
    }
}

}  // namespace

namespace {

// The operator's device id names the text logs: the page keeps and shows it only in a form that is
// one file name inside the log folder; an empty one is the serial number again when the page shows.
TEST_F(FrameGaugeLogTest, ATypedDeviceIdBecomesASafeFileNamePart)
{
    Start();
    m_page->RefreshFolder();
    EXPECT_EQ(m_page->GetDeviceIdField().Text(), "4587520") << "the serial number by default";
    EXPECT_EQ(m_page->GetFolderField().Text(), m_host.gaugeLogFolder);

    struct Case { const char* name; std::string typed, kept; };
    const Case cases[] = {
        {"a plain id", "Studio A", "Studio A"},
        {"a single dot stays", "v1.2", "v1.2"},
        {"climbing out of the folder", "../../etc", "______etc"},
        {"an absolute path", "/tmp/x", "_tmp_x"},
        {"a Windows separator", "A\\B", "A_B"},
        {"control characters", std::string("a\tb\x01" "c\x7f", 6), "a_b_c_"},
        {"UTF-8 kept", "R\xc3\xa4ume", "R\xc3\xa4ume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_page->GetDeviceIdField().SetText(c.typed.c_str());
        m_page->GetDeviceIdField().SendNotify(NOTIFY_EDIT_DONE, 0);
        EXPECT_EQ(m_page->GetDeviceId(), c.kept);
        EXPECT_EQ(m_page->GetDeviceIdField().Text(), c.kept);
    }
    m_page->GetDeviceIdField().SetText("");
    m_page->GetDeviceIdField().SendNotify(NOTIFY_EDIT_DONE, 0);
    m_page->RefreshFolder();
    EXPECT_EQ(m_page->GetDeviceId(), "4587520");
}

// A folder and an id typed on the page name the retrieved log: it lands in the new folder (stored
// at once as the setting) under the id's safe form, and nothing is written above that folder.
TEST_F(FrameGaugeLogTest, TheTypedFolderAndIdNameTheRetrievedLog)
{
    testpaths::TempDir typed;
    const std::string folder = (typed.Path() / "logs").string();
    std::filesystem::create_directories(folder);
    Start();
    m_page->RefreshFolder();

    m_page->GetFolderField().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(m_page->GetFolderField().Text(), m_host.gaugeLogFolder) << "the whole folder to edit";
    m_page->GetFolderField().SetText("/half typed");
    m_page->SendNotify(NOTIFY_KEYPAD_CLOSED, 0);   // Escape: the stored folder again
    EXPECT_EQ(m_page->GetFolderField().Text(), m_host.gaugeLogFolder);
    EXPECT_EQ(m_host.gaugeLogFolder, m_logs.Path().string() + "/");
    m_page->GetFolderField().SetText(folder.c_str());
    m_page->GetFolderField().SendNotify(NOTIFY_EDIT_DONE, 0);
    EXPECT_EQ(m_host.gaugeLogFolder, folder);
    EXPECT_EQ(m_page->GetFolderField().Text(), folder + "/");
    EXPECT_EQ(m_page->GetFileList().m_names, std::vector<std::string>{""}) << "the new folder's logs are listed";

    m_page->GetDeviceIdField().SetText("../Studio 1");
    m_page->GetDeviceIdField().SendNotify(NOTIFY_EDIT_DONE, 0);
    const std::string name = "Zoisite ___Studio 1 E2 20240309 0000.txt";
    m_page->GetDumpButton().SendNotify(NOTIFY_ACTIVATED, 0);
    std::string question;
    for (int32_t i = 0; i < DialogBall::MAX_LINES; ++i)
        question += m_page->GetPageDialog().Line(i) + "\n";
    EXPECT_NE(question.find("'" + name + "' in the"), std::string::npos) << question;
    EXPECT_NE(question.find("'" + folder + "/' folder"), std::string::npos) << question;
    m_page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);   // Yes
    m_page->WaitForWorker();
    RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; });
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\nThe log file was stored as\n" + name + "\n\nShow the log header?")
        << m_log.All();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / name));
    EXPECT_EQ(m_page->GetFileNames(), std::vector<std::string>{name});
    std::vector<std::string> above;
    for (const auto& entry : std::filesystem::directory_iterator(typed.Path()))
        above.push_back(entry.path().filename().string());
    EXPECT_EQ(above, std::vector<std::string>{"logs"});
    EXPECT_TRUE(std::filesystem::is_empty(m_logs.Path())) << "the old folder is left alone";
    Press(1);   // No header
}

}  // namespace

namespace {

// A dump holds the frame task in its upload mode only as far as the log needs: the meter service
// is logged off and on again, the MIDI link stays up and nothing of the frame is read again.
TEST_F(FrameGaugeLogTest, ADumpKeepsTheFrameLinkAndReadsNoBankAgain)
{
    Start(true, true);
    SyncTask* task = m_ball->GetFrameTask();
    m_sim.Settle();
    const int accepts = m_sim.CountLog({"EV 1 midi", "accept"});
    const int scans = m_sim.CountLog({"EV 1 midi", "I 0:0"});
    const int logons = m_sim.CountLog({"EV 1 meter", "logon "});
    // A loaded machine may have read a bank again before the dump; what counts is that the dump
    // adds neither a connection nor a scan.
    ASSERT_GE(accepts, 1);
    ASSERT_GE(scans, 1);

    PressDump();
    ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING) << m_log.All();
    EXPECT_EQ(task->GetComState(), SyncTask::COM_UPLOAD);
    RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; }, nullptr, 0);
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\nThe log file was stored as\n" + TEXT_NAME + "\n\nShow the log header?")
        << m_log.All();
    ASSERT_TRUE(WaitFor([&] { return task->GetComState() == SyncTask::COM_RUNNING; })) << m_log.All();
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1 meter", "logoff"}, 2000).empty()) << "the meter service was logged off";
    EXPECT_TRUE(WaitFor([&] { return m_sim.CountLog({"EV 1 meter", "logon "}) > logons; })) << "and on again";
    EXPECT_EQ(m_log.Count("reestablishing meter service after lmlog"), 1u);
    EXPECT_TRUE(task->IsSynchronized());
    m_sim.Settle();
    EXPECT_EQ(m_sim.CountLog({"EV 1 midi", "accept"}), accepts) << "the MIDI link was never dropped";
    EXPECT_EQ(m_sim.CountLog({"EV 1 midi", "I 0:0"}), scans) << "no bank was read again";
    Press(1);   // No header
}

// The frame withholds its answers while the log is built: the page's worker waits for them, the
// window's tick does not. The program's clock stands, so nothing but the answer could end that wait.
TEST_F(FrameGaugeLogTest, TheWindowTicksOnWhileTheFrameWithholdsItsAnswers)
{
    Start();
    Sim("reply upload 202 none");
    PressDump();
    ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING) << m_log.All();

    // A tick that waited for the frame would wait for ever on the standing clock: after 10 s the
    // guard moves the clock past the request's time-out, and the test fails on the moved clock.
    const uint32_t before = m_pump.Now();
    std::atomic<bool> ticked{false};
    std::thread guard([&] {
        if (WaitFor([&] { return ticked.load(); }, 10000))
            return;
        while (!ticked.load()) {
            m_pump.Advance(HvcomSWUpload::REPLY_MS);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (int i = 0; i < 50; ++i)
        Tick();   // the first sends the status request, which the frame leaves unanswered
    ticked.store(true);
    guard.join();
    EXPECT_EQ(m_pump.Now(), before) << "a tick waited for the frame";
    EXPECT_FALSE(m_sim.WaitForLog({"EV 1 upload", "no-reply 202"}, 10000).empty());
    EXPECT_TRUE(m_page->IsWorking()) << "the request still waits for the frame";
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING);
    EXPECT_EQ(m_ball->GetDialogText(), "Building Gauge log file");
    EXPECT_TRUE(m_ball->IsDialogShown());

    // The frame answers again: once the withheld request timed out the dump goes on to the end.
    Sim("reply-clear");
    m_pump.Advance(HvcomSWUpload::REPLY_MS);
    m_page->WaitForWorker();
    RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; });
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\nThe log file was stored as\n" + TEXT_NAME + "\n\nShow the log header?")
        << m_log.All();
    EXPECT_TRUE(std::filesystem::exists(m_logs.Path() / TEXT_NAME));
}

// The binary cannot be written here (a file stands where its folder goes): the download fails, the
// dump ends in its error and the frame keeps its log. The task's write-denied flag that stays set
// does not let an OK of the device's dialog end the next dump.
TEST_F(FrameGaugeLogTest, ALogThatCannotBeStoredHereStaysOnTheFrame)
{
    Start();
    SyncTask* task = m_ball->GetFrameTask();
    std::ofstream(m_data.Path() / "Temporary Files") << "in the way";
    PressDump();
    std::vector<int> states = RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_ERROR; });
    ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_ERROR) << m_log.All();
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], Page::UPLOAD_GAUGELOG_STATE_TRANSFERRING);
    EXPECT_TRUE(task->IsAccessDenied());
    Step();
    EXPECT_EQ(m_ball->GetDialogText(), "Error transferring Gauge log file");
    EXPECT_TRUE(std::filesystem::exists(m_frameFiles.Path() / BINARY)) << "the frame keeps its log";
    m_sim.Settle();
    EXPECT_EQ(m_sim.CountLog({"EV 1 upload", "gauge-log delete"}), 0);
    EXPECT_FALSE(std::filesystem::exists(m_logs.Path() / TEXT_NAME));
    WaitForLinkAfterDump();
    Press(0);   // OK
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_IDLE);

    std::filesystem::remove(m_data.Path() / "Temporary Files");
    PressDump();
    ASSERT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING) << m_log.All();
    ASSERT_TRUE(task->IsAccessDenied()) << "still set from the failed download";
    EXPECT_TRUE(AlgoGaugeLogPage::RouteMessageButton(*m_ball, *task, DialogBall::ID_OK));
    EXPECT_EQ(State(), Page::UPLOAD_GAUGELOG_STATE_PROGRAMMING) << "an OK ends only an error";
    RunUntil([&] { return State() == Page::UPLOAD_GAUGELOG_STATE_IDLE; });
    Tick();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\nThe log file was stored as\n" + TEXT_NAME + "\n\nShow the log header?")
        << m_log.All();
    EXPECT_FALSE(task->IsAccessDenied());
    Press(1);   // No header
}

}  // namespace

}  // namespace FrameGaugeLogPageTestLocal
