// The shared library pages on the test family's ball: which sub-pages exist per hardware mode, and,
// against the simulated unit (tests/sim/avocet_unit.py), the lists the unit's banks fill and a
// bank deleted from the Bank page, with the window's tick never held up.
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/NetPorts.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetBall.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetLibraryPageTestLocal {

namespace {

using namespace devtest;
using servicetest::Record;
using servicetest::SIM_ADDRESS;

// Holds one library on a headless window and, where a test asks for it, a simulated unit behind
// it. A test calls MakeBall first and then Connect, which reaches through the ball to its task.
// After that the window's time stands still unless the test itself ticks it, while the task and
// the unit run on in real time, so whatever the window picks up on its tick shows after TickOnce
// or TickUntil.
class AvocetLibraryPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(&root));
    }
    void TearDown() override
    {
        // A test that skips before MakeBall leaves no ball here. Otherwise the ball goes first,
        // while the root it was created under and the unit it talks to are still there.
        if (ball)
            ball->Shutdown();
        ball.reset();
        screen.DetachRoot();
        // The current theme is a pointer to this fixture's member, so it is cleared before the
        // member goes.
        UiTheme::SetCurrent(nullptr);
        sim.Stop();
    }
    void MakeBall(int32_t hardwareMode)
    {
        ball = std::make_unique<TestAvocetBall>(0, "Hv_Heron Test", hardwareMode);
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
    }
    void Connect(const std::vector<std::string>& extra = {})
    {
        sim.UseScript("avocet_unit.py");
        // Port 0 lets the system pick free ports, so the real ones are asked from the simulator
        // below once it has started.
        std::vector<std::string> options = {"--bind", "127.0.0.2", "--disc-port", "0", "--port", "0", "--meter-port",
                                            "0", "--meter-flags", "0", "--meter-ms", "200"};
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim.Start(options));
        // Set before the services are handed over: no link can come up without them, so the flag
        // is in place for the first synchronization.
        ball->Task()->askBanks.store(true);
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), SIM_ADDRESS);
        ball->SetHvMsgServices(&control, &meter, nullptr);
        // This wait does not tick the window. Synchronizing is the work of the task's own thread,
        // and the library's lists may still be empty when Connect returns.
        ASSERT_TRUE(WaitFor([&] { return ball->Task()->IsSynchronized(); }, 5000));
        // Banks of both types and their presets: four bank replies, then the valid banks' headers.
        ASSERT_NE(sim.WaitForLog({"preset-header 1 0 0"}, 5000), "");
        ASSERT_NE(sim.WaitForLog({"preset-header 0 1 0"}, 5000), "");
        // Every slot of the four banks (10 + 32 + 10 + 32) is reported, used or not.
        ASSERT_TRUE(WaitFor([&] { return ball->Task()->GetPresetHeaderChangeCount() >= 84; }, 5000));
    }
    // One tick of the window over the library.
    void TickOnce()
    {
        // The window's time is made from the tick count, not from the real clock: tick 1 comes at
        // 50, tick 20 at 1000. The count runs on through the whole test, so the time never goes
        // back.
        ++ticks;
        root.Tick(ticks, ticks * 50);
    }
    // With the bank operation under way, the unit is frozen (it can answer nothing) and the window
    // ticks on: a tick that waited on the unit would not come back, one that gave up on it would end
    // the operation. Then the unit goes on.
    void TickWithTheUnitFrozen(AvocetLibraryBankPage& bank)
    {
        // An operation that had already ended would make the ticks below prove nothing, so callers
        // come here straight after the answer that starts it.
        ASSERT_TRUE(bank.IsBusy());
        ASSERT_TRUE(sim.Freeze(true));
        // There is no pause between these ticks: the window's time moves on by 20 * 50 = 1000
        // while next to no real time passes.
        for (int i = 0; i < 20; ++i)
            TickOnce();
        EXPECT_TRUE(bank.IsBusy()) << "the operation waits for the unit across ticks: " << bank.GetLastMessage();
        ASSERT_TRUE(sim.Freeze(false));
    }
    // Ticks first and looks afterwards, so `done` sees what the latest tick brought. The limit is
    // real time and the result is false once it has passed. The 10 ms pause gives the task and the
    // unit time to work; as each tick counts for 50, the window's time can run up to five times as
    // fast as the real one.
    template <class Done>
    bool TickUntil(Done done, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            TickOnce();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Gives the rows in their order, so that one comparison checks both their number and their
    // texts; an empty list gives an empty vector.
    std::vector<std::string> GroupTexts(AvocetLibraryBasePage& page)
    {
        std::vector<std::string> out;
        for (int r = 0; r < page.GetGroupList().GetCount(); ++r)
            out.push_back(page.GetGroupList().GetItemText(r));
        return out;
    }

    // The two fake hosts are declared first: they are there before any ball is made and, as
    // members are destroyed in reverse order, they outlast it.
    synctest::FakeHost syncHost;
    FakeDeviceHost deviceHost;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    RecordingRoot root;
    NetSim sim;
    std::unique_ptr<TestAvocetBall> ball;
    uint32_t ticks = 0;
};

}  // namespace

