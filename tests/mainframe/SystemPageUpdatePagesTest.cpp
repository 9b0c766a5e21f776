/*
 * Checks the Update and Service pages against real files in a temporary folder: which names each
 * tab lists, which tabs the cards bring, what a press asks before an upload and how a log is
 * shown. SetUp fills the folder and points the host at it, and Make builds a frame that must have
 * both pages. Tests that need another folder or hardware mode set it before Make. They then press
 * tabs and buttons by notification and read back the lists and dialog texts.
 */
#include "mainframe/SystemPageServicePage.h"
#include "mainframe/SystemPageSWUpdatePage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/DialogText.h"
#include "tests/support/TestPaths.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageUpdatePagesTestLocal {

namespace {

using Base = SystemPage::SWUpdateBase;

// The "Update" and "Service" pages of a second-generation frame over a prepared update folder.
class UpdatePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        // Utility mode 1 gives the frame its Service page, which Make insists on.
        host.utilityMode = 1;
        host.updateFolder = folder.Path().string() + "/";
        // B, AB and A are created out of order, so a list in creation order would fail the sorting
        // test, and notes.doc belongs to no tab. Each temporary stream closes at the end of its
        // statement, so the file is complete before a page looks for it.
        for (const char* name : {"B.CND", "AB.CND", "A.CND", "A1.APK", "D2.ARM", "N.ETH", "L.IO8", "CNDBOOT.CTL",
                                 "RS17_Frame.TXT", "notes.doc"})
            std::ofstream(folder.File(name)) << name;
    }
    // The ball is shut down and destroyed while the theme is still set and the root still exists.
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // Returns void because ASSERT_NE leaves the function with a plain return. A failure ends Make
    // only; the calling test goes on.
    void Make(int32_t type)
    {
        if (ball)
            ball->Shutdown();
        // The new ball is built before reset destroys the old one, which is why the old one is
        // shut down first.
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", type)));
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->GetSystemPage().Update(), nullptr);
        ASSERT_NE(ball->GetSystemPage().Service(), nullptr);
    }
    // Dereferenced without a test: valid only after a Make whose assertions held.
    SystemPage::SWUpdatePage& Update() { return *ball->GetSystemPage().Update(); }
    SystemPage::ServicePage& Service() { return *ball->GetSystemPage().Service(); }
    void Receive(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        // Held until the function returns, so the value is written under the task's lock.
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }
    static std::vector<std::string> Rows(Base::FileSubPage& page) { return page.List().m_names; }
    static void Press(UiBall& ball) { ball.SendNotify(NOTIFY_ACTIVATED, 0); }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    testpaths::TempDir folder;
    UiBall root;
    // Declared last and so destroyed first, ahead of the root, folder and host it was built on.
    std::unique_ptr<CondorBall> ball;
};

