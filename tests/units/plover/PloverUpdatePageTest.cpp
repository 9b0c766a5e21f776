// The Plover's "Update" setup page against the simulated unit (tests/sim/avocet_unit.py --family
// plover): archives made by tests/sim/hva_make.py in the update folder, the firmware upload to the
// unit's reboot and back with the Plover's texts, its failures, the reconnect deadlines on the
// manual clock, and the fetch of the unit's system log with what a failed fetch leaves behind.
// This thread ticks the page as the run loop would.
#include "comm/net/NetPorts.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/WaitFor.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

namespace PloverUpdatePageTestLocal {

using servicetest::SIM_ADDRESS;
using Page = AvocetUpdatePage;

constexpr uint32_t UNIT_ID = 0x00110000;
// Both records name 1.4.0; the unit runs 1.2.3 (svn 3999) until it takes the archive.
constexpr const char* NEW_FIRMWARE =
    "--entries 2 --set 1:SWVersion=1.4.0 --set 2:SWVersion=1.4.0 --set 1:SVNInfo=r4321";


// A port on the unit's address that takes connections and never says a word.
struct SilentServer {
    SilentServer()
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(SIM_ADDRESS);
        socklen_t length = sizeof address;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd = -1;
    int port = 0;
};

class PloverUpdatePageTest : public avocettest::UnitUpdatePageFixture<PloverBall> {
protected:
    PloverUpdatePageTest() : UnitUpdatePageFixture("plover", UNIT_ID, "Hv_Plover Test") {}
};

// Yes to the confirmation runs every state to the reboot and back; the result names the unit's
// software before and after, and the link reads the new version.
TEST_F(PloverUpdatePageTest, AnUpdateRunsToFinishedWithTheOldAndNewVersions)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    Select("new.hva");
    m_page->ConfirmUpload();
    EXPECT_EQ(m_ball->GetDialogText(), "NOTE: The Helm will become\nunresponsive for several minutes.\n\nPlease do not "
                                       "quit during update!\n\nUpdate current version 1.2.03 to\nversion 1.4.0 in "
                                       "'new.hva'?");
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_NO), 0);
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_IDLE) << "No changes nothing";
    Confirm("new.hva");
    const std::vector<int> states =
        Run([&] { return Idle(); }, 50, [&](int s) { return s == Page::UPLOAD_STATE_WAIT_RECONNECTING && !RebootSeen(); });
    const std::vector<int> road = {Page::UPLOAD_STATE_PREPARE_INITIALIZING, Page::UPLOAD_STATE_INITIALIZING,
                                   Page::UPLOAD_STATE_TRANSFERRING,         Page::UPLOAD_STATE_STORING,
                                   Page::UPLOAD_STATE_REBOOTING,            Page::UPLOAD_STATE_WAIT_RECONNECTING,
                                   Page::UPLOAD_STATE_RECONNECTING,         Page::UPLOAD_STATE_PREPARE_RESULT,
                                   Page::UPLOAD_STATE_OBTAIN_RESULT,        Page::UPLOAD_STATE_RESULT,
                                   Page::UPLOAD_STATE_IDLE};
    EXPECT_EQ(states, road) << m_log.All();
    EXPECT_EQ(m_ball->GetDialogText(), "Finished\n\n'" + m_ball->GetDeviceName() +
                                           "' firmware has been updated\nfrom version 1.2.03 (svn:3999)\nto version "
                                           "1.4.00 (svn:4321)")
        << m_log.All();
    EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=0"}), 1);
    EXPECT_TRUE(WaitSynchronized());
    EXPECT_EQ(m_ball->GetParamValue(0, 1, Page::P_SOFTWARE), 0x010400);
    EXPECT_FALSE(m_page->IsUploadActive());
}

// The archives list by their file names in byte order, shown without ".hva"; the
// file-information dialog shows each record's lines under one blank line.
TEST_F(PloverUpdatePageTest, TheFileListAndTheFileInformationFollowTheFamily)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start();
    ExpectFileList({"Zed.hva", "apple.hva", "new.hva"}, {"Zed", "apple", "new"});
    ExpectFileInformation();
}