TEST_F(AvocetLibraryPageTest, SubPagesPerHardwareMode)
{
    const struct {
        const char* name;
        int32_t mode;
        bool bank;
    } cases[] = {
        {"PC", 0, true},
        {"first-generation controller", 1, false},
        {"controller", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new ball over the old one would build the second before the first is
        // destroyed, and the first would go without its Shutdown. Each case therefore clears the
        // ball before MakeBall.
        if (ball)
            ball->Shutdown();
        ball.reset();
        MakeBall(c.mode);
        AvocetLibraryPage& library = ball->Library();
        EXPECT_EQ(library.GetBankPage() != nullptr, c.bank);
        EXPECT_EQ(library.GetActiveSubPage(), library.GetRecallPage());
        // A plain ball carrying the Bank tab's id stands in for the tab, so the same press can be
        // sent in a mode that has no Bank page. In mode 1 it must leave the Recall page active; in
        // modes 0 and 2 it must lead away from it.
        UiBall tab;
        ASSERT_TRUE(tab.Create(AvocetLibraryPage::ID_BANK, 0, 0, 1, 1, 0, false, &root));
        library.Notify(NOTIFY_ACTIVATED, &tab, 0);
        EXPECT_EQ(library.GetActiveSubPage() != library.GetRecallPage(), c.bank);
        EXPECT_EQ(library.GetRecallPage()->GetActionButton().Text(0), "Recall");
        EXPECT_EQ(library.GetDeletePage()->GetActionButton().Text(0), "Delete");
    }
}

// The four panes share one layout with the other families' bank pages: each tab shows its mode's
// two panes, a bank list in whole 34-pixel rows and a file list beside its slider.
TEST_F(AvocetLibraryPageTest, EachPaneTabShowsItsModesTwoPanes)
{
    MakeBall(0);
    AvocetLibraryBankPage& bank = *ball->Library().GetBankPage();
    ball->Library().SetActive(true);
    ball->Library().ShowSubPage(&bank);
    // A pane is the grandparent of its list. The cast gives null for any other kind of ball, which
    // the ASSERT below catches before a pane is used.
    auto paneOf = [](ListBoxBall& list) { return dynamic_cast<FlipPageBall*>(list.GetParent()->GetParent()); };
    FlipPageBall* fromBank = paneOf(bank.GetFromBankList());
    FlipPageBall* fromFile = paneOf(bank.GetFromFileList());
    FlipPageBall* toBank = paneOf(bank.GetToBankList());
    FlipPageBall* toFile = paneOf(bank.GetToFileList());
    ASSERT_TRUE(fromBank && fromFile && toBank && toFile);
    // The order alternates the two modes, so from the second case on each press has to switch away
    // from the mode the case before it left: a tab that did nothing would fail.
    const struct {
        FlipPageBall* tab;
        bool fileToBank;
    } cases[] = {{toBank, true}, {fromBank, false}, {fromFile, true}, {toFile, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab->Tab().GetId());
        bank.Notify(NOTIFY_ACTIVATED, &c.tab->Tab(), 0);
        EXPECT_EQ(bank.IsFileToBankMode(), c.fileToBank);
        EXPECT_EQ(fromFile->IsVisible(), c.fileToBank);
        EXPECT_EQ(toBank->IsVisible(), c.fileToBank);
        EXPECT_EQ(fromBank->IsVisible(), !c.fileToBank);
        EXPECT_EQ(toFile->IsVisible(), !c.fileToBank);
        EXPECT_TRUE(c.tab->Tab().IsSelected());
    }
    EXPECT_EQ(fromBank->GetRect().left, 85);
    EXPECT_EQ(fromBank->GetRect().top, 135);
    EXPECT_EQ(toFile->GetRect().left, 305);
    EXPECT_EQ(bank.GetFromBankList().GetRect().Height() % 34, 0);
    EXPECT_EQ(bank.GetToFileList().GetRect().left, 60) << "beside the slider on the left";
    EXPECT_EQ(bank.GetToFileList().GetItemText(0), "<New file>");
}

TEST_F(AvocetLibraryPageTest, TheUnitsBanksFillTheLists)
{
    // Skipping before MakeBall and Connect means that TearDown has no ball to shut down.
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    MakeBall(0);
    Connect();
    ball->Library().SetActive(true);
    AvocetLibraryBasePage& recall = *ball->Library().GetRecallPage();
    recall.SetPresetType(0);
    EXPECT_TRUE(TickUntil([&] { return GroupTexts(recall) == std::vector<std::string>{"U1: User A"}; }))
        << "the user tab lists the one group that holds a preset";
    EXPECT_EQ(recall.GetPresetList().GetItemText(0), "1 Abcd - My own scene");
    EXPECT_EQ(recall.GetActionButton().Text(1), "System");
    // No tick comes between this switch and the checks: RefreshList has to fill both lists at once
    // from what the task already knows.
    recall.SetFactoryTab(true);
    recall.RefreshList();
    EXPECT_EQ(GroupTexts(recall), std::vector<std::string>{"F1: Basic"});
    EXPECT_EQ(recall.GetPresetList().GetCount(), 8) << "the unit reports every slot of its ten";
    // Row n shows slot n + 1, so row 2 is slot 3. Unused slots keep a row of their own, which
    // keeps the numbers in step with the rows.
    EXPECT_EQ(recall.GetPresetList().GetItemText(2), "3 Music");
    EXPECT_EQ(recall.GetPresetList().GetItemText(3), "4 <Empty>");
    AvocetLibraryBasePage& store = *ball->Library().GetStorePage();
    store.SetPresetType(0);
    // Recall leaves out groups without a preset and so listed U1 alone. Store needs the empty
    // groups too, as places to store into.
    EXPECT_EQ(GroupTexts(store), (std::vector<std::string>{"U1: User A", "U2: User B", "U3: User C"}));
    EXPECT_EQ(store.GetPresetList().GetCount(), 8) << "the Store page offers every slot of the group: "
                                                   << store.GetPresetList().GetItemText(0);
    EXPECT_EQ(store.GetPresetList().GetItemText(1), "2 <Empty>");
    EXPECT_EQ(store.GetActionButton().Text(1), "System");
}

TEST_F(AvocetLibraryPageTest, DeletingABankAsksForTheBankListAgain)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    MakeBall(0);
    Connect();
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("avocet-bank-" + std::to_string(getpid()));
    AvocetLibraryBankPage& bank = *ball->Library().GetBankPage();
    bank.SetPresetFolder(folder.string() + "/");
    ball->Library().SetActive(true);
    ball->Library().ShowSubPage(&bank);
    ball->SetLibraryPresetType(0);
    bank.UpdateTypeButtons();
    bank.SetFileToBankMode(true);
    // The row reads 'User System (U1-U8)', while the questions further down call the same bank
    // 'User Scenes'. Waiting for the row makes sure there is a bank to act on.
    ASSERT_TRUE(TickUntil([&] { return bank.GetToBankList().GetItemText(0) == "User System (U1-U8)"; }));
    // Taken before the delete, so that a higher count later can only come from a request made
    // after this point.
    const int requests = ball->Task()->bankRequests.load();
    bank.PressDelete();
    EXPECT_EQ(bank.GetLastMessage(), "Delete user bank 'User Scenes'?\n\nAll presets in the bank will be deleted.");
    EXPECT_TRUE(bank.GetDialog().GetParent() == &bank && bank.GetDialog().IsVisible())
        << "a second question shows like the first";
    // PressDelete has only put the question; the operation begins with this answer.
    bank.Answer(DialogBall::ID_YES);
    TickWithTheUnitFrozen(bank);
    EXPECT_TRUE(TickUntil([&] { return !bank.IsBusy(); }, 10000));
    // The unit's own log shows that the command arrived, which the page's state alone could not.
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=3"}, 2000), "") << bank.GetLastMessage();
    EXPECT_TRUE(WaitFor([&] { return ball->Task()->bankRequests.load() > requests; }, 5000))
        << "the unit's bank list changed: the family asks for it again";
    std::filesystem::remove_all(folder);
}

