// The library's Bank page of a Wren ball against the simulated Wren on the watched manual clock:
// the file lists of the preset type in byte order, the panes, the copies between banks and files,
// the unit's bank commands, and the file deletion.
#include "units/sysex_common/SysExLibraryBankPage.h"

#include "tests/support/WaitFor.h"
#include "tests/units/wren_finch/WrenBallRoad.h"
#include "ui/UiNotify.h"
#include "units/wren_finch/WrenLibraryPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace SysExLibraryBankPageTestLocal {

using namespace wrentest;

// Brings the library's Bank page up on a synchronised Wren ball, with preset files kept in a
// temporary data folder. Tests press the page's buttons through its methods and then look at the
// lists, the last message, the files and the commands the simulated unit was asked.
class BankPageRoad : public WrenBallRoad {
protected:
    // The data folder is set before the ball is made, and the page is shown only after the
    // synchronisation, when the unit's banks are known. The page is then told by hand that it is
    // active.
    void StartUnit(const std::vector<std::string>& options)
    {
        deviceHost.dataFolder = dir.File("data");
        std::filesystem::create_directories(deviceHost.dataFolder);
        SimWren& sim = AddUnit(options);
        ASSERT_TRUE(sim.IsReady());
        MakeBall();
        ASSERT_TRUE(Synchronise());
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&ball->GetLibraryPage().GetBankPage());
        Page().Notify(NOTIFY_PAGE_ACTIVE, &Page(), 1);
    }
    SysExLibraryBankPage& Page() { return ball->GetLibraryPage().GetBankPage(); }
    std::string Folder() const { return dir.File("data") + "/Wren Presets"; }
    // The content is a single letter, not a preset: the file lists go by the name alone.
    void Touch(const std::string& name)
    {
        std::filesystem::create_directories(Folder());
        std::ofstream(Folder() + "/" + name) << "x";
    }
    static std::vector<std::string> Texts(ListBoxBall& list)
    {
        std::vector<std::string> out;
        for (int32_t row = 0; row < list.GetCount(); ++row)
            out.push_back(list.GetItemText(row));
        return out;
    }
    static int RowOf(ListBoxBall& list, const std::string& text)
    {
        for (int32_t row = 0; row < list.GetCount(); ++row)
            if (list.GetItemText(row) == text)
                return row;
        return -1;
    }
    // Each round ticks both the fixture and the page before it looks, because the manual clock
    // does not run by itself while the unit answers in real time.
    bool TickUntil(const std::function<bool()>& condition, int ms = 10000)
    {
        return WaitFor([&] {
            Tick();
            Page().Tick(0, 0);
            return condition();
        }, ms);
    }
    // The result of the wait is dropped, so after a timeout the caller gets a shorter list. A test
    // that indexes into the commands must assert their count first.
    std::vector<std::string> MediaCommands(size_t count)
    {
        WaitFor([&] { return unit->Asked("M").size() >= count; });
        return unit->Asked("M");
    }
};

