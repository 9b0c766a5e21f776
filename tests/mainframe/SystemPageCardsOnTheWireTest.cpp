// The memory card page and the card views against the simulated frame (tests/sim/frame.py): media
// commands and disk-service formats as the frame received them, and the sync-error reset as it
// recorded the write. The frame's task runs on its own thread; the program's clock is a ClockPump.
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "mainframe/SystemPageCardPage.h"
#include "mainframe/SystemPageSlotPage.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/mainframe/SystemPageFrameFixture.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageCardsOnTheWireTestLocal {

namespace {

using namespace servicetest;
using CardPage = SystemPage::MainPage::CardPage;
using SlotPage = SystemPage::IOPage::SlotPage;

class CardsOnTheWire : public SystemPageFrameTest {
protected:
    void SetUp() override
    {
        SystemPageFrameTest::SetUp();
        m_script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        if (access(m_script.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tests/sim/frame.py is not there";
    }
    void TearDown() override
    {
        Drop();
        m_sim.Stop();
        SystemPageFrameTest::TearDown();
    }
    // The simulated frame with `extra` options and a frame ball of `type` on its services; true
    // once the link runs and the frame's data is in.
    bool Start(int32_t type, std::vector<std::string> extra = {}, bool disk = true)
    {
        std::vector<std::string> options = {"--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "0",
                                            "--banks", "0", "--bank-size", "1"};
        options.insert(options.end(), extra.begin(), extra.end());
        setenv("HELM_NET_SIM", m_script.c_str(), 1);
        const bool started = m_sim.Start(options);
        unsetenv("HELM_NET_SIM");
        if (!started)
            return false;
        Make(type, "Sim1_Condor_1");
        HvcomMidi midi(Record(SERVICE_MIDI, m_sim.Port(1, "midi")), SIM_ADDRESS);
        HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter")), SIM_ADDRESS);
        HvcomDisk service(Record(SERVICE_DISK, m_sim.Port(1, "disk")), SIM_ADDRESS);
        ball->SetMidiServices(&midi, &meter, disk ? &service : nullptr, nullptr);
        // Synchronised, and the ball's tick has taken down its "retrieving" wait.
        return Until([&] {
            SyncTask* task = ball->GetFrameTask();
            return task->GetComState() == SyncTask::COM_RUNNING && task->IsSynchronized()
                   && ball->GetDialogMode() == DeviceDialog::DIALOG_NONE;
        });
    }
    // Ticks the ball (the UI thread's part) until `done`, at most 20 s of real time.
    bool Until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            ball->DistributeChangedParams();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    CardPage& Page() { return ball->GetSystemPage().Main().CardEditor(); }
    void PressYes(int32_t id)
    {
        Page().Notify(NOTIFY_ACTIVATED, &Page().Button(id), 0);
        for (int32_t place = 0; place < 10; ++place)
            if (ButtonBall* b = Page().Dialog().Button(place); b && b->GetId() == DialogBall::ID_YES) {
                Page().Notify(NOTIFY_ACTIVATED, b, 0);
                return;
            }
        ADD_FAILURE() << "no Yes in the dialog";
    }
    std::string Sim(const std::string& line) { return m_sim.Command(line); }

    std::string m_script;
    ClockPump m_pump{10};
    NetSim m_sim;
};

// The media road: the frame receives the command, answers progress and success; the ball's wait
// closes. The name of the dump travels as its 12 bytes.
TEST_F(CardsOnTheWire, FormatAndDumpReachTheFrameAsMediaCommands)
{
    ASSERT_TRUE(Start(DEVICE_CONDOR));
    // No sends nothing.
    Page().Notify(NOTIFY_ACTIVATED, &Page().Button(CardPage::ID_FORMAT), 0);
    for (int32_t place = 0; place < 10; ++place)
        if (ButtonBall* b = Page().Dialog().Button(place); b && b->GetId() == DialogBall::ID_NO) {
            Page().Notify(NOTIFY_ACTIVATED, b, 0);
            break;
        }
    EXPECT_FALSE(Page().Dialog().GetParent());
    m_sim.Settle();
    EXPECT_EQ(m_sim.CountLog({"M medium="}), 0);

    const struct {
        const char* name;
        const char* before;   // a control line for the frame first, or null
        int32_t button;
        const char* logged;
        const char* waitText;
        const char* failure;  // the message the wait ends in, or null when it closes
    } cases[] = {
        {"format with empty banks", nullptr, CardPage::ID_FORMAT, "M medium=1 type=0 cmd=0 value=1 data=",
         "Format card with empty preset banks", nullptr},
        {"dump without the file", "disk-clear", CardPage::ID_DUMP, "M medium=1 type=0 cmd=4 value=1",
         "Dump binary file to memory card",
         "Dump binary file to memory card failed.\nAn unspecified error occurred."},
        {"dump", "disk-put 0 DUMPFILE.BIN 0102030405", CardPage::ID_DUMP,
         "M medium=1 type=0 cmd=4 value=1 data=44554d5046494c452e42494e", "Dump binary file to memory card", nullptr},
        {"format on a write-protected card", "media-fail 0 7", CardPage::ID_FORMAT,
         "M medium=1 type=0 cmd=0 value=1 data=", "Format card with empty preset banks",
         "Format card with empty preset banks failed.\nMedia is write protected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            ASSERT_EQ(Sim(c.before).substr(0, 2), "OK");
        }
        const int before = m_sim.CountLog({c.logged});
        PressYes(c.button);
        EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_TRANSFER);
        EXPECT_EQ(ball->GetDialogText(), c.waitText);
        EXPECT_TRUE(Until([&] { return ball->GetDialogMode() != DeviceDialog::DIALOG_TRANSFER; }));
        m_sim.Settle();
        EXPECT_EQ(m_sim.CountLog({c.logged}), before + 1) << "the frame did not get the command";
        if (c.failure) {
            EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_ERROR);
            EXPECT_EQ(ball->GetDialogText(), c.failure);
            ball->CloseDialog();
        } else {
            EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NONE) << "the wait closes on the frame's success";
        }
    }
    EXPECT_NE(Sim("disk-list 50").find("DUMPFILE.BIN"), std::string::npos) << "the dump is on the card";
}