// Every failing step ends in the error state with its own text, and the link runs again.
TEST_F(PloverUpdatePageTest, FailuresEndInTheirErrorDialogWithTheLinkBack)
{
    Archive("new.hva", NEW_FIRMWARE);
    Archive("mixed.hva", "--entries 2 --set 1:SWVersion=1.4.0 --set 2:SWVersion=1.5.0");
    Archive("other.hva", "--entries 1 --set 1:ProductID=PROD-9");
    Start();
    const Failure cases[] = {
        EmptyArchive(),
        StoreRefused(),
        TransferRefused(),
        {"records of two versions", "mixed.hva", [] {}, [] {},
         "Error initiating file transfer\n\nSoftware version mismatch"},
        {"another product", "other.hva", [] {}, [] {}, "Error initiating file transfer\n\nSoftware is not for this device"},
    };
    ExpectFailures(cases, false);
    EXPECT_EQ(m_sim.CountLog({"store new.hva", "result=3"}), 1);
}

// A reboot of 7 s on the program's clock: the progress climbs 25 to 50 over the first 5 s in steps
// of 5, then "Reconnecting" at 50, and the unit is found before the 10 s power-cycle deadline.
TEST_F(PloverUpdatePageTest, ASevenSecondRebootIsFoundBeforeThePowerCycleRequest)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    Confirm("new.hva");
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_WAIT_RECONNECTING && !m_page->IsWorking(); });
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_WAIT_RECONNECTING) << m_log.All();
    ASSERT_TRUE(WaitFor([&] { return RebootSeen(); }, 10000));
    const uint32_t reboot = m_pump.Now();
    std::vector<int32_t> progress;
    while (m_page->GetUploadState() == Page::UPLOAD_STATE_WAIT_RECONNECTING) {
        m_pump.Advance(1000);
        Tick();
        progress.push_back(m_ball->GetDialog().Progress());
    }
    EXPECT_EQ(progress, (std::vector<int32_t>{30, 35, 40, 45, 50}));
    EXPECT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    EXPECT_EQ(m_ball->GetDialogText(), "Reconnecting to '" + m_ball->GetDeviceName() + "'");
    const uint32_t reconnecting = m_pump.Now();
    bool ended = false;
    const std::vector<int> states = Run(
        [&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_OBTAIN_RESULT || Failed(); }, 250, [&](int) {
            if (!ended && m_pump.Now() - reboot >= 7000) {
                m_sim.Command("reboot-end");
                ended = true;
            }
            // The unit up again answers the reconnect in its own real time: from here the clock
            // runs at the pump's pace, not a tick's step at a time.
            return ended;
        });
    EXPECT_EQ(states.front(), Page::UPLOAD_STATE_RECONNECTING);
    EXPECT_EQ(std::count(states.begin(), states.end(), int(Page::UPLOAD_STATE_USER_REBOOTING)), 0) << m_log.All();
    EXPECT_LT(m_pump.Now() - reconnecting, 10000u) << "found before the power-cycle deadline";
    Run([&] { return Idle(); });
    EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText();
}

// A unit that stays down: the power-cycle request 10 s into reconnecting; after OK the next
// reconnect comes 20 s and the request again 40 s after the last tick before it, also when the page
// was hidden (not ticked) meanwhile: a passed deadline is due at the first tick.
TEST_F(PloverUpdatePageTest, AUnitThatStaysDownIsPowerCycled)
{
    Archive("new.hva", NEW_FIRMWARE);
    Start("60000");
    // While the unit is down, discovery misses it: the page has no upload service to try.
    m_host.onDetect = [&] { m_ball->DestroyServices(); };
    Confirm("new.hva");
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_RECONNECTING && !m_page->IsWorking(); }, 250);
    // While the unit is down the program's clock moves by the ticks' steps alone, however long a
    // tick takes on the machine.
    m_pump.SetStep(0);
    const uint32_t reconnecting = m_pump.Now();
    Run([&] { return m_page->GetUploadState() == Page::UPLOAD_STATE_USER_REBOOTING; }, 250);
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING) << m_log.All();
    // Within a tick's step of the deadline.
    EXPECT_NEAR(double(m_pump.Now() - reconnecting), 10000.0, 250.0);
    EXPECT_EQ(m_ball->GetDialogText(), "Please power '" + m_ball->GetDeviceName() + "' off and on manually.\nThen press OK");
    // However long the question stands, the deadlines run from the last tick before the OK.
    Run([] { return false; }, 5000, nullptr, 100);
    const uint32_t ok = m_pump.Now();
    Tick();
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_RECONNECTING);
    const size_t reconnects = m_log.Count("new reconnect");
    Run([&] { return m_log.Count("new reconnect") > reconnects; }, 250);
    EXPECT_GE(m_pump.Now() - ok, 20000u);
    EXPECT_LT(m_pump.Now() - ok, 21000u);
    // Hidden past the second request's time: the first tick shown again asks at once.
    m_pump.Advance(ok + 45000 - m_pump.Now());
    int state = Page::UPLOAD_STATE_RECONNECTING;
    for (int i = 0; i < 4 && state == Page::UPLOAD_STATE_RECONNECTING; ++i) {   // a step's reply is taken up first
        m_page->WaitForWorker();
        state = Tick();
    }
    EXPECT_EQ(state, Page::UPLOAD_STATE_USER_REBOOTING);
    EXPECT_LT(m_pump.Now() - ok, 46000u);
    // The unit comes back: OK, and the update finishes, its replies and the link's keepalives on
    // a clock that runs again.
    m_pump.SetStep(1);
    m_sim.Command("reboot-end");
    m_host.onDetect = [&] { Bind(); };
    for (int i = 0; i < 2; ++i) {   // the last step's reply taken up, then the question's tick
        m_page->WaitForWorker();
        Tick();
    }
    ASSERT_EQ(m_page->GetUploadState(), Page::UPLOAD_STATE_USER_REBOOTING);
    m_ball->Notify(NOTIFY_ACTIVATED, ButtonOf(DialogBall::ID_OK), 0);
    Run([&] { return Idle(); }, 250);
    EXPECT_EQ(m_ball->GetDialogText().rfind("Finished\n\n", 0), 0u) << m_ball->GetDialogText() << m_log.All();
    EXPECT_TRUE(WaitSynchronized());
}