TEST_F(UpdatePagesTest, EachKindListsItsFilesPerEditionInByteOrder)
{
    const struct {
        const char* name;
        int32_t type;
        int tab;
        // In byte order "A.CND" precedes "AB.CND", because '.' (0x2E) is below 'B' (0x42). Tab 1
        // lists .APK files for a Condor but .ARM files for a Kite or Merlin.
        std::vector<std::string> rows;
    } cases[] = {
        {"Condor frame files", DEVICE_CONDOR_GEN2, 0, {"A.CND", "AB.CND", "B.CND"}},
        {"Condor DSP files", DEVICE_CONDOR_GEN2, 1, {"A1.APK"}},
        {"Kite DSP files", DEVICE_KITE_GEN2, 1, {"D2.ARM"}},
        {"Merlin DSP files", DEVICE_MERLIN_GEN2, 1, {"D2.ARM"}},
        {"network files", DEVICE_CONDOR_ALT_GEN2, 2, {"N.ETH"}},
        {"Lattice files", DEVICE_CONDOR_GEN2, 3, {"L.IO8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.type);
        // The press goes straight to the tab, so tab 3 opens although no Lattice has been
        // reported.
        Press(Update().SubPage(c.tab).Tab());
        EXPECT_TRUE(Update().SubPage(c.tab).IsVisible());
        EXPECT_EQ(Rows(Update().SubPage(c.tab)), c.rows);
    }
    const struct {
        const char* name;
        int tab;
        std::vector<std::string> rows;
        bool updateShown;
    } service[] = {
        {"control files", 0, {"CNDBOOT.CTL"}, true},
        {"result logs", 1, {"RS17_Frame.TXT"}, false},
        {"Trellis files", 2, {"L.IO8"}, true},
    };
    // Runs on the Condor GEN2 frame left by the last row above. L.IO8 appears under the Trellis
    // tab here as it did under the Lattice tab there.
    for (const auto& c : service) {
        SCOPED_TRACE(c.name);
        Press(Service().SubPage(c.tab).Tab());
        EXPECT_EQ(Rows(Service().SubPage(c.tab)), c.rows);
        EXPECT_EQ(Service().Button(SystemPage::ServicePage::ID_UPDATE).IsVisible(), c.updateShown);
        EXPECT_EQ(Service().Button(SystemPage::ServicePage::ID_SHOW_LOG).IsVisible(), !c.updateShown);
        EXPECT_EQ(Service().Button(SystemPage::ServicePage::ID_GET_LOG).IsVisible(), !c.updateShown);
    }
}

TEST_F(UpdatePagesTest, CardTabsFollowTheCardTypes)
{
    Make(DEVICE_CONDOR_GEN2);
    const struct {
        const char* name;
        uint8_t group;
        int32_t card;
        bool lattice, trellis;
    } cases[] = {
        {"no cards", 13, 0, false, false},
        {"Lattice in slot B", 13, 7, true, false},
        {"Trellis in slot A", 12, 5, false, true},
        {"Trellis in slot C", 14, 5, false, true},
        {"Lattice in slot A is not slot B", 12, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears slots A, B and C, groups 12 to 14, since one frame serves all the rows and an
        // earlier card would keep its tab shown.
        for (uint8_t g = 12; g <= 14; ++g)
            Receive(6, g, 0, 0);
        Receive(6, c.group, 0, c.card);
        // Receive only stores the value in the frame's task; the pages are refreshed before their
        // tabs are checked.
        Update().Refresh();
        Service().Refresh();
        EXPECT_EQ(Update().SubPage(3).Tab().IsVisible(), c.lattice);
        EXPECT_EQ(Service().SubPage(2).Tab().IsVisible(), c.trellis);
    }
}

TEST_F(UpdatePagesTest, UpdateAsksWithTheFileAndRefusesWhileAutoLogging)
{
    const struct {
        const char* name;
        int tab;
        int32_t hardware;
        bool autoLogging;
        // Each row fills either this or message: the question belongs to the page's own dialog,
        // the refusal to the device ball's.
        std::string dialog;   // the page's question
        std::string message;  // the device ball's message
    } cases[] = {
        {"frame, desktop", 0, 0, false,
         "NOTE: The Helm may become unresponsive\nfor several minutes.\nPlease do not quit during update!\n\n"
         "Update Frame SW\nfrom 'A.CND'?", ""},
        {"net, controller", 2, 2, false,
         "NOTE: The Helm may become unresponsive\nfor several minutes.\nPlease do not turn off the Helm during "
         "update!\n\nUpdate Net SW\nfrom 'N.ETH'?", ""},
        {"DSP", 1, 0, false,
         "Please be patient.\nDSP update takes more than\n5 minutes to complete.\n\nUpdate DSP SW\nfrom 'A1.APK'?", ""},
        {"auto logging on", 0, 0, true, "", "Please disable Auto Logging before\nuploading software"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 2 changes the warning from not quitting to not turning off the Helm.
        host.hardwareMode = c.hardware;
        host.autoLogging = c.autoLogging;
        Make(DEVICE_CONDOR_GEN2);
        Press(Update().SubPage(c.tab).Tab());
        // No row is chosen by the test, yet the question names a file: the first in the list, such
        // as A.CND out of three.
        Press(Update().UpdateButton());
        DialogBall& dialog = Update().GetPageDialog();
        // The page's dialog counts as open when it has a parent.
        EXPECT_EQ(dialog.GetParent() != nullptr, !c.dialog.empty());
        if (!c.dialog.empty()) {
            EXPECT_EQ(DialogText(dialog), c.dialog);
        }
        EXPECT_EQ(ball->IsDialogShown(), !c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(ball->GetDialogText(), c.message);
        }
    }
    // The Service page asks even while automatic logging is on.
    host.autoLogging = true;
    Press(Service().SubPage(0).Tab());
    Press(Service().Button(SystemPage::ServicePage::ID_UPDATE));
    EXPECT_EQ(DialogText(Service().GetPageDialog()), "Upload Control file\n'CNDBOOT.CTL'?");
}

TEST_F(UpdatePagesTest, AnEmptyListAsksNothing)
{
    // This subfolder is not created, so the page finds no files.
    host.updateFolder = folder.File("empty") + "/";
    Make(DEVICE_CONDOR_GEN2);
    // An empty list holds one empty row, not zero rows, so the update button has to treat an empty
    // name as nothing to send.
    EXPECT_EQ(Rows(Update().SubPage(0)), std::vector<std::string>{""});
    Press(Update().UpdateButton());
    EXPECT_EQ(Update().GetPageDialog().GetParent(), nullptr);
    EXPECT_FALSE(ball->IsDialogShown());
}

// A frame's log is shown as it is: its "%s" and "%n" are text, and only the first 512 bytes.
TEST_F(UpdatePagesTest, ShowLogShowsTheLogsTextAsText)
{
    std::string log = "Result %s %n %x\n";
    // The first line has 16 characters with its newline, so the log is 616 long and must be cut to
    // 512.
    log += std::string(600, 'x');
    std::ofstream(folder.File("RS17_Frame.TXT"), std::ios::trunc) << log;
    Make(DEVICE_CONDOR_GEN2);
    Press(Service().SubPage(1).Tab());
    Press(Service().Button(SystemPage::ServicePage::ID_SHOW_LOG));
    DialogBall& dialog = Service().GetPageDialog();
    ASSERT_NE(dialog.GetParent(), nullptr);
    // Format signs in the log come through unchanged, which fails if the text is ever used as a
    // format string.
    EXPECT_EQ(dialog.Line(0), "Result %s %n %x");
    EXPECT_EQ(DialogText(dialog).size(), 512u);

    // The file goes after the list was read, so its row remains and the next press must report
    // that it cannot be opened.
    std::remove(folder.File("RS17_Frame.TXT").c_str());
    Press(Service().Button(SystemPage::ServicePage::ID_SHOW_LOG));
    EXPECT_EQ(DialogText(dialog), "Could not open file");
}

}  // namespace

}  // namespace SystemPageUpdatePagesTestLocal
