// The library's bank page on a frame ball without a link: which tabs each edition and hardware
// mode has, how the tabs pair source and destination, and the bank folder's files.
#include "mainframe/LibraryBankPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace LibraryBankPageTestLocal {

namespace {

// Hosts a frame ball on a headless screen, with a temporary data folder standing in for the
// host's. The page's controls are driven by sending it the notifications a press would cause.
class LibraryBankPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is made current before any ball is created and is withdrawn after the last one
        // is gone.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        host.dataFolder = data.Path().string();
    }
    void TearDown() override
    {
        // There is no ball when a test fails before Make. Otherwise it is shut down and destroyed
        // while the theme and the root it hangs on still exist.
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // The hardware mode is set before the ball is built, because the page's layout follows from
    // it. The returned reference belongs to the current ball and ends with the next call of Make.
    LibraryBankPage& Make(int32_t type, int32_t hardwareMode)
    {
        host.hardwareMode = hardwareMode;
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", type)));
        EXPECT_NE(ball, nullptr);
        EXPECT_NE(ball->GetBankPage(), nullptr);
        return *ball->GetBankPage();
    }
    // The library page shown and the bank page's tab pressed, as the operator does.
    LibraryBankPage& Open(int32_t type, int32_t hardwareMode)
    {
        LibraryBankPage& page = Make(type, hardwareMode);
        ball->SetVisible(true);
        ball->GetLibraryPage().SetActive(true);
        ball->GetLibraryPage().Notify(NOTIFY_ACTIVATED, &page.Tab(), 0);   // the tab sits in the library page
        return page;
    }
    // The page tells its controls apart by the sender's address, so the control itself has to be
    // passed and not a copy.
    static void Press(LibraryBankPage& page, UiBall& sender) { page.Notify(NOTIFY_ACTIVATED, &sender, 0); }
    static std::vector<std::string> Rows(LibraryBankPage::FileSubPage& sub)
    {
        std::vector<std::string> rows;
        for (int32_t r = 0; r < sub.List().GetCount(); ++r)
            rows.push_back(sub.List().GetItemText(r));
        return rows;
    }
    // The folder must exist already, as opening a stream does not create one. The content is a
    // single letter: the tests here depend on file names.
    static void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    testpaths::TempDir data;
    UiBall root;
    std::unique_ptr<CondorBall> ball;
};

