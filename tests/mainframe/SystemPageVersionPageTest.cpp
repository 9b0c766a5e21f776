/*
 * Drives a frame's version page without a real frame and checks what its rows, title, button and
 * dialog show. Installed versions come from parameters set on the frame's task, published ones
 * from a text file whose path the fake host holds, so both have to be in place before the page
 * refreshes. A refresh comes by one of three paths: a page-active notice, a direct UpdateTexts
 * call, or a fetch begun by the button and completed over ticks. Make replaces the ball, so a page
 * reference from an earlier call is dead afterwards.
 */
#include "mainframe/SystemPageVersionPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/platform/net/HttpTestServer.h"
#include "tests/support/TestPaths.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageVersionPageTestLocal {

namespace {

using VersionPage = SystemPage::VersionPage;

// Packs a version as the parameters carry it, major above the low byte: V(3, 20) is 3 * 256 + 20 =
// 788 and shows as "3.20". The minor must stay within 0..255, or it would run into the major.
int32_t V(int32_t major, int32_t minor)
{
    return (major << 8) | minor;
}

// A frame's ball on a 640 x 480 root with its version page; the frame's values go straight into
// the task's mirror; the host's version-info file lies in a folder of the test's own.
class VersionPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        // Only the path is set; no file exists until a test calls WriteInfo or a fetch stores one.
        host.versionInfoPath = dir.File("VersionInfo.txt");
    }
    void TearDown() override
    {
        Drop();
        // The theme is a member and dies with the fixture, so the global pointer is cleared, and
        // only after the ball is gone.
        UiTheme::SetCurrent(nullptr);
    }
    // Builds a fresh ball of the given type on the shared root. The returned page belongs to that
    // ball and lives until the next Make or Drop.
    VersionPage& Make(int32_t type)
    {
        Drop();
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", type)));
        EXPECT_NE(ball, nullptr);
        ball->SetVisible(true);
        return ball->GetSystemPage().VersionEditor();
    }
    // Stops the page's work, then shuts the ball down, then frees it. Without a ball it does
    // nothing, which lets the first Make and TearDown call it freely.
    void Drop()
    {
        if (ball) {
            ball->GetSystemPage().StopWork();
            ball->Shutdown();
        }
        ball.reset();
    }
    // Writes one value while holding the task's mutex; the key releases it on return. The tests
    // trigger the page's refresh themselves afterwards.
    void Set(uint8_t group, int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(6, group, id, value);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the page reads it. Earlier content is replaced; an empty text still leaves a file, of zero
    // bytes.
    void WriteInfo(const std::string& text) { std::ofstream(host.versionInfoPath, std::ios::binary) << text; }
    // Presses the button and ticks the page until the fetch has been taken up.
    bool Fetch(VersionPage& page)
    {
        if (!page.UpdateButton())
            return false;
        page.Notify(NOTIFY_ACTIVATED, page.UpdateButton(), 0);
        // The page must report fetching right after the press. Without this check a press that
        // started nothing would look like a finished fetch.
        if (!page.IsFetching())
            return false;
        // Sleeps in real time, 2000 passes of 10 ms or about 20 s at most, while the tick's own
        // clock advances 10 per pass. Running out of passes makes Fetch return false.
        for (int i = 0; i < 2000 && page.IsFetching(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            page.Tick(static_cast<uint32_t>(i), static_cast<uint32_t>(i * 10));
        }
        return !page.IsFetching();
    }

    // Members are destroyed in reverse order, so a ball still held would go before the root it
    // sits on, and the root before the host, theme and screen.
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    testpaths::TempDir dir;
    UiBall root;
    std::unique_ptr<CondorBall> ball;
};

TEST_F(VersionPageTest, FrameAndDspMismatchAndPublishedVersionsMarkTheRows)
{
    // In the first row the frame at 3.20 is older than the DSP at 3.24, so the frame is marked
    // required. 3.30 is published for both, yet only the DSP gets an available note, as the
    // required mark takes its place on the frame. A frame value of 0 counts as not read: it shows
    // N/A and raises no mismatch, although 0 is below 3.20.
    const struct {
        const char* name;
        int32_t type, utility;
        int32_t frame, dsp;
        const char* info;
        bool frameRequired, dspRequired, frameAvailable, dspAvailable, appAvailable;
        const char* frameText;
    } cases[] = {
        {"frame behind the DSP: required, and no available note", DEVICE_KITE, 0, V(3, 20), V(3, 24),
         "Kite 4.10; 3.30; 3.30; 8.06;\n", true, false, false, true, false, "3.20"},
        {"DSP behind the frame", DEVICE_KITE, 0, V(3, 24), V(3, 20), "Kite 4.10; 3.30; 3.30; 8.06;\n", false, true,
         true, false, false, "3.24"},
        {"frame not read yet", DEVICE_KITE, 0, 0, V(3, 20), "Kite 4.10; 3.30; 3.30; 8.06;\n", false, false, false,
         true, false, "N/A"},
        {"a newer application published", DEVICE_CONDOR_GEN2, 0, V(5, 51), V(5, 51),
         "CONDORGEN2 9.00; 5.51; 5.51; 9.00;\n", false, false, false, false, true, "5.51"},
        {"no file: no notes", DEVICE_CONDOR_GEN2, 0, V(5, 10), V(5, 10), "", false, false, false, false, false,
         "5.10"},
        {"the other edition's line counts for nothing", DEVICE_KITE_GEN2, 0, V(3, 20), V(3, 20),
         "Kite 9.10; 9.30; 9.30; 9.06;\n", false, false, false, false, false, "3.20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.utilityMode = c.utility;
        WriteInfo(c.info);
        VersionPage& page = Make(c.type);
        Set(127, 64, c.frame);
        Set(11, 27, c.dsp);
        // Sent last, once the file and both parameters are in place, so that the page compares
        // this case's values.
        page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);
        EXPECT_EQ(page.Required(VersionPage::ROW_FRAME).IsVisible(), c.frameRequired);
        EXPECT_EQ(page.Required(VersionPage::ROW_DSP).IsVisible(), c.dspRequired);
        EXPECT_EQ(page.Available(VersionPage::ROW_FRAME).IsVisible(), c.frameAvailable);
        EXPECT_EQ(page.Available(VersionPage::ROW_DSP).IsVisible(), c.dspAvailable);
        EXPECT_EQ(page.Available(VersionPage::ROW_APP).IsVisible(), c.appAvailable);
        EXPECT_EQ(page.Value(VersionPage::ROW_FRAME).Text(), c.frameText);
    }
}

TEST_F(VersionPageTest, TitleAndCardRowsFollowTheEdition)
{
    // The slot value picks the card row: 0 hides it, 5 labels it Trellis, 7 Lattice. The firmware
    // row also depends on the frame version: with a Lattice card it is hidden at V(2, 6) = 518 and
    // shown at V(2, 7) = 519.
    const struct {
        const char* name;
        int32_t type, frame, slotBCard;
        const char* title;
        bool cardRow;
        const char* cardLabel;
        bool firmwareRow;
    } cases[] = {
        {"Condor", DEVICE_CONDOR, V(5, 10), 0, "Condor Ebony", false, "", false},
        {"Ivory GEN2 with a Trellis card", DEVICE_CONDOR_ALT_GEN2, V(6, 0), 5, "Condor Ivory GEN2", true,
         "Trellis SW version:", false},
        {"Kite 2.06 with a Lattice card: no firmware row", DEVICE_KITE, V(2, 6), 7, "Kite", true,
         "Lattice SW version:", false},
        {"Kite 2.07 with a Lattice card", DEVICE_KITE, V(2, 7), 7, "Kite", true, "Lattice SW version:", true},
        {"Merlin GEN2, no card", DEVICE_MERLIN_GEN2, V(3, 0), 0, "Merlin GEN2", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VersionPage& page = Make(c.type);
        Set(127, 64, c.frame);
        Set(13, 0, c.slotBCard);
        // The card versions are filled in for every case, even without a card, so a hidden row
        // can't be explained by a missing version.
        Set(13, 102, V(1, 2));
        Set(13, 104, V(1, 1));
        Set(13, 43, V(2, 3));
        page.UpdateTexts();
        EXPECT_EQ(page.Title().Text(), c.title);
        EXPECT_EQ(page.Label(VersionPage::ROW_CARD).IsVisible(), c.cardRow);
        if (c.cardRow) {
            EXPECT_EQ(page.Label(VersionPage::ROW_CARD).Text(), c.cardLabel);
        }
        EXPECT_EQ(page.Value(VersionPage::ROW_CARD_FW).IsVisible(), c.firmwareRow);
        EXPECT_FALSE(page.Available(VersionPage::ROW_CARD).IsVisible()) << "outside DEVELOP never";
    }
}

TEST_F(VersionPageTest, TheButtonFetchesTheFileFromTheAddressInTheSettings)
{
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    // The number of pairs decides what is published: three give neither value, four give the
    // frame's, five add the Lattice one. In the last row the KiteGEN2 line comes first with 9.25,
    // and a Kite must pass over it and take 3.26, so a shared beginning of the name is not a
    // match.
    const struct {
        const char* name;
        int32_t type;
        const char* file;
        const char* frame;
        const char* lattice;
    } cases[] = {
        {"three pairs: nothing published", DEVICE_KITE, "DATE2011.03.15\r\nKite 4.10; 3.24; 3.20;\r\n", "N/A", "N/A"},
        {"four pairs", DEVICE_KITE, "DATE2011.03.15\r\nKite4.10; 3.24; 3.20; 8.06;\r\n", "3.24", "N/A"},
        {"five pairs", DEVICE_KITE_GEN2, "DATE2011.03.15\r\nKiteGEN2 4.10; 3.25; 3.20; 8.06; 1.02;\r\n", "3.25",
         "1.02"},
        {"Kite against KiteGEN2", DEVICE_KITE,
         "DATE2011.03.15\nKiteGEN2 9.10; 9.25; 9.20; 9.06; 9.02;\nKite 4.10; 3.26; 3.20; 8.06;\n", "3.26", "N/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the previous case's copy gone, the versions read can only come from the server.
        std::remove(host.versionInfoPath.c_str());
        std::ofstream(server.Root() / "VersionInfo.txt", std::ios::binary) << c.file;
        host.versionInfoUrl = server.Url("VersionInfo.txt");
        VersionPage& page = Make(c.type);
        ASSERT_TRUE(Fetch(page));
        ASSERT_GE(page.Dialog().LineCount(), 1);
        EXPECT_EQ(page.Dialog().Line(0), "Version info updated");
        EXPECT_EQ(FrameVersionInfo::VersionText(page.Published().frame), c.frame);
        EXPECT_EQ(FrameVersionInfo::VersionText(page.Published().lattice), c.lattice);
        EXPECT_EQ(page.LatestInfo().Text(), "Latest info: 2011.03.15");
    }
}

TEST_F(VersionPageTest, ARefusedConnectionSaysSoAndKeepsTheEarlierFile)
{
    WriteInfo("DATE2011.03.15\nKite 4.10; 3.24; 3.20; 8.06;\n");
    {
        HttpTestServer server;   // a port that was just free and is closed again
        ASSERT_TRUE(server.Running());
        host.versionInfoUrl = server.Url("VersionInfo.txt");
    }
    VersionPage& page = Make(DEVICE_KITE);
    // True means only that the attempt has ended, not that it succeeded; the dialog tells which.
    ASSERT_TRUE(Fetch(page));
    ASSERT_GE(page.Dialog().LineCount(), 1);
    EXPECT_EQ(page.Dialog().Line(0), "Web connection failed");
    EXPECT_NE(page.Dialog().Symbol(), 0);
    EXPECT_EQ(FrameVersionInfo::VersionText(page.Published().frame), "3.24") << "the earlier file read again";
    // An empty address still starts a fetch, which ends with the same message as a refused
    // connection.
    host.versionInfoUrl.clear();
    ASSERT_TRUE(Fetch(page));
    EXPECT_EQ(page.Dialog().Line(0), "Web connection failed") << "no address set";
}

TEST_F(VersionPageTest, TheFirstGenerationControllerHasNoUpdateButton)
{
    // Set before Make, because the page and its button are created there; the second mode
    // therefore needs a new ball.
    host.hardwareMode = 1;
    EXPECT_EQ(Make(DEVICE_KITE).UpdateButton(), nullptr);
    host.hardwareMode = 0;
    EXPECT_NE(Make(DEVICE_KITE).UpdateButton(), nullptr);
}

}  // namespace

}  // namespace SystemPageVersionPageTestLocal