TEST_F(AvocetLibraryPageTest, AWithheldReplyKeepsTheWindowResponsive)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    MakeBall(0);
    Connect();
    // 27 is the message id of a bank command. The unit still takes the command and logs it, but
    // sends no reply.
    ASSERT_EQ(sim.Command("no-reply-27 on").substr(0, 2), "OK");
    AvocetLibraryBankPage& bank = *ball->Library().GetBankPage();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("avocet-wait-" + std::to_string(getpid()));
    bank.SetPresetFolder(folder.string() + "/");
    ball->Library().SetActive(true);
    ball->Library().ShowSubPage(&bank);
    ball->SetLibraryPresetType(0);
    bank.UpdateTypeButtons();
    bank.SetFileToBankMode(false);
    ASSERT_TRUE(TickUntil([&] { return bank.GetFromBankList().GetItemText(0) == "User System (U1-U8)"; }));
    bank.PressCopy();   // the new-file row is selected: a name is typed next
    bank.EnterNewFileName("Kept");
    EXPECT_EQ(bank.GetLastMessage(), "Save 'Kept' file on disk\nwith bank 'User Scenes'?");
    bank.Answer(DialogBall::ID_YES);
    // From this log line on, the unit has the command and is holding back its reply, so the ticks
    // that follow really do fall into the wait.
    ASSERT_TRUE(TickUntil([&] { return sim.CountLog({"no-reply 27"}) > 0; })) << bank.GetLastMessage();
    // With 50 ms of sleep per tick the window's time keeps pace with the real one: 40 * 50 = 2000
    // ms. That is well short of the 15000 ms after which RunBankCommand gives up in
    // AvocetLinkTest, so the operation must still be waiting.
    for (int i = 0; i < 40; ++i) {   // two seconds of the window while the unit stays silent
        TickOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The test ends with the operation still under way, so the Shutdown in TearDown also has to
    // cope with a page that is waiting.
    EXPECT_TRUE(bank.IsBusy()) << "still waiting on the tick, not on the window";
    std::filesystem::remove_all(folder);
}

