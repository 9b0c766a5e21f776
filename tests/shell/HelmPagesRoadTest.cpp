// The controller's own pages on the real root ball and host ball in a headless window, with the
// simulated System-Exclusive unit on a pseudo-terminal: "Assign" finds and assigns it, its slot
// button opens its device ball, the debug page shows the system log, and an event inserted on the
// automation's edit page is kept in "current.evl".
#include "comm/port/PortPathSource.h"
#include "shell/HelmBall.h"

#include "comm/port/PortPathSource.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HostBall.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/SimProcess.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/shell/PagesFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/WaitFor.h"

#include <functional>

// This file's own names, apart from those of the files compiled with it.
namespace HelmPagesRoadTestLocal {

namespace {

using namespace pagestest;

// Ticks the window's tree until the condition holds (the pump moves the root's clock on).
bool TickUntil(HostBall& host, const std::function<bool()>& condition, int ms = 4000)
{
    uint32_t n = 0;
    return WaitFor(
        [&] {
            if (condition())
                return true;
            host.Tick(n++, TickClock::NowMs());
            return false;
        },
        ms, 2);
}

// Ticks the tree for `ms` of real time with nothing to wait for: the screen dumped next shows what
// the passing time draws.
void TickFor(HostBall& host, int ms)
{
    TickUntil(host, [] { return false; }, ms);
}

}  // namespace

TEST(ControllerPagesRoad, AssignOpenLogAndKeepAnEventOnTheRealRoot)
{
    HELM_RUN_IN_OWN_NETNS();
    testpaths::TempDir dir;
    SimProcess unit("sysex_unit.py", {"--pty-link", dir.File("com2"), "--name", "0007_Wren", "--id", "77",
                                      "--description", "Wren dynamics"});
    ASSERT_TRUE(unit.IsReady());

    HostTestEnvironment env;
    UiHostHeadless screen(660, 516);
    HostBall host({"helm"});
    host.Layout(660, 516);
    host.WriteSettingString("HelmSetup", "UseSerialPortMask", "2");   // COM2
    host.WriteSettingString("HelmSetup", "HelmUtilityExtMode", "DEVELOP");
    ClockPump pump(5);   // the 2000 ms inquiry passes in about 400 ms
    PortPathSource paths;
    paths.SetComPortPath(2, dir.File("com2"));
    HelmBall helm(HelmBall::HW_DESKTOP, &host, &paths);
    ASSERT_TRUE(helm.AttachToHost(&host, 10, 26));
    ASSERT_TRUE(screen.AttachRoot(&host));
    host.AttachWindow(&screen, screen.Window());
    helm.Startup();

    HelmDeviceBall* pages = helm.GetHelmDeviceBall();
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(pages->IsVisible());
    HelmSelectPage& select = pages->SelectPage();
    ASSERT_TRUE(select.IsVisible());
    ASSERT_TRUE(select.IsDialogOpen());   // the discovery at start-up found the unit, but no slot is assigned
    Dump(screen, "road_select_offer.png");

    Press(screen, *select.Dialog().Button(0));   // "Assign"
    EXPECT_EQ(helm.GetSlotName(0), std::string("0007_Wren"));
    EXPECT_EQ(host.ReadSettingString("HelmSetup", "Device1", ""), "0007_Wren");
    ASSERT_TRUE(TickUntil(host, [&] { return helm.GetDeviceBall(0) && !select.IsDialogOpen(); }));
    EXPECT_TRUE(select.SlotButton(0).IsVisible());
    EXPECT_FALSE(select.Placeholder(0).IsVisible());
    EXPECT_NE(select.NameText(0).Text(), "<Unknown device>");
    EXPECT_FALSE(select.SlotButton(1).IsVisible());
    Dump(screen, "road_select_assigned.png");

    Press(screen, select.SlotButton(0));
    EXPECT_FALSE(pages->IsVisible());
    EXPECT_EQ(helm.GetCurrentDeviceBall(), helm.GetDeviceBall(0));
    EXPECT_TRUE(helm.GetDeviceBall(0)->IsVisible());
    Dump(screen, "road_device_open.png");

    Press(screen, helm.GetPortal());   // back to the controller's own pages
    ASSERT_TRUE(pages->IsVisible());
    Press(screen, pages->DebugPage().Tab());
    ASSERT_TRUE(pages->DebugPage().IsVisible());
    bool logged = false;
    for (int32_t row = 0; row < 500; ++row)
        logged = logged || pages->DebugPage().List().GetItemText(row) == "Starting Helm sysLog...";
    EXPECT_TRUE(logged);
    EXPECT_EQ(pages->DebugPage().List().GetItemText(0), "");
    TickFor(host, 80);
    Dump(screen, "road_debug.png");

    Press(screen, pages->AutoPage().Tab());
    HelmAutoPage::SMPTEPage::EditPage& edit = pages->AutoPage().Smpte().Edit();
    ASSERT_TRUE(edit.IsVisible());
    Press(screen, edit.Button(HelmAutoPage::SMPTEPage::EditPage::ID_INSERT));
    EXPECT_FALSE(edit.IsDialogOpen());
    EXPECT_EQ(edit.List().GetCount(), 1);
    Press(screen, edit.Button(HelmAutoPage::SMPTEPage::EditPage::ID_KEEP));
    const std::string path = HostBall::AppendSlash(host.GetDataFolder()) + "current.evl";
    EXPECT_EQ(HostTestEnvironment::ReadFile(path), "HELMLISTV1\n00000000,1,R0,0\n");
    // "Read" and "Write" switch the root's automation task.
    Press(screen, pages->AutoPage().Smpte().ReadButton());
    EXPECT_TRUE(helm.GetAutoTask().IsEnabled());
    EXPECT_TRUE(pages->AutoPage().Smpte().ReadButton().IsSelected());
    Press(screen, pages->AutoPage().Smpte().WriteButton());
    EXPECT_TRUE(helm.GetAutoTask().IsRecording());
    TickFor(host, 80);
    Dump(screen, "road_auto.png");

    screen.DetachRoot();
}

}  // namespace HelmPagesRoadTestLocal