TEST_F(LibraryBankPageTest, TabsByEditionAndHardwareMode)
{
    // Positions are those of the controls' design; the rectangles start 4 further left and up,
    // hence the - 4 in the checks. The copy button is measured from the page's right edge: -55
    // gives a left of width - 59. A row without files leaves its file tab position and word
    // unused.
    const struct {
        const char* name;
        int32_t type, mode;
        bool floppy, files;
        int32_t fileTabX, tabY, copyX, copyY;
        const char* fileWord;
    } cases[] = {
        {"Condor on a PC", DEVICE_CONDOR, 0, true, true, 205, 75, -55, 75, "File"},
        {"GEN2 frame: no floppy, file tab 60 further left", DEVICE_CONDOR_GEN2, 0, false, true, 145, 75, -55, 75, "File"},
        {"Kite GEN2 on the second controller", DEVICE_KITE_GEN2, 2, false, true, 145, 75, -55, 75, "Shared"},
        {"Condor on the first controller", DEVICE_CONDOR, 1, true, false, 0, 20, -76, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryBankPage& page = Make(c.type, c.mode);
        const int32_t w = page.Width();
        EXPECT_EQ(page.HasFloppy(), c.floppy);
        EXPECT_EQ(page.HasFiles(), c.files);
        EXPECT_EQ(page.SourceBanks().Tab().GetRect().top, c.tabY - 4);
        EXPECT_EQ(page.SourceBanks().Tab().GetRect().left, 85 - 4);
        EXPECT_EQ(page.DestinationBanks().Tab().GetRect().left, 305 - 4);
        // A tab page that an edition lacks still exists as an object but is not attached to the
        // page, so its parent is what tells whether it is offered.
        EXPECT_EQ(page.SourceFloppy().GetParent() == &page, c.floppy);
        EXPECT_EQ(page.SourceFiles().GetParent() == &page, c.files);
        EXPECT_EQ(page.FolderField().GetParent() == &page, c.files);
        if (c.files) {
            EXPECT_EQ(page.SourceFiles().Tab().GetRect().left, c.fileTabX - 4);
            // Destination tabs stand 220 to the right of their source tabs, for files as for banks
            // (85 and 305).
            EXPECT_EQ(page.DestinationFiles().Tab().GetRect().left, c.fileTabX + 220 - 4);
            EXPECT_EQ(page.DestinationFiles().Tab().Text(1), c.fileWord);
        }
        EXPECT_EQ(page.CopyButton().GetRect().left, w + c.copyX - 4);
        EXPECT_EQ(page.CopyButton().GetRect().top, c.copyY - 4);
    }
}

// One side of a copy must be a bank, so choosing a floppy or file on one side brings the banks
// back on the other. The buttons follow the destination: a bank can be renamed and deleted, a file
// deleted, and a floppy neither.
TEST_F(LibraryBankPageTest, TabsPairSourceAndDestination)
{
    LibraryBankPage& page = Open(DEVICE_CONDOR, 0);
    ASSERT_TRUE(page.IsVisible());
    EXPECT_TRUE(page.SourceBanks().IsVisible());
    EXPECT_TRUE(page.DestinationBanks().IsVisible());

    Press(page, page.DestinationFloppy().Tab());
    EXPECT_TRUE(page.DestinationFloppy().IsVisible());
    EXPECT_FALSE(page.DestinationBanks().IsVisible());
    EXPECT_FALSE(page.RenameButton().IsVisible());
    EXPECT_FALSE(page.DeleteButton().IsVisible());
    EXPECT_EQ(Rows(page.DestinationFloppy()), (std::vector<std::string>{"<New file>"}))
        << "no disk service: the marker alone";

    // The destination still stands on the floppy from the step before, so this press has to change
    // both sides.
    Press(page, page.SourceFloppy().Tab());
    EXPECT_TRUE(page.SourceFloppy().IsVisible());
    EXPECT_FALSE(page.SourceBanks().IsVisible());
    EXPECT_TRUE(page.DestinationBanks().IsVisible()) << "a floppy source copies into a bank";
    EXPECT_FALSE(page.DestinationFloppy().IsVisible());
    EXPECT_TRUE(page.RenameButton().IsVisible());
    EXPECT_TRUE(page.DeleteButton().IsVisible());

    // The reverse case: the source stands on the floppy and has to return to the banks.
    Press(page, page.DestinationFiles().Tab());
    EXPECT_TRUE(page.DestinationFiles().IsVisible());
    EXPECT_TRUE(page.SourceBanks().IsVisible()) << "a file destination is written from a bank";
    EXPECT_FALSE(page.SourceFloppy().IsVisible());
    EXPECT_FALSE(page.RenameButton().IsVisible());
    EXPECT_TRUE(page.DeleteButton().IsVisible());
}

TEST_F(LibraryBankPageTest, BankFolderFilesOfTheType)
{
    const std::filesystem::path folder = data.Path() / "Condor Presets";
    LibraryBankPage& page = Open(DEVICE_CONDOR, 0);
    // Opening the page stores the folder in the host, with a closing slash added.
    EXPECT_EQ(host.bankFolder, folder.string() + "/") << "an empty setting becomes the edition's folder";

    std::filesystem::create_directories(folder);
    // The ending names the library: _CNDS.syx is a scene bank and _CNDE.syx an engine bank. The
    // .bak file holds the right ending but not at its end, so it must not be listed.
    for (const char* name : {"Live_CNDS.syx", "Alpha_CNDS.syx", "alpha_CNDS.syx", "Engine_CNDE.syx", "Live_CNDS.syx.bak"})
        Touch(folder / name);
    // The rows expected below hold for kind 0, scenes; another kind would list other files.
    ASSERT_EQ(ball->GetLibrarySelection().GetKind(), 0);
    Press(page, page.SourceFiles().Tab());
    // Capitals sort before small letters, so "alpha" comes after "Live", and the two spellings of
    // alpha remain separate entries.
    EXPECT_EQ(Rows(page.SourceFiles()), (std::vector<std::string>{"Alpha", "Live", "alpha"})) << "byte order, scenes only";

    Press(page, page.DestinationFiles().Tab());
    EXPECT_EQ(Rows(page.DestinationFiles()), (std::vector<std::string>{"<New file>", "Alpha", "Live", "alpha"}));

    // Delete the selected "Live" file after the question.
    page.DestinationFiles().List().SetSelection(2);
    // Row 0 is the "<New file>" marker, which puts "Live" in row 2.
    Press(page, page.DeleteButton());
    DialogBall& dialog = page.GetPageDialog();
    // The dialog hangs on the page while the question is open; pressing Delete must not have
    // removed anything by itself.
    ASSERT_EQ(dialog.GetParent(), &page);
    EXPECT_EQ(dialog.Line(0), "Delete file 'Live'?");
    ASSERT_EQ(dialog.ButtonCount(), 2);
    // The first button confirms. The dialog's buttons report to the page like its own controls.
    Press(page, *dialog.Button(0));
    EXPECT_FALSE(std::filesystem::exists(folder / "Live_CNDS.syx"));
    // The backup shares the whole name of the deleted file as its beginning, so its survival shows
    // that exactly one file was removed.
    EXPECT_TRUE(std::filesystem::exists(folder / "Live_CNDS.syx.bak"));
    EXPECT_EQ(Rows(page.DestinationFiles()), (std::vector<std::string>{"<New file>", "Alpha", "alpha"}));

    // Another folder through the field, then "Default" back.
    const std::filesystem::path other = data.Path() / "other";
    std::filesystem::create_directories(other);
    Touch(other / "Mine_CNDS.syx");
    page.FolderField().SetText(other.string().c_str());
    // Setting the text does not apply it; the folder is taken over when the field reports that
    // editing is done.
    page.Notify(NOTIFY_EDIT_DONE, &page.FolderField(), 0);
    EXPECT_EQ(host.bankFolder, other.string() + "/");
    // The source side shows banks at this point, yet its file list has been read again from the
    // new folder.
    EXPECT_EQ(Rows(page.SourceFiles()), (std::vector<std::string>{"Mine"}));
}

// Both files would be shown as "Show", so a single row means that one ending was accepted and the
// other passed over.
TEST_F(LibraryBankPageTest, KiteFramesKeepTheirOwnFolderAndNames)
{
    const std::filesystem::path folder = data.Path() / "Kite Presets";
    std::filesystem::create_directories(folder);
    Touch(folder / "Show_KiteS.syx");
    Touch(folder / "Show_CNDS.syx");
    LibraryBankPage& page = Open(DEVICE_KITE, 0);
    EXPECT_EQ(host.bankFolder, folder.string() + "/");
    Press(page, page.SourceFiles().Tab());
    EXPECT_EQ(Rows(page.SourceFiles()), (std::vector<std::string>{"Show"}));
}

TEST_F(LibraryBankPageTest, FolderRulesOnTheController)
{
    // The temporary path is absolute and already begins with a slash; one more in front gives it
    // the form of a share.
    const std::string share = "/" + (data.Path() / "share").string() + "/";   // "//tmp/...": a share path
    const struct {
        const char* name;
        int32_t mode;
        std::string path;
        bool valid;
    } cases[] = {
        {"PC, a local folder (made)", 0, (data.Path() / "made").string() + "/", true},
        {"PC, empty", 0, "", true},
        {"controller, a local folder", 2, (data.Path() / "local").string() + "/", false},
        {"controller, a drive letter", 3, "C:/Presets/", false},
        {"controller, a share path", 2, share, true},
        {"first controller, a local folder", 1, "/tmp/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page is made for each case, since the rule depends on the mode: a PC takes local
        // folders and an empty path, while the controller cases accept the share path and refuse
        // local ones.
        LibraryBankPage& page = Make(DEVICE_CONDOR, c.mode);
        EXPECT_EQ(page.CheckBankFolder(c.path), c.valid);
    }
    // Accepting a local folder on the PC also creates it. A refused path must leave no folder
    // behind.
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "made"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "local"));
}

}  // namespace

}  // namespace LibraryBankPageTestLocal