namespace {

// Reads in binary so that the bytes can be compared as they are. A file that cannot be opened
// gives an empty string, which the search for "Abcd" below turns into a failure.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// A bank copied to a file, the unit's bank deleted, the file copied back into it and the bank
// copied to a second file: the two files are the same bytes, every step went through the unit's
// file-transfer service, and the window's tick was never held up meanwhile.
TEST_F(AvocetLibraryPageTest, BankToFileAndBackWithoutHoldingTheWindow)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the simulators are not there";
    testpaths::TempDir settings;
    testpaths::TempDir unitRoot;
    testpaths::TempDir folder;
    // The same name and password are given to the simulated unit in Connect below; the two have to
    // match for the transfers to log in.
    FtpCredentialsFile login(settings.Path().string());
    login.SetUserName("unit-user");
    login.SetPassword(FtpSession::OS_TYPE_2, "unit-password");
    FtpCredentials::Install(&login);
    MakeBall(0);
    Connect({"--ftp-port", "0", "--ftp-root", unitRoot.Path().string(), "--ftp-user", "unit-user", "--ftp-password",
             "unit-password"});
    // Known only after Connect, because the unit was started with port 0 for this service too.
    NetPorts::SetFileTransfer(sim.Port(1, "ftp"));
    AvocetLibraryBankPage& bank = *ball->Library().GetBankPage();
    bank.SetPresetFolder(folder.Path().string() + "/");
    ball->Library().SetActive(true);
    ball->Library().ShowSubPage(&bank);
    ball->SetLibraryPresetType(0);
    bank.UpdateTypeButtons();
    bank.SetFileToBankMode(false);
    ASSERT_TRUE(TickUntil([&] { return bank.GetFromBankList().GetItemText(0) == "User System (U1-U8)"; }));
    // Works on a fresh copy of the task's directory at each call, as the task's thread goes on
    // updating its own.
    auto userBankEmpty = [&] {
        AvocetPresetDirectory directory;
        ball->Task()->CopyDirectory(directory);
        return directory.IsBankEmpty(0, AvocetBankInfo::USER_BANK_BASE);
    };
    auto copyToNewFile = [&](const char* name) {
        // The steps between the two calls leave the page in file-to-bank mode, so the mode is set
        // here each time.
        bank.SetFileToBankMode(false);
        // By the second call the folder holds Kept.tsc as well, so the row is chosen outright and
        // not left to the current selection.
        bank.GetToFileList().SetSelection(0);   // the new-file row
        bank.PressCopy();
        EXPECT_EQ(bank.GetKeypadUser(), AvocetLibraryBankPage::KEYPAD_FILE_NAME) << "the keyboard asks for the name";
        KeypadBaseBall* keypad = bank.GetFileNameField().Keypad();
        ASSERT_NE(keypad, nullptr);
        // Without this, the second call could find the first name still there, and typing "Again"
        // would give "KeptAgain".
        EXPECT_EQ(keypad->EditLine().Text(), "") << "every new file starts from an empty line";
        // Types the name through the keypad, one character at a time, where the test above hands
        // it over whole with EnterNewFileName.
        for (const char c : std::string(name))
            keypad->InsertChar(static_cast<uint8_t>(c));
        keypad->OnKey(13);   // Enter
        bank.Answer(DialogBall::ID_YES);
        TickWithTheUnitFrozen(bank);
        EXPECT_TRUE(TickUntil([&] { return !bank.IsBusy(); }, 20000));
        // The question is still the last message, so the page has reported nothing since, a
        // failure included.
        EXPECT_EQ(bank.GetLastMessage(), std::string("Save '") + name + "' file on disk\nwith bank 'User Scenes'?");
    };