TEST_F(BankPageRoad, ListsTheTypesFilesInByteOrderAndKeepsFilesOnOneSide)
{
    StartUnit({"--banks", "0:32", "--banks", "1:32-33", "--preset-count", "4"});
    SysExLibraryBankPage& page = Page();
    // Nothing has called Touch yet, so the folder that is checked below was made by the page
    // itself.
    page.PressTab(SysExLibraryBankPage::ID_FROM_FILE);
    EXPECT_EQ(Texts(page.GetFromFileList()), (std::vector<std::string>{"<No files found>"}));
    EXPECT_EQ(Texts(page.GetToFileList()), (std::vector<std::string>{"<New file>"}));
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    page.PressCopy();   // from "<No files found>"
    EXPECT_EQ(page.GetLastMessage(), "");

    // The ending picks the type: _WrenE.syx is listed for engine presets, _WrenS.syx for system
    // presets, and other.syx for neither. The names are chosen for byte order: the capital B
    // (0x42) comes before a (0x61), and the space in "a b" (0x20) before the b in "ab" (0x62).
    for (const char* name : {"b_WrenE.syx", "B_WrenE.syx", "a b_WrenE.syx", "ab_WrenE.syx", "sys_WrenS.syx", "other.syx"})
        Touch(name);
    page.RefreshFileList();
    EXPECT_EQ(Texts(page.GetFromFileList()), (std::vector<std::string>{"B", "a b", "ab", "b"}));
    EXPECT_EQ(Texts(page.GetToFileList()), (std::vector<std::string>{"<New file>", "B", "a b", "ab", "b"}));
    page.SetPresetType(0);
    EXPECT_EQ(Texts(page.GetFromFileList()), (std::vector<std::string>{"sys"}));

    // At most one side shows files; "Rename" only while the To side shows banks.
    EXPECT_TRUE(page.FromShowsFiles());
    // Choosing files on one side turns the other side back to banks, so a copy from file to file
    // cannot be set up.
    page.PressTab(SysExLibraryBankPage::ID_TO_FILE);
    EXPECT_TRUE(page.ToShowsFiles());
    EXPECT_FALSE(page.FromShowsFiles());
    EXPECT_FALSE(page.GetRenameButton().IsVisible());
    page.PressTab(SysExLibraryBankPage::ID_FROM_FILE);
    EXPECT_TRUE(page.FromShowsFiles());
    EXPECT_FALSE(page.ToShowsFiles());
    EXPECT_TRUE(page.GetRenameButton().IsVisible());
}

TEST_F(BankPageRoad, ABankGoesToANewFileAndBackIntoAnotherBank)
{
    // Four engine banks of 20 presets each, so list rows 0 to 3 stand for banks 32 to 35.
    StartUnit({"--banks", "0:none", "--banks", "1:32-35", "--preset-count", "20"});
    SysExLibraryBankPage& page = Page();
    page.PressTab(SysExLibraryBankPage::ID_TO_FILE);
    page.GetFromBankList().SetSelection(1);   // U2:, bank 33
    page.GetToFileList().SetSelection(0);     // "<New file>"
    page.PressCopy();
    EXPECT_EQ(page.GetPending(), SysExLibraryBankPage::PENDING_TO_FILE);
    EXPECT_EQ(page.GetLastMessage(), "File name");
    // The three bad names come first and the good one last, without another PressCopy between
    // them: a refused name leaves the copy pending and another name can be entered.
    const struct { const char* name; bool valid; } names[] = {
        {"", false}, {"a.b", false}, {"../x", false}, {"My bank_2-x", true},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        page.EnterName(n.name);
        if (n.valid)
            EXPECT_EQ(page.GetLastMessage(), "Save 'My bank_2-x' file on disk\nwith bank 'Engine 33'?");
        else
            EXPECT_EQ(page.GetLastMessage(), std::string("'") + n.name
                                                 + "' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.");
    }
    page.Answer(DialogBall::ID_YES);
    const std::string path = Folder() + "/My bank_2-x_WrenE.syx";
    // The new file shows once the copy has ended.
    EXPECT_TRUE(TickUntil([&] { return RowOf(page.GetToFileList(), "My bank_2-x") == 1; }));
    // One engine message of 1036 bytes for each of the 20 presets, 20720 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 20u * 1036u);
    // Onto the existing file: a question first.
    page.GetToFileList().SetSelection(1);
    page.PressCopy();
    EXPECT_EQ(page.GetLastMessage(), "Overwrite 'My bank_2-x' file on disk\nwith bank 'Engine 33'?");
    page.Answer(DialogBall::ID_NO);

    page.PressTab(SysExLibraryBankPage::ID_FROM_FILE);
    // Row 0 here is the file that was row 1 on the To side, since the From list has no "<New
    // file>" row.
    page.GetFromFileList().SetSelection(0);
    page.GetToBankList().SetSelection(3);   // U4:, bank 35
    page.PressCopy();
    EXPECT_EQ(page.GetLastMessage(), "Overwrite bank 'Engine 35'\nwith 'My bank_2-x' file on disk?");
    page.Answer(DialogBall::ID_YES);
    EXPECT_TRUE(TickUntil([&] { return unit->Asked("P").size() == 20; }));
    // The presets left bank 33 as 4225 to 4244 and must arrive under the numbers of the target
    // bank: 35 * 128 + 1 = 4481 up to 35 * 128 + 20 = 4500.
    EXPECT_EQ(unit->Asked("P").front(), "1:4481");
    EXPECT_EQ(unit->Asked("P").back(), "1:4500");
}

