// The clock, GPI, MIDI-dump and time-code pages of a frame's ball whose task runs the link to a
// simulated frame (tests/sim/frame.py); the writes are checked against the simulator's record.
#include "mainframe/SystemPageClockPage.h"
#include "mainframe/SystemPageGPIPage.h"
#include "mainframe/SystemPageLabelsPage.h"
#include "mainframe/SystemPageMIDIPage.h"
#include "mainframe/SystemPageSmptePage.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "device/DeviceType.h"
#include "device/events/TimecodeSource.h"
#include "device/family/FamilyRecord.h"
#include "device/pages/PageBuilder.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageMainPagesLinkTestLocal {

namespace {

using namespace servicetest;
using GPIPage = SystemPage::MainPage::GPIPage;
using MIDI3Page = SystemPage::MainPage::MIDIPage::MIDI3Page;

constexpr int WAIT_MS = 15000;   // a bound for the simulator's answers, not a time-out under test

class MainPagesOnTheWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        if (access(m_script.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tests/sim/frame.py is not there";
        UiTheme::SetCurrent(&m_theme);
        m_theme.SetColorScheme(0);
        ASSERT_TRUE(m_root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        Stop();
        UiTheme::SetCurrent(nullptr);
    }
    void Stop()
    {
        if (m_ball)
            m_ball->Shutdown();
        m_ball.reset();
        m_sim.Stop();
    }
    // The simulated frame of `edition` and the ball of `type` with its task's link running.
    void Start(const char* edition, int32_t type)
    {
        Stop();
        setenv("HELM_NET_SIM", m_script.c_str(), 1);
        const bool started = m_sim.Start({"--edition", edition, "--bind", "127.0.0.2", "--disc-port", "0",
                                          "--sysex-id", "5", "--meter-ms", "0", "--banks", "0", "--bank-size", "1"});
        unsetenv("HELM_NET_SIM");
        ASSERT_TRUE(started);
        m_ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &m_root, 0, "Sim1_Condor_1", type)));
        ASSERT_NE(m_ball, nullptr);
        m_ball->SetVisible(true);
        HvcomMidi midi(Record(SERVICE_MIDI, m_sim.Port(1, "midi")), SIM_ADDRESS);
        HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter")), SIM_ADDRESS);
        m_ball->SetMidiServices(&midi, &meter, nullptr, nullptr);
        ASSERT_TRUE(Until([&] { return m_ball->GetFrameTask()->GetComState() == SyncTask::COM_RUNNING; }))
            << "the link did not come up";
    }
    bool Until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // What the frame recorded as the program's last write of (type, group, id); "none" when nothing.
    std::string Written(int type, int group, int id)
    {
        const std::string reply =
            m_sim.Command("get " + std::to_string(type) + " " + std::to_string(group) + " " + std::to_string(id));
        const size_t at = reply.find("value=");
        return at == std::string::npos ? "none" : reply.substr(at + 6);
    }
    void Sim(const std::string& line) { ASSERT_EQ(m_sim.Command(line).substr(0, 2), "OK") << line; }
    int Dumps(int presetType)
    {
        m_sim.Settle();
        return m_sim.CountLog({"L " + std::to_string(presetType) + ":0 cmd=3 value=1"});
    }
    SystemPage::MainPage& Main() { return m_ball->GetSystemPage().Main(); }

    std::string m_script;
    NetSim m_sim;
    UiHostHeadless m_screen{640, 480};
    UiTheme m_theme;
    devtest::FakeDeviceHost m_host;
    UiBall m_root;
    std::unique_ptr<CondorBall> m_ball;
};

