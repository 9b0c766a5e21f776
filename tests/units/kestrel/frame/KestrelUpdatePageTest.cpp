// The Kestrel's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// kestrel): an update to "Finished" with the archive arriving whole and the unit's version read from
// 10004 and 10005, each failing step with its message and the abort sent, the power-cycle request
// after 30 s of reconnecting on the manual clock and the reconnect after OK, the unit's system log
// under two free names and a folder that refuses writing; and the network page's new address, the
// reboot and the link back at that address in the test's own namespace. This thread ticks the page
// as the run loop would.
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/WaitFor.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace KestrelUpdatePageTestLocal {

using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00120000;
// Both records name 1.3.0; the unit runs 1.2.0 (svn 3999) until it takes the archive.
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=1.3.0 --set 2:SWVersion=1.3.0 --set 1:SVNInfo=r4321";

class KestrelUpdatePageTest : public avocettest::UnitUpdatePageFixture<KestrelBall> {
protected:
    KestrelUpdatePageTest() : UnitUpdatePageFixture("kestrel", UNIT_ID, "Hv_Kestrel Test") {}
};

// The confirmation reads the unit's version from 10004 and 10005; Yes runs every state to
// "Finished", the archive reaches the unit byte for byte and the link reads the new version.
TEST_F(KestrelUpdatePageTest, AnUpdateRunsToFinished)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectUpdateToFinished("Update current version 1.2.00 to\nversion 1.3.0 in 'new.hva'?", "1.2.00 (svn:3999)",
                           "1.3.00 (svn:4321)", 10004, 0x010300);
}

// The archives list by their file names in byte order, shown without ".hva"; the
// file-information dialog shows each record's lines under one blank line.
TEST_F(KestrelUpdatePageTest, TheFileListAndTheFileInformationFollowTheFamily)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectFileList({"Zed.hva", "apple.hva", "new.hva"}, {"Zed", "apple", "new"});
    ExpectFileInformation();
}

// Every failing step ends in the error state with its own text (the archive reader's "Version
// mismatch"), the unit is sent the abort once the service is open, and the link runs again.
TEST_F(KestrelUpdatePageTest, EachFailingStepShowsItsMessageAndAborts)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("mixed.hva", "--entries 2 --set 1:SWVersion=1.3.0 --set 2:SWVersion=1.4.0");
    Archive("other.hva", "--entries 1 --set 1:ProductID=PROD-9");
    Archive("reversed.hva", "--entries 2 --set 1:SWVersion=1.3.0 --set 2:SWVersion=1.3.0 --set 1:SwComponentID=COMP-2 "
                            "--set 1:HwPlatformID=HWP-12 --set 2:SwComponentID=COMP-1 --set 2:HwPlatformID=HWP-11");
    Start();
    const Failure cases[] = {
        EmptyArchive(),
        StartRefused(),
        {"the unit refuses its information", "new.hva", [&] { m_sim.Command("reply hvupload 7 status=3 once"); },
         [] {}, "Error retrieving device info\n\n"},
        {"records of two versions", "mixed.hva", [] {}, [] {}, "Error initiating file transfer\n\nVersion mismatch"},
        {"another product", "other.hva", [] {}, [] {}, "Error initiating file transfer\n\nSoftware is not for this device"},
        {"records in reverse order", "reversed.hva", [] {}, [] {}, "Error initiating file transfer\n\nWrong component ID"},
        TransferRefused(),
        LinkLostMidTransfer(),
        StoreRefused(),
    };
    ExpectFailures(cases);
    EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=3"}), 1);
    EXPECT_EQ(m_ball->GetParamValue(0, 1, 10004), 0x010200) << "nothing was installed";
}

// A unit that stays down: the power-cycle question 30 s into reconnecting; after OK, with the unit
// back, the page reconnects and the update ends as any other.
TEST_F(KestrelUpdatePageTest, AUnitThatStaysDownIsPowerCycled)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    const uint32_t reconnecting = ToReconnecting();
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING || Failed(); }, 250);
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    EXPECT_NEAR(double(m_pump.Now() - reconnecting), 30000.0, 600.0);
    EXPECT_EQ(m_ball->GetDialogText(),
              "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
    EXPECT_EQ(m_host.detections, 0) << "no discovery while reconnecting";
    // The question stands a while, the page ticking under it as the run loop ticks it; the
    // operator powers the unit off and on and presses OK.
    const uint32_t asked = m_pump.Now();
    Run([&] { return m_pump.Now() - asked >= 3000; }, 250);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING);
    EXPECT_EQ(m_sim.Command("reboot-end").rfind("OK", 0), 0u);
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    ExpectFinishedAfterPowerCycle(10004, 0x010300);
}

// Two fetches on one day are stored byte-equal to the unit's log under 0000 and 0001, each
// reported with the information symbol; the link resumes after each.
TEST_F(KestrelUpdatePageTest, TwoLogFetchesOnOneDayKeepBothFiles)
{
    Start();
    ExpectTwoLogFetches(DialogBall::SYMBOL_INFORMATION);
}

// A folder that refuses writing: "Write access denied." naming the folder, and no file.
TEST_F(KestrelUpdatePageTest, AReadOnlyFolderIsDenied)
{
    HELM_RUN_IN_OWN_NETNS();   // and its own mounts, for the read-only one
    Start();
    ExpectReadOnlyFolderDenied();
}

// The network page writes a new address to 1733 and reboots the unit through 10002; the unit comes
// up at that address and the link reads it there.
TEST_F(KestrelUpdatePageTest, ANewAddressAndARebootReconnectThere)
{
    HELM_RUN_IN_OWN_NETNS();
    Start();
    ExpectNewAddressReconnects(m_ball->GetSetupPage().Net(), 1733, "10.77.0.3");
}

// A unit on the older control table 53 (status 24) reads as new software: the version page, read
// from the link, shows the new-software block in place of the table rows.
TEST_F(KestrelUpdatePageTest, OlderTablesShowTheNewSoftwareBlock)
{
    Start("200", {"--control-version", "53"});
    AvocetVersionPage& version = m_ball->GetSetupPage().Version();
    version.UpdateVersionTexts();
    EXPECT_TRUE(version.NewSoftwareLine(0).IsVisible());
    EXPECT_EQ(version.NewSoftwareLine(0).Text(), "New Kestrel software is available");
    EXPECT_FALSE(version.Value(AvocetVersionPage::ROW_CONTROL).IsVisible());
    EXPECT_FALSE(version.ConflictLine(0).IsVisible());
}

}  // namespace KestrelUpdatePageTestLocal
