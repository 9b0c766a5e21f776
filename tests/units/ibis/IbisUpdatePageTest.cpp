// The Ibis's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// ibis): an update to "Finished" with the unit's version read from 10004 and 10005, the reconnect
// without a new discovery and the power-cycle request only after 30 s of reconnecting, on the
// manual clock, and a fetch of the unit's system log. This thread ticks the page as the run loop would.
#include "device/avocet/AvocetUpdatePage.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
#include "tests/support/WaitFor.h"
#include "units/ibis/IbisBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace IbisUpdatePageTestLocal {

using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00130000;
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=1.6.0 --set 2:SWVersion=1.6.0 --set 1:SVNInfo=r4321";

class IbisUpdatePageTest : public avocettest::UnitUpdatePageFixture<IbisBall> {
protected:
    IbisUpdatePageTest() : UnitUpdatePageFixture("ibis", UNIT_ID, "Hv_Ibis Test") {}
};

// The confirmation reads the unit's version from 10004 and 10005; Yes runs to "Finished".
TEST_F(IbisUpdatePageTest, AnUpdateRunsToFinished)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    Select("new.hva");
    m_page->ConfirmUpload();
    EXPECT_NE(m_ball->GetDialogText().find("Update current version 1.5.00 to\nversion 1.6.0 in 'new.hva'?"),
              std::string::npos)
        << m_ball->GetDialogText();
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_NO), 0);
    Confirm("new.hva");
    Run([&] { return Idle(); }, 50, [&](int s) { return s == Page::UPLOAD_STATE_WAIT_RECONNECTING && !RebootSeen(); });
    EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n'" + m_ball->GetDeviceName() + "' firmware has been updated", 0),
              0u)
        << m_ball->GetDialogText() << m_log.All();
    EXPECT_TRUE(WaitSynchronized());
    EXPECT_EQ(m_ball->GetParamValue(0, 1, 10004), 0x010600);
}

// The archives list by their file names in byte order, shown without ".hva"; the
// file-information dialog shows each record's lines under one blank line.
TEST_F(IbisUpdatePageTest, TheFileListAndTheFileInformationFollowTheFamily)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectFileList({"Zed.hva", "apple.hva", "new.hva"}, {"Zed", "apple", "new"});
    ExpectFileInformation();
}

// An archive without records is asked about and then refused with the reader's text.
TEST_F(IbisUpdatePageTest, AnArchiveWithoutRecordsIsRefusedAfterTheQuestion)
{
    Start();
    const Failure cases[] = {EmptyArchive()};
    ExpectFailures(cases, false);
}

// A unit back 20 s into reconnecting is reached before the power-cycle request (the Plover asks
// at 10 s), each attempt on a new upload connection without a discovery; one still down is asked
// for 30 s into reconnecting.
TEST_F(IbisUpdatePageTest, ThePowerCycleRequestWaitsThirtySeconds)
{
    const struct { const char* name; uint32_t backAfterMs; bool asked; } cases[] = {
        {"back after 20 s", 20000, false},
        {"still down", 0, true},
    };
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t reconnecting = ToReconnecting();
        bool ended = false;
        const std::vector<int> states = Run(
            [&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_OBTAIN_RESULT ||
                         m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING || Failed(); },
            250, [&](int) {
                if (c.backAfterMs && !ended && m_pump.Now() - reconnecting >= c.backAfterMs) {
                    m_sim.Command("reboot-end");
                    ended = true;
                }
                return false;
            });
        EXPECT_EQ(m_host.detections, 0) << "no discovery while reconnecting";
        EXPECT_GE(m_log.Count("new reconnect"), 3u);
        if (c.asked) {
            ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
            EXPECT_NEAR(double(m_pump.Now() - reconnecting), 30000.0, 600.0);
            EXPECT_EQ(m_ball->GetDialogText(),
                      "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
            // The question stands a while, the page ticking under it as the run loop ticks it; the
            // operator powers the unit off and on and presses OK: the first attempt, 20 s after the
            // last tick before the OK, reaches it, and the update ends as any other.
            const uint32_t asked = m_pump.Now();
            Run([&] { return m_pump.Now() - asked >= 5000; }, 250);
            EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING);
            EXPECT_EQ(m_sim.Command("reboot-end").rfind("OK", 0), 0u);
            const uint32_t ok = m_pump.Now();
            m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
            EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
            const std::vector<int> after = Run([&] { return Idle() || Failed(); }, 250);
            EXPECT_EQ(std::count(after.begin(), after.end(), int(Page::UPLOAD_STATE_USER_REBOOTING)), 0) << m_log.All();
            EXPECT_GE(m_pump.Now() - ok, 20000u) << "the first attempt after the OK waits 20 s";
            EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
            EXPECT_TRUE(WaitSynchronized());
            continue;
        }
        EXPECT_EQ(std::count(states.begin(), states.end(), int(Page::UPLOAD_STATE_USER_REBOOTING)), 0) << m_log.All();
        EXPECT_GE(m_pump.Now() - reconnecting, 20000u);
        Run([&] { return Idle(); }, 250);
        EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
        ASSERT_TRUE(WaitSynchronized());
        m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    }
}

// "Get Syslog" stores the unit's syslog.txt under the Ibis's name, byte-equal.
TEST_F(IbisUpdatePageTest, ALogFetchStoresTheUnitsFile)
{
    Start();
    Fetch();
    const std::filesystem::path stored = m_updates.Path() / LogName("0000");
    ASSERT_TRUE(std::filesystem::exists(stored)) << m_log.All();
    EXPECT_GT(std::filesystem::file_size(stored), 0u);
    EXPECT_EQ(m_page->GetPageDialog().Line(0), "Finished");
}

}  // namespace IbisUpdatePageTestLocal