TEST_F(BankPageRoad, BankCopyRenameAndClearingGoToTheUnit)
{
    StartUnit({"--banks", "0:none", "--banks", "1:32-34", "--preset-count", "4", "--media-steps", "1",
               "--media-step-ms", "1"});
    SysExLibraryBankPage& page = Page();
    page.GetFromBankList().SetSelection(1);
    page.GetToBankList().SetSelection(1);
    page.PressCopy();   // onto the same bank: nothing
    EXPECT_EQ(page.GetLastMessage(), "");
    page.GetToBankList().SetSelection(2);
    page.PressCopy();
    EXPECT_EQ(page.GetLastMessage(), "Overwrite bank 'Engine 34'\nwith bank 'Engine 33'?");
    page.Answer(DialogBall::ID_NO);
    page.PressCopy();
    page.Answer(DialogBall::ID_YES);
    // The last field holds the two banks in hex, source first: 21 is 33 and 22 is 34. A single
    // command also shows that the No before it sent nothing.
    EXPECT_EQ(MediaCommands(1), (std::vector<std::string>{"1:1:6:1:2122"}));

    page.GetToBankList().SetSelection(0);   // U1: keeps its name
    page.PressRename();
    EXPECT_NE(page.GetPending(), SysExLibraryBankPage::PENDING_RENAME);
    page.GetToBankList().SetSelection(1);
    page.PressRename();
    EXPECT_EQ(page.GetLastMessage(), "Bank name");
    EXPECT_EQ(page.GetNameField().Text(), "Engine 33");
    page.EnterName("Live");
    ASSERT_EQ(MediaCommands(2).size(), 2u);
    // The last field is the bank in hex, 21 for 33, followed by the new name's characters: 4C 69
    // 76 65 spells Live.
    EXPECT_EQ(unit->Asked("M")[1], "1:1:9:1:214C697665");
    // The unit's answer makes the task read the banks again; the lists follow.
    EXPECT_TRUE(TickUntil([&] { return page.GetToBankList().GetItemText(1) == "U2: Live"; }, 20000));

    page.GetToBankList().SetSelection(2);
    page.PressDelete();
    EXPECT_EQ(page.GetLastMessage(), "Delete bank 'Engine 34'?\n\nAll presets in the bank will be deleted.");
    page.Answer(DialogBall::ID_YES);
    ASSERT_EQ(MediaCommands(3).size(), 3u);
    // Deletion names only the bank, 22 in hex for 34.
    EXPECT_EQ(unit->Asked("M")[2], "1:1:10:1:22");
}

TEST_F(BankPageRoad, DeletingTheLastFileLeavesNoFilesFound)
{
    StartUnit({"--banks", "0:none", "--banks", "1:32", "--preset-count", "4"});
    // The file is made after the page became active, and no RefreshFileList follows; the test
    // relies on the tab press to bring it into the list.
    Touch("only_WrenE.syx");
    SysExLibraryBankPage& page = Page();
    page.PressTab(SysExLibraryBankPage::ID_TO_FILE);
    // Row 0 is a placeholder and not a file, so Delete must not even ask; the real file is row 1.
    page.GetToFileList().SetSelection(0);
    page.PressDelete();   // the "<New file>" row
    EXPECT_EQ(page.GetPending(), SysExLibraryBankPage::PENDING_NONE);
    page.GetToFileList().SetSelection(1);
    page.PressDelete();
    EXPECT_EQ(page.GetLastMessage(), "Delete file 'only'?");
    page.Answer(DialogBall::ID_YES);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/only_WrenE.syx"));
    // Both lists are checked because the deletion has to refresh the From side too, although it
    // shows banks at the moment.
    EXPECT_EQ(Texts(page.GetFromFileList()), (std::vector<std::string>{"<No files found>"}));
    EXPECT_EQ(Texts(page.GetToFileList()), (std::vector<std::string>{"<New file>"}));
}

}  // namespace SysExLibraryBankPageTestLocal