// Two fetches on one day are stored byte-equal to the unit's log, 0000 and then 0001, the first
// with the information symbol; a name that exists only as a dangling link is not taken.
TEST_F(PloverUpdatePageTest, LogFetchesStoreTheUnitsFileUnderFreeNames)
{
    Start();
    std::filesystem::create_symlink(m_updates.Path() / "elsewhere.txt", m_updates.Path() / LogName("0001"));
    for (const char* counter : {"0000", "0002"}) {
        SCOPED_TRACE(counter);
        Fetch();
        EXPECT_EQ(m_page->GetPageDialog().Line(3), LogName(counter)) << m_page->GetPageDialog().Line(0);
        EXPECT_EQ(m_page->GetPageDialog().Symbol(), DialogBall::SYMBOL_INFORMATION);
        EXPECT_EQ(ReadAll(m_updates.Path() / LogName(counter)), ReadAll(m_unitFiles.Path() / "syslog.txt"));
        m_page->Notify(NOTIFY_ACTIVATED, m_page->GetPageDialog().Button(0), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(m_updates.Path() / "elsewhere.txt")) << "the link was not written through";
    EXPECT_TRUE(WaitSynchronized()) << "the link resumes after each fetch";
}

// A fetch that does not store its file leaves nothing in the folder, and the link resumes: a link
// dropped in the middle, a file server that never answers (the fetch times out and is cancelled
// before the upload mode is left).
TEST_F(PloverUpdatePageTest, AFailedFetchLeavesNoFile)
{
    Start();
    SilentServer silent;
    ASSERT_GT(silent.port, 0);
    const struct {
        const char* name;
        std::function<void()> arrange, undo;
        const char* first;
        int line;
        const char* text;
    } cases[] = {
        {"link dropped", [&] { m_sim.Command("ftp-cut 10"); }, [] {}, "Error", 2, "Could not transfer file."},
        {"no answer", [&] { NetPorts::SetFileTransfer(silent.port); },
         [&] { NetPorts::SetFileTransfer(m_sim.Port(1, "ftp")); }, "Transferring file timed out.", 0,
         "Transferring file timed out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Fetch();
        c.undo();
        EXPECT_EQ(m_page->GetPageDialog().Line(0), c.first);
        EXPECT_EQ(m_page->GetPageDialog().Line(c.line), c.text);
        EXPECT_EQ(m_page->GetPageDialog().Symbol(), DialogBall::SYMBOL_WARNING);
        EXPECT_FALSE(m_ball->GetPloverTask()->IsTransferring()) << "cancelled before the upload mode was left";
        EXPECT_TRUE(FilesIn(m_updates.Path()).empty());
        m_page->Notify(NOTIFY_ACTIVATED, m_page->GetPageDialog().Button(0), 0);
        EXPECT_TRUE(WaitSynchronized()) << "the link resumes";
    }
}

// A folder that refuses writing: "Write access denied." naming the folder, and no file.
TEST_F(PloverUpdatePageTest, AReadOnlyFolderIsDenied)
{
    HELM_RUN_IN_OWN_NETNS();   // and its own mounts, for the read-only one
    Start();
    ExpectReadOnlyFolderDenied();
}

}  // namespace PloverUpdatePageTestLocal