// The set buttons store the voltage the frame reports at the press; a reading below zero
// reaches the frame as a negative value.
TEST_F(MainPagesOnTheWire, GpiCalibrationWritesTheThresholds)
{
    Start("condor", DEVICE_CONDOR);
    GPIPage& gpi = Main().GpiEditor();
    FindPlace(&gpi, GPIPage::ID_CALIBRATE)->SendNotify(NOTIFY_ACTIVATED, 0);
    const struct {
        const char* name;
        int32_t button, voltage, threshold;
    } cases[] = {
        {"high at 870", GPIPage::ID_SET_HI, 870, GPIPage::HI_THRESHOLD},
        {"low at 120", GPIPage::ID_SET_LO, 120, GPIPage::LO_THRESHOLD},
        {"low below zero", GPIPage::ID_SET_LO, -20, GPIPage::LO_THRESHOLD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim("param 6 127 67 " + std::to_string(c.voltage));
        ASSERT_TRUE(Until([&] {
            return static_cast<int16_t>(m_ball->GetParamValue(6, GPIPage::GLOBAL_GROUP, GPIPage::CURRENT_VOLTAGE))
                   == c.voltage;
        }));
        FindPlace(&gpi.Overlay(), c.button)->SendNotify(NOTIFY_ACTIVATED, 0);
        const std::string expected = std::to_string(c.voltage);
        EXPECT_TRUE(Until([&] { return Written(6, GPIPage::GLOBAL_GROUP, c.threshold) == expected; }))
            << "the frame holds " << Written(6, GPIPage::GLOBAL_GROUP, c.threshold);
    }
}

TEST_F(MainPagesOnTheWire, DumpButtonsAskForThePresetTypesOfTheEdition)
{
    const struct {
        const char* name;
        const char* edition;
        int32_t type;
        int32_t button;
        int counts[6];     // dumps asked of preset types 0..5
        const char* out;   // the preset types the frame sent to its MIDI output, in order
    } cases[] = {
        {"scene", "condor", DEVICE_CONDOR, MIDI3Page::ID_SCENE, {1, 0, 0, 0, 0, 0}, "[0]"},
        {"routing", "condor", DEVICE_CONDOR, MIDI3Page::ID_ROUTING, {0, 0, 0, 0, 0, 1}, "[5]"},
        {"all engines of a Condor", "condor", DEVICE_CONDOR, MIDI3Page::ID_ENGINES, {0, 1, 1, 1, 1, 0}, "[1 2 3 4]"},
        {"engine 3", "condor", DEVICE_CONDOR, MIDI3Page::ID_ENGINE_1 + 2, {0, 0, 0, 1, 0, 0}, "[3]"},
        {"all engines of a Merlin GEN2", "merlingen2", DEVICE_MERLIN_GEN2, MIDI3Page::ID_ENGINES, {0, 1, 1, 1, 0, 0},
         "[1 2 3]"},
        {"all engines of a Merlin", "merlin", DEVICE_MERLIN, MIDI3Page::ID_ENGINES, {0, 1, 1, 0, 0, 0}, "[1 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.edition, c.type);
        MIDI3Page& dump = Main().Midi().Dump();
        UiBall* button = FindPlace(&dump, c.button);
        ASSERT_NE(button, nullptr);
        button->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(m_ball->GetDialogText(), "Dumping to MIDI output");
        int last = -1;
        for (int t = 5; t >= 0 && last < 0; --t)
            if (c.counts[t])
                last = t;
        ASSERT_FALSE(m_sim.WaitForLog({"L " + std::to_string(last) + ":0 cmd=3"}, WAIT_MS).empty());
        for (int t = 0; t <= 5; ++t)
            EXPECT_EQ(Dumps(t), c.counts[t]) << "preset type " << t;
        const std::string out = m_sim.Command("midi-out");
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
    }
}

TEST_F(MainPagesOnTheWire, RateButtonsWriteTheClockModeAndTheLockColoursTheTab)
{
    Start("condor", DEVICE_CONDOR);
    SystemPage::MainPage::ClockPage& clock = Main().ClockEditor();
    clock.DoubleRate()->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(Until([&] { return Written(6, 0, 33) == "1"; })) << Written(6, 0, 33);
    clock.NormalRate()->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(Until([&] { return Written(6, 0, 33) == "0"; })) << Written(6, 0, 33);

    // The frame loses its lock with fallback "Halt": the lamp and the tabs turn to the error colour.
    Sim("param 6 0 34 1");
    Sim("param 6 0 47 0");
    Sim("clock-lock 0");
    ASSERT_TRUE(Until([&] { return m_ball->GetParamValue(6, 0, 36) == 0 && m_ball->GetParamValue(6, 0, 34) == 1; }));
    m_ball->DistributeChangedParams();
    clock.Notify(NOTIFY_PAGE_ACTIVE, &clock, 1);
    EXPECT_EQ(clock.ClockState(), SystemPage::MainPage::ClockPage::STATE_ERROR);
    EXPECT_EQ(SystemPage::GetTabState(m_ball->GetSystemPage()), SystemPage::TAB_ERROR);
}

// The frame's time code runs in the task's clock, which the time-code page shows.
TEST_F(MainPagesOnTheWire, TimeCodeReachesTheTimeCodePage)
{
    Start("condor", DEVICE_CONDOR);
    Sim("timecode 1 2 3 4");
    TimecodeSource& clock = m_ball->GetFrameTask()->GetTimecodeClock();
    ASSERT_TRUE(Until([&] {
        Timecode code;
        double speed = 0;
        clock.GetTime(code, speed);
        return code.Seconds() >= 3723;
    }));
    SystemPage::MainPage::SmptePage& smpte = Main().SmpteEditor();
    smpte.Display().Refresh();
    EXPECT_NE(smpte.Display().Text().find("1:02:03"), std::string::npos) << smpte.Display().Text();
}

// A label typed on the labels page reaches the frame; a label the frame reports names its channel
// where the routing page reads it. Typed at link-up, while the start-up reads may still be on
// their way.
TEST_F(MainPagesOnTheWire, LabelsTravelBothWaysAndNameTheChannels)
{
    Start("condor", DEVICE_CONDOR);
    using LabelsPage = SystemPage::IOPage::LabelsPage;
    LabelsPage& page = m_ball->GetSystemPage().IO().LabelsEditor();
    const UiRect panel = page.Column(0).GetRect();
    page.OnLButtonDown(0, panel.left + 40, panel.top + 4 + LabelsPage::ROW_HEIGHT * 2 + 2);   // input 3
    page.Field().SetText("Snare");
    page.Notify(NOTIFY_EDIT_DONE, &page.Field(), 0);
    EXPECT_TRUE(Until([&] {
        return Written(6, 23, 0) == std::to_string('S') && Written(6, 23, 4) == std::to_string('e');
    })) << Written(6, 23, 0);

    Sim("label out 2 Main Right");
    EXPECT_TRUE(Until([&] {
        m_ball->DistributeChangedParams();
        return m_ball->GetChannelLabel(16 + 1) == "Main Right";
    })) << m_ball->GetChannelLabel(16 + 1);
    EXPECT_EQ(m_ball->GetChannelLabel(2), "Snare");
}

}  // namespace

}  // namespace SystemPageMainPagesLinkTestLocal