    copyToNewFile("Kept");
    // The name was typed without an ending; the page adds ".tsc". Finding the preset's name inside
    // shows that the bank's content came over, and also that the final comparison is not between
    // two empty strings.
    const std::string kept = ReadAll(folder.File("Kept.tsc"));
    ASSERT_NE(kept.find("Abcd"), std::string::npos) << kept;
    // The commands seen in this test are 0 for bank to file, 1 for file to bank, 2 for the
    // clean-up and 3 for the delete.
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=0"}, 2000), "");
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=2"}, 2000), "") << "the unit's copy is cleaned up";

    bank.SetFileToBankMode(true);
    bank.GetToBankList().SetSelection(0);
    const int requests = ball->Task()->bankRequests.load();
    bank.PressDelete();
    EXPECT_EQ(bank.GetLastMessage(), "Delete user bank 'User Scenes'?\n\nAll presets in the bank will be deleted.");
    EXPECT_TRUE(bank.GetDialog().GetParent() == &bank && bank.GetDialog().IsVisible())
        << "a second question shows like the first";
    bank.Answer(DialogBall::ID_YES);
    // Four things have to come together: the operation has ended, the bank list was asked for
    // again, the task's directory shows the bank empty, and the bank has its row in the list
    // again. The row matters because the copy that follows goes into the bank chosen there.
    ASSERT_TRUE(TickUntil([&] {
        return !bank.IsBusy() && ball->Task()->bankRequests.load() > requests && userBankEmpty() &&
               bank.GetToBankList().GetItemText(0) == "User System (U1-U8)";
    }, 20000));
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=3"}, 2000), "");

    // Unlike the list of files to save to, this one has no new-file row, so row 0 is already a
    // file.
    bank.GetFromFileList().SetSelection(0);
    ASSERT_NE(bank.GetFromFileList().GetSelectedFile(), nullptr);
    EXPECT_EQ(*bank.GetFromFileList().GetSelectedFile(), "Kept.tsc");
    bank.PressCopy();
    // The bank keeps its name although its presets are gone, and the file is named without its
    // ending.
    EXPECT_EQ(bank.GetLastMessage(), "Overwrite bank 'User Scenes'\nwith 'Kept' file on disk?");
    bank.Answer(DialogBall::ID_YES);
    TickWithTheUnitFrozen(bank);
    // The end of the operation alone is not enough: the presets must also have come back into the
    // task's directory, or the next copy could start too early.
    ASSERT_TRUE(TickUntil([&] { return !bank.IsBusy() && !userBankEmpty(); }, 20000)) << bank.GetLastMessage();
    EXPECT_NE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=1"}, 2000), "");

    copyToNewFile("Again");
    EXPECT_EQ(ReadAll(folder.File("Again.tsc")), kept);
    // The installed login is a local of this test and the port setting outlives the test, so both
    // are taken back before the next one runs.
    FtpCredentials::Install(nullptr);
    NetPorts::Reset();
}

}  // namespace AvocetLibraryPageTestLocal
