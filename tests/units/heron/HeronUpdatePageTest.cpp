// The Heron's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// heron): archives made by tests/sim/hva_make.py in the update folder, the firmware upload over the
// unit's upload and file-transfer services to the unit's reboot and back, its failures, and the
// fetch of the unit's system log. The page's deadlines run on the manual clock; this thread ticks
// the page as the run loop would.
#include "device/avocet/AvocetUpdatePage.h"
#include "platform/posix/LocalTime.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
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

using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00470000;
// Both records name 2.5.0; the unit runs 2.4.1 (svn 3999) until it takes the archive.
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=2.5.0 --set 2:SWVersion=2.5.0 --set 1:SVNInfo=r4321";

class HeronUpdatePageTest : public avocettest::UnitUpdatePageFixture<HeronBall> {
protected:
    HeronUpdatePageTest() : UnitUpdatePageFixture("heron", UNIT_ID, "Hv_Heron Test") {}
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
    const std::vector<int> states = Run([&] { return Idle(); }, 50, [&](int s) {
        return s == Page::UPLOAD_STATE_WAIT_RECONNECTING && m_sim.CountLog({"firmware 0x020500"}) == 0;
    });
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

// The archives list by their whole file names without regard to case; the file-information
// dialog shows each record's lines under one blank line.
TEST_F(HeronUpdatePageTest, TheFileListAndTheFileInformationFollowTheFamily)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectFileList({"apple.hva", "new.hva", "Zed.hva"}, {"apple.hva", "new.hva", "Zed.hva"});
    ExpectFileInformation();
}

// Every failing step ends in the error state with its own text and the link resumed.
TEST_F(HeronUpdatePageTest, FailuresEndInTheirErrorDialogWithTheLinkBack)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("mixed.hva", "--entries 2 --set 1:SWVersion=2.5.0 --set 2:SWVersion=2.6.0");
    Start();
    const Failure cases[] = {
        EmptyArchive(),
        StoreRefused(),
        TransferRefused(),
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
    ExpectFailures(cases, false);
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
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING; }, 200, [&](int s) {
        return s == Page::UPLOAD_STATE_WAIT_RECONNECTING && m_sim.CountLog({"reboot 4000"}) == 0;
    }, 60000);
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    EXPECT_EQ(m_ball->GetDialogText(), "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
    EXPECT_GE(m_host.detects, 1) << "the reconnects asked discovery again";
    // However long the question stands, the deadlines run from the OK.
    Run([] { return false; }, 5000, nullptr, 200);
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
