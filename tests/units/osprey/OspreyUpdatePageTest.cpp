// The Osprey's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// osprey): an update to "Finished" with the archive arriving whole, each failing step with its
// message and the abort sent, the power-cycle question 10 s into reconnecting on the manual clock
// (none for a unit back before it) and the 40 s phase after OK, the unit's system log under two free
// names; and the network page's new address, the reboot and the link back at that address in the
// test's own namespace. This thread ticks the page as the run loop would.
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/WaitFor.h"
#include "ui/UiNotify.h"
#include "units/osprey/OspreyBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace OspreyUpdatePageTestLocal {

using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00100000;
// Both records name 1.3.0; the unit runs 1.2.0 (svn 3999) until it takes the archive.
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=1.3.0 --set 2:SWVersion=1.3.0 --set 1:SVNInfo=r4321";

class OspreyUpdatePageTest : public avocettest::UnitUpdatePageFixture<OspreyBall> {
protected:
    OspreyUpdatePageTest() : UnitUpdatePageFixture("osprey", UNIT_ID, "Hv_Osprey Test") {}

    // Ticks until the power-cycle question or the end, the manual clock 250 ms a tick.
    void RunToQuestion()
    {
        Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING || Failed() || Idle(); },
            250);
    }
    // The question stands a while, the page ticking under it as the run loop ticks it; then OK.
    void AnswerLater()
    {
        const uint32_t asked = m_pump.Now();
        Run([&] { return m_pump.Now() - asked >= 2000; }, 250);
        EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING);
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
        EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    }
};

// Yes runs every state to "Finished" without the power-cycle question; the archive reaches the unit
// byte for byte and the link reads the new version from 2004.
TEST_F(OspreyUpdatePageTest, AnUpdateRunsToFinished)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectUpdateToFinished("Update current version 1.2.00 to\nversion 1.3.0 in 'new.hva'?", "1.2.00 (svn:3999)",
                           "1.3.00 (svn:4321)", 2004, 0x010300);
}

// The archives list by their file names in byte order, shown without ".hva"; the
// file-information dialog shows each record's lines under one blank line.
TEST_F(OspreyUpdatePageTest, TheFileListAndTheFileInformationFollowTheFamily)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectFileList({"Zed.hva", "apple.hva", "new.hva"}, {"Zed", "apple", "new"});
    ExpectFileInformation();
}

// Every failing step ends in the error state with its own text (the reader's "Version mismatch"),
// the unit is sent the abort once the service is open, and the link runs again.
TEST_F(OspreyUpdatePageTest, EachFailingStepShowsItsMessageAndAborts)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("mixed.hva", "--entries 2 --set 1:SWVersion=1.3.0 --set 2:SWVersion=1.4.0");
    // The unit stores no archive whose version does not read as three numbers: its result 3.
    Archive("beta.hva", "--entries 2 --set 1:SWVersion=beta --set 2:SWVersion=beta");
    Start();
    const Failure cases[] = {
        EmptyArchive(),
        StartRefused(),
        {"a short information reply", "new.hva", [&] { m_sim.Command("reply hvupload 7 short once"); }, [] {},
         "Error retrieving device info\n\n"},
        {"records of two versions", "mixed.hva", [] {}, [] {}, "Error initiating file transfer\n\nVersion mismatch"},
        TransferRefused(),
        LinkLostMidTransfer(),
        {"the unit stores with result 3", "beta.hva", [] {}, [] {}, "Error storing file\n\n"},
    };
    ExpectFailures(cases);
    EXPECT_EQ(m_sim.CountLog({"store beta.hva", "result=3"}), 1);
    EXPECT_EQ(m_ball->GetParamValue(0, 1, 2004), 0x010200) << "nothing was installed";
}

// A unit back before the first reconnect attempt (5 s into reconnecting, within the 10 s) gets no
// power-cycle question.
TEST_F(OspreyUpdatePageTest, AUnitBackWithinTenSecondsIsNotPowerCycled)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    const uint32_t reconnecting = ToReconnecting();
    Run([&] { return m_pump.Now() - reconnecting >= 3000; }, 250);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    EXPECT_EQ(m_sim.Command("reboot-end").rfind("OK", 0), 0u);
    const std::vector<int> after = Run([&] { return Idle() || Failed(); }, 250);
    EXPECT_EQ(std::count(after.begin(), after.end(), int(Page::UPLOAD_STATE_USER_REBOOTING)), 0) << m_log.All();
    EXPECT_LT(m_pump.Now() - reconnecting, 10000u);
    EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
}

// A unit that stays down: the power-cycle question 10 s into reconnecting; after OK the page tries
// for 40 s before it asks again; with the unit back, the update ends as any other.
TEST_F(OspreyUpdatePageTest, AUnitThatStaysDownIsPowerCycled)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    const uint32_t reconnecting = ToReconnecting();
    RunToQuestion();
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    EXPECT_NEAR(double(m_pump.Now() - reconnecting), 10000.0, 600.0);
    EXPECT_EQ(m_ball->GetDialogText(),
              "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
    EXPECT_EQ(m_host.detections, 0) << "no discovery while reconnecting";
    // The unit stays away after OK: the next question 40 s on.
    AnswerLater();
    const uint32_t ok = m_pump.Now();
    RunToQuestion();
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    EXPECT_NEAR(double(m_pump.Now() - ok), 40000.0, 600.0);
    // The operator powers the unit off and on and presses OK.
    EXPECT_EQ(m_sim.Command("reboot-end").rfind("OK", 0), 0u);
    AnswerLater();
    ExpectFinishedAfterPowerCycle(2004, 0x010300);
}

// Two fetches on one day are stored byte-equal to the unit's log under 0000 and 0001, reported
// without a symbol; the link resumes after each.
TEST_F(OspreyUpdatePageTest, TwoLogFetchesOnOneDayKeepBothFiles)
{
    Start();
    ExpectTwoLogFetches(DialogBall::SYMBOL_NONE);
}

// The network page writes a new address to 477 and reboots the unit through 2002; the unit comes up
// at that address and the link reads it there.
TEST_F(OspreyUpdatePageTest, ANewAddressAndARebootReconnectThere)
{
    HELM_RUN_IN_OWN_NETNS();
    Start();
    ExpectNewAddressReconnects(m_ball->GetSystemPage().GetSystemPage().Setup().Net(), 477, " 10.77. 0.3 ");
}

}  // namespace OspreyUpdatePageTestLocal
