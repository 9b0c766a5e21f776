// The Gannet's library Bank page against the simulated Gannet: its bank files live in
// "Gannet Presets" with the Gannet's suffixes, and a Wren's files never show in its lists.
#include "units/gannet_egret/GannetBall.h"

#include "comm/port/PortPathSource.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/wren_finch/SimWren.h"
#include "ui/UiNotify.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace GannetLibraryTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

// Runs a GannetBall against a simulated Gannet, with its data folder in a temporary directory.
// Start brings everything up to a synchronized task with the Bank page active; a test calls it
// first.
class GannetLibraryRoad : public KitTest {
protected:
    // Port numbers count from zero here while SetComPortPath takes the number in the name, hence
    // COM3 + 1 = 3 for "com3".
    static constexpr int16_t COM3 = 2;

    void SetUp() override
    {
        KitTest::SetUp();
        deviceHost.ports = &ports;
        deviceHost.dataFolder = dir.File("data");
        std::filesystem::create_directories(deviceHost.dataFolder);
    }
    // The ball is shut down and destroyed first, while the simulated unit and the ports are still
    // there. It is null if a test never got as far as creating it.
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        KitTest::TearDown();
    }
    void Start()
    {
        // Bank type 1 holds only banks 32 and 33, so row 1 of the bank list is bank 33, the one
        // the test saves.
        unit = std::make_unique<SimWren>(
            dir, "com3", std::vector<std::string>{"--banks", "0:none", "--banks", "1:32-33", "--preset-count", "3"},
            "gannet");
        ASSERT_TRUE(unit->IsReady());
        paths.SetComPortPath(COM3 + 1, dir.File("com3"));
        ball = std::make_unique<GannetBall>(0, "Sim1_Gannet_1");
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
        SysExUnitTask* task = ball->GetUnitTask();
        // The task runs on its own thread. The clock is moved only once that thread has read it,
        // so the task is already timing by it when time jumps.
        ASSERT_TRUE(WaitFor([&] {
            return task->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(task->GetThreadId())) > 0;
        }));
        ball->SetPortConnection(COM3, "Sim1_Gannet_1", 0x5A0000);
        // The order is fixed: the link comes up as the watched clock advances, and only a linked
        // task can synchronize. Each step is an ASSERT because the page needs the data of the one
        // before.
        ASSERT_TRUE(AdvanceUntil(clock, [&] { return task->GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001));
        ASSERT_TRUE(WaitForWoken(*task, [&] { return task->IsSynchronized(); }, 20000));
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&Page());
        // The activation is sent by hand, so the page is active before the test works with its
        // lists.
        Page().Notify(NOTIFY_PAGE_ACTIVE, &Page(), 1);
    }
    SysExLibraryBankPage& Page() { return ball->GetLibraryPage().GetBankPage(); }
    std::string Folder() const { return dir.File("data") + "/Gannet Presets"; }
    static std::vector<std::string> Texts(ListBoxBall& list)
    {
        std::vector<std::string> out;
        for (int32_t row = 0; row < list.GetCount(); ++row)
            out.push_back(list.GetItemText(row));
        return out;
    }

    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    std::unique_ptr<SimWren> unit;
    std::unique_ptr<GannetBall> ball;
};

TEST_F(GannetLibraryRoad, BankFilesAreTheGannetsOwn)
{
    Start();
    SysExLibraryBankPage& page = Page();
    std::filesystem::create_directories(Folder());
    // Of the three files one has the Wren's suffix and one the Gannet's other suffix. Only
    // "g_GannetE.syx" may be listed, and without its suffix, as "g".
    for (const char* name : {"w_WrenE.syx", "g_GannetE.syx", "s_GannetS.syx"})
        std::ofstream(Folder() + "/" + name) << "x";
    page.RefreshFileList();
    page.PressTab(SysExLibraryBankPage::ID_FROM_FILE);
    EXPECT_EQ(Texts(page.GetFromFileList()), (std::vector<std::string>{"g"}));

    page.PressTab(SysExLibraryBankPage::ID_TO_FILE);
    // A bank and a target row must be selected before PressCopy. The copy then asks for a name,
    // and the name leads to the question answered with yes.
    page.GetFromBankList().SetSelection(1);   // bank 33
    page.GetToFileList().SetSelection(0);     // "<New file>"
    page.PressCopy();
    page.EnterName("Live set");
    EXPECT_EQ(page.GetLastMessage(), "Save 'Live set' file on disk\nwith bank 'Engine 33'?");
    page.Answer(DialogBall::ID_YES);
    // The save runs in the task's thread, so the test pumps changes and ticks the page in each
    // round until the new name appears in the list.
    EXPECT_TRUE(WaitFor([&] {
        ball->DistributeChangedParams();
        page.Tick(0, 0);
        const std::vector<std::string> rows = Texts(page.GetToFileList());
        return std::find(rows.begin(), rows.end(), "Live set") != rows.end();
    }));
    // The list shows the bare name, while the file on disk carries the Gannet's suffix and lies in
    // its folder.
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/Live set_GannetE.syx"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("data") + "/Wren Presets/Live set_WrenE.syx"));
}

}  // namespace

}  // namespace GannetLibraryTestLocal