// The disk road goes to this frame's own disk service with the size text of the button; a
// write-protected card comes back as the disk text of the failure.
TEST_F(CardsOnTheWire, DiskServiceFormatsSendTheirSizeAndReportFailures)
{
    host.utilityMode = DeviceHost::UTILITY_SERVICE;
    ASSERT_TRUE(Start(DEVICE_CONDOR_GEN2));
    const struct {
        const char* name;
        int32_t button;
        const char* sizeHex;
    } cases[] = {
        {"auto lists", CardPage::ID_AUTO_LISTS, "31303030"},
        {"DOS auto", CardPage::ID_DOS_AUTO, "4155544f"},
        {"DOS 1.44MB", CardPage::ID_DOS_1440, "31343430"},
        {"DOS 2MB", CardPage::ID_DOS_2000, "32303030"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressYes(c.button);
        EXPECT_FALSE(Page().Dialog().GetParent()) << "the question is closed";
        EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NONE) << "a success shows nothing further";
        m_sim.Settle();
        EXPECT_EQ(m_sim.CountLog({"RX", "disk", std::string("009c") + c.sizeHex}), 1);
    }
    ASSERT_EQ(Sim("disk-protect on").substr(0, 2), "OK");
    PressYes(CardPage::ID_AUTO_LISTS);
    EXPECT_TRUE(Until([&] { return ball->GetDialogMode() == DeviceDialog::DIALOG_ERROR; }));
    EXPECT_EQ(ball->GetDialogText(), "Format Card for Automation Lists failed.\nWrite protection on disk / card.");
}

// A Gantry card reported by the frame: a sync error on input 3-4 offers the reset, which the
// frame records as (6, 11, 26) = 1.
TEST_F(CardsOnTheWire, TheGantryResetReachesTheFrame)
{
    ASSERT_TRUE(Start(DEVICE_CONDOR, {"--card", "0=2"}));
    SlotPage& slot = ball->GetSystemPage().IO().SlotEditor(0);
    ASSERT_TRUE(Until([&] { return slot.GetCardBall() != nullptr; }));
    auto* view = dynamic_cast<SlotPage::GantryCardBall*>(slot.GetCardBall());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Sim("card-inputs 0 1 2 1 1").substr(0, 2), "OK");
    ASSERT_TRUE(Until([&] { return view->ResetButton().IsVisible(); }));
    view->Notify(NOTIFY_ACTIVATED, &view->ResetButton(), 0);
    EXPECT_TRUE(Until([&] { return Sim("get 6 11 26").find("value=1") != std::string::npos; }));
}

}  // namespace

}  // namespace SystemPageCardsOnTheWireTestLocal
