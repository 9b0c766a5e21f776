// The frame's library pages on a frame's device ball, over a directory of the test's own (the
// frame's task has no link here) and the manual clock: the lists, the recall wait and its
// answers, store and delete, the bank category setting, the wizard sheets and the search.
#include "mainframe/LibraryBasePage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameLibrarySource.h"
#include "mainframe/FrameRecallWait.h"
#include "mainframe/LibraryBasePageSearchPage.h"
#include "mainframe/LibraryPage.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/DialogText.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace LibraryBasePageTestLocal {

namespace {

// Builds a used preset header. Numbers count from 1 and run on through the banks, so bank 32
// starts at 32 * 128 + 1 = 4097. The algorithm goes into the header's category and `word` into its
// category word, the two values that the search test filters on.
PresetHeader Preset(int number, const std::string& name, int algorithm = 0, const std::string& info = "",
                    uint32_t word = 0)
{
    PresetHeader header(static_cast<uint16_t>(number), name);
    header.SetCategory(static_cast<uint8_t>(algorithm));
    header.SetInfo(info);
    header.SetUsed(1);
    header.SetCategoryWord(word);
    return header;
}

// A frame's preset directory as the pages read it; commands and acknowledgements as the test says.
class FakeLibrary : public FrameLibrarySource {
public:
    // One PresetCommand call as the page made it. The tests expect command 0 for a recall, 1 for a
    // store and 2 for a delete; the defaulted comparison lets a whole call be checked at once.
    struct Command {
        int type, number, command;
        bool operator==(const Command&) const = default;
    };

    // Types 1 to 4 are the engines and share the one list kept under key 1, so a bank added for
    // type 1 is also found when engine 3 asks. Scenes (0) and routings (5) keep lists of their
    // own.
    static int Library(int type) { return type >= 1 && type <= 4 ? 1 : type; }
    // `count` is the number of slots in the bank, not of presets: a bank of 25 with two headers
    // has 23 empty slots. Without a name the bank is called "Bank " and its number. The change
    // count goes up with each bank added.
    void AddBank(int type, int number, int count, const std::vector<PresetHeader>& presets, uint8_t flag = 0,
                 const std::string& name = "")
    {
        BankInfo bank(static_cast<uint16_t>(number), static_cast<uint16_t>(count),
                      name.empty() ? "Bank " + std::to_string(number) : name);
        bank.SetFlag(flag);
        for (const PresetHeader& p : presets)
            bank.PutHeader(p);
        banks[Library(type)].push_back(std::move(bank));   // a copy would drop the headers
        ++bankCount;
    }
    // Searches by bank number, not by position, and returns null when there is no such bank. The
    // pointer goes into the vector, so a later AddBank for the same list may invalidate it.
    BankInfo* Find(int type, int number)
    {
        for (BankInfo& b : banks[Library(type)])
            if (b.GetNumber() == number)
                return &b;
        return nullptr;
    }

    bool IsSynchronized() override { return synchronized; }
    uint32_t GetBankDirChangeCount() override { return bankCount; }
    uint32_t GetPresetDirChangeCount() override { return presetCount; }
    bool HasBankCategories() override { return categories; }
    // `index` is the position in the list, unlike the bank number taken by the header calls below.
    // A position past the end returns false and leaves `out` alone, which gives a caller counting
    // upwards its end.
    bool CopyBankInfo(int type, int index, BankInfo& out) override
    {
        const std::vector<BankInfo>& list = banks[Library(type)];
        if (index < 0 || index >= static_cast<int>(list.size()))
            return false;
        out = list[static_cast<size_t>(index)];
        return true;
    }
    // `k` counts the headers present, not the slots: empty slots have no header and are passed
    // over. The preset's number must therefore be read from the header and can't be worked out
    // from `k`.
    bool GetPresetHeader(int type, int bank, int k, PresetHeader& out) override
    {
        BankInfo* b = Find(type, bank);
        if (!b || k < 0 || k >= static_cast<int>(b->GetHeaders().size()))
            return false;
        out = b->GetHeaders()[static_cast<size_t>(k)];
        return true;
    }
    // The bank follows from the number: 4118 gives (4118 - 1) / 128 = 32. Taking off 1 first keeps
    // a bank's last preset in its own bank. For an empty slot the result is false, but `bank` has
    // been filled in already; only `header` is left untouched.
    bool GetPresetHeaderByNumber(int type, int number, BankInfo& bank, PresetHeader& header) override
    {
        BankInfo* b = Find(type, (number - 1) / BankInfo::PRESETS_PER_BANK);
        if (!b)
            return false;
        bank = *b;
        PresetHeader* h = b->FindHeader(static_cast<uint16_t>(number));
        if (!h)
            return false;
        header = *h;
        return true;
    }
    // A bank without headers counts as filtered out, just like a missing one.
    // RecallAndDeleteIgnoreAnEmptyRow relies on this.
    bool IsBankFilteredOut(int type, int bank) override
    {
        BankInfo* b = Find(type, bank);
        return !b || b->GetHeaders().empty();
    }
    // The range is half open: first 4117 with count 10 covers 4117 to 4126, so preset 4118 keeps
    // it listed. Only the bank of `first` is looked at, so a range must not run over into the next
    // bank.
    bool IsRangeFilteredOut(int type, int first, int count) override
    {
        BankInfo* b = Find(type, (first - 1) / BankInfo::PRESETS_PER_BANK);
        if (!b)
            return true;
        for (const PresetHeader& h : b->GetHeaders())
            if (h.GetNumber() >= first && h.GetNumber() < first + count)
                return false;
        return true;
    }
    // Only records the call and reports it as accepted. No answer follows by itself; a test has to
    // call Answer, and leaving that out is how the timeout is tested.
    bool PresetCommand(int type, int number, int command) override
    {
        commands.push_back({type, number, command});
        return true;
    }
    uint32_t GetRecallAckCount() override { return acks; }
    uint8_t GetLastRecallResult() override { return result; }

    // The frame's answer to the last recall.
    void Answer(uint8_t code)
    {
        // The result is in place before the count rises, as the count is what marks an answer as
        // new. Two equal codes in a row can still be told apart by it.
        result = code;
        ++acks;
    }

    std::map<int, std::vector<BankInfo>> banks;
    bool synchronized = true;
    // Stand for the directory's versions. AddBank raises the bank count, but a test that changes
    // headers directly must raise `presetCount` itself, as the delete test does.
    uint32_t bankCount = 0;
    uint32_t presetCount = 0;
    bool categories = false;
    std::vector<Command> commands;
    uint32_t acks = 0;
    uint8_t result = 0;
};

// Keeps device settings in memory under "section/key" and logs the recall events. A key never
// written returns the caller's default, so a test can set a value before the frame is made and
// read afterwards what the page wrote.
class LibraryHost : public devtest::FakeDeviceHost {
public:
    int16_t ReadDeviceSettingShort(const char* section, const char* key, int16_t def) override
    {
        auto it = settings.find(std::string(section) + "/" + key);
        return it == settings.end() ? def : it->second;
    }
    bool WriteDeviceSettingShort(const char* section, const char* key, int16_t value) override
    {
        settings[std::string(section) + "/" + key] = value;
        return true;
    }
    void RecordRecallEvent(int32_t slot, uint8_t kind, uint16_t number) override
    {
        recalls.emplace_back(slot, kind, number);
    }
    std::map<std::string, int16_t> settings;
    std::vector<std::tuple<int32_t, uint8_t, uint16_t>> recalls;
};

// Name given to every frame made here, and the section under which the pages keep their settings;
// the category tests use "0001_Condor_1/BankCategory".
constexpr const char* SLOT_NAME = "0001_Condor_1";

class LibraryBasePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is made current before the root and the frame exist, so that nothing created
        // later finds the theme missing.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        // The frame is shut down before it is deleted, and both happen while the root and the
        // theme are still there. The check is needed because the Merlin test has already released
        // its last frame.
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // The frame's ball with its library page showing `page` on the test's directory.
    CondorBall& Make(int32_t type = DEVICE_CONDOR, int page = LibraryPage::ID_RECALL)
    {
        // Replacing a frame this way deletes the old one without a Shutdown, so a test calling
        // Make more than once has to shut down and release the previous frame first.
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, SLOT_NAME, type)));
        // An EXPECT, because the fatal ASSERT macros can be used only in functions returning void.
        EXPECT_NE(ball, nullptr);
        ball->SetVisible(true);
        LibraryPage& library = ball->GetLibraryPage();
        // All three pages get the test's directory before any tab is pressed, so a page opened
        // later in the test reads from it as well.
        for (LibraryBasePage* p : {&library.Recall(), &library.Store(), &library.Delete()})
            p->SetSource(&directory);
        Press(library.Tab());
        LibraryBasePage& shown = Page(page);
        Press(shown.Tab());
        return *ball;
    }
    // Maps a page id to its page; an id other than store or delete gives the recall page.
    LibraryBasePage& Page(int page)
    {
        LibraryPage& library = ball->GetLibraryPage();
        return page == LibraryPage::ID_STORE ? library.Store() : page == LibraryPage::ID_DELETE ? library.Delete()
                                                                                                : library.Recall();
    }
    // Delivers the activation straight to the button with itself as sender. No pointer position is
    // involved, so the layout and whatever lies on top play no part.
    void Press(UiBall& button) { button.Notify(NOTIFY_ACTIVATED, &button, 0); }
    // The row is set before the notification goes out, so its handler already reads the new
    // selection.
    void Select(ListBoxBall& list, int32_t row)
    {
        list.SetSelection(row);
        list.Notify(NOTIFY_SELECTION_CHANGED, &list, 0);
    }
    // The time passed on is the manual clock's and stands still between calls. A timed test first
    // advances the clock and then ticks, since the pages notice the passing of time, and answers,
    // in the tick.
    void Tick()
    {
        ++ticks;
        root.Tick(ticks, TickClock::NowMs());
    }
    // Engine banks F1 (with preset 1), U1 (25 presets, some empty) and the scene bank F1.
    void StandardDirectory()
    {
        // Bank 0 is shown as F1 and bank 32 as U1. Presets 2 and 12 have indexes 1 and 11, which
        // puts them in different decades, and algorithms 1 and 5 tell them apart.
        directory.AddBank(1, 0, 12, {Preset(1, "Empty Engine"), Preset(2, "Hall", 1, "A big hall"), Preset(12, "Room", 5)});
        // The numbers are 4097 and 4118, so indexes 0 and 21 of 25 slots: the first and the third
        // decade each hold one preset and the second holds none.
        directory.AddBank(1, 32, 25, {Preset(32 * 128 + 1, "Mine", 13), Preset(32 * 128 + 22, "Late", 13)});
        directory.AddBank(0, 0, 3, {Preset(1, "Default Scene"), Preset(2, "Show A")});
        directory.AddBank(5, 32, 4, {Preset(32 * 128 + 3, "Patch")});
    }
    // Flattens the rows to "number|name" so that a whole list is compared at once. The placeholder
    // row has no number and reads "|<Empty>".
    static std::vector<std::string> Names(PresetListBoxBall& list)
    {
        std::vector<std::string> names;
        for (int32_t r = 0; r < list.GetCount(); ++r)
            names.push_back(list.GetRowTexts(r).number + "|" + list.GetRowTexts(r).name);
        return names;
    }

    // Declared first, so the manual clock is in force before the other members are built and is
    // the last to go.
    ScopedManualClock clock;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    LibraryHost host;
    synctest::FakeHost sync;
    UiBall root;
    FakeLibrary directory;
    // Declared after the root it is created on, so it would be destroyed before the root even
    // without TearDown.
    std::unique_ptr<CondorBall> ball;
    uint32_t ticks = 0;
};

TEST_F(LibraryBasePageTest, RecallPageListsTheRememberedBankAndPresetOneFirst)
{
    StandardDirectory();
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    // The selector's second engine: the selection's kind counts engines from 1 and gives 2, while
    // the selected engine counts from 0 and gives 1.
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1 + 1));
    EXPECT_EQ(frame.GetLibrarySelection().GetKind(), 2);
    EXPECT_EQ(frame.GetSelectedEngine(), 1) << "choosing E2 selects the engine";
    EXPECT_TRUE(page.GetSelector().Find(LibraryBasePage::ID_E1 + 1)->IsSelected());
    EXPECT_EQ(page.GetActionButton().Text(1), "E2");

    // Factory tab: F1 only; its first decade holds preset 1 once, then 2 (index 1).
    ASSERT_EQ(page.GetBankList().GetCount(), 1);
    EXPECT_EQ(page.GetBankList().GetRowLabel(0), "F1:");
    EXPECT_EQ(Names(page.GetPresetList()), (std::vector<std::string>{"--|Empty Engine", "1|Hall"}));
    // The bank's 12 slots make two decades, indexes 0 to 9 and 10 to 11, and each of them holds a
    // preset.
    EXPECT_EQ(page.GetDecadeList().GetCount(), 2);
    EXPECT_EQ(page.GetPresetList().m_selected, 0) << "nothing remembered yet: preset 1";
    EXPECT_EQ(frame.GetLibrarySelection().GetPreset(), 1);
    Select(page.GetDecadeList(), 1);
    EXPECT_EQ(Names(page.GetPresetList()), (std::vector<std::string>{"--|Empty Engine", "1|Room"}));
    // Row 0 is still the repeated preset 1, so row 1 is "Room". The row shows only the last digit
    // of index 11, while the selection keeps the full number 12.
    Select(page.GetPresetList(), 1);
    EXPECT_EQ(frame.GetLibrarySelection().GetPreset(), 12);
    EXPECT_EQ(page.GetAlgoName().Text(), frame.GetAlgorithmName(5));

    // The User tab lists U1; preset 1 still heads the list.
    Press(page.GetUserTab().Tab());
    ASSERT_EQ(page.GetBankList().GetCount(), 1);
    EXPECT_EQ(page.GetBankList().GetRowLabel(0), "U1:");
    EXPECT_EQ(Names(page.GetPresetList()), (std::vector<std::string>{"--|Empty Engine", "0|Mine"}));

    // Another type and back: the remembered bank and preset come back.
    Press(page.GetFactoryTab().Tab());
    Press(*page.GetSelector().Find(LibraryBasePage::ID_SCENE));
    EXPECT_EQ(Names(page.GetPresetList()), (std::vector<std::string>{"--|Default Scene", "1|Show A"}));
    EXPECT_EQ(page.GetActionButton().Text(1), "Scene");
    // Back on E2 the page has to find its way from the remembered preset 12 to the decade: index
    // 11 lies in decade 1, where "Room" is selected again.
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1 + 1));
    EXPECT_EQ(page.GetDecadeList().m_selected, 1);
    EXPECT_EQ(page.GetPresetName().Text(), "Room");
}

TEST_F(LibraryBasePageTest, UnansweredRecallGivesUpAfterTenSecondsWithoutBlocking)
{
    StandardDirectory();
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
    Select(page.GetPresetList(), 1);
    ASSERT_EQ(page.GetPresetName().Text(), "Hall");

    Press(page.GetActionButton());
    ASSERT_EQ(directory.commands.size(), 1u);
    // Type 1 is engine 1, 2 is the number of "Hall" (its index is 1) and 0 is the recall. The
    // event logged below carries slot 0 with the same type and number.
    EXPECT_EQ(directory.commands[0], (FakeLibrary::Command{1, 2, 0}));
    ASSERT_EQ(host.recalls.size(), 1u);
    EXPECT_EQ(host.recalls[0], std::make_tuple(0, uint8_t{1}, uint16_t{2}));
    EXPECT_TRUE(page.IsRecallWaiting());
    EXPECT_EQ(page.GetBusyDialog().GetParent(), &frame) << "the busy dialog covers the whole frame";
    EXPECT_EQ(DialogText(page.GetBusyDialog()), "Recalling engine preset.\nPlease wait...");

    // Pressing the button during the wait must leave the command list as it is, as a second recall
    // could not be told from the first by its answer.
    Press(page.GetActionButton());
    EXPECT_EQ(directory.commands.size(), 1u) << "no second recall while one is waiting";
    // 99 steps of 100 ms make 9900 ms; the 99 ms that follow reach 9999, still waiting, and the
    // last one makes exactly 10000, where the wait ends. Ticking at each step also shows that the
    // wait goes on between ticks and does not hold up the caller.
    for (int i = 0; i < 99; ++i) {
        clock.Advance(100);
        Tick();
    }
    clock.Advance(99);
    Tick();
    EXPECT_TRUE(page.IsRecallWaiting()) << "9999 ms";
    EXPECT_EQ(page.GetDialog().GetParent(), nullptr);
    clock.Advance(1);
    Tick();
    EXPECT_FALSE(page.IsRecallWaiting());
    // A dialog is on screen while it has a parent. The busy dialog leaves the frame, and the
    // message takes over on the page only.
    EXPECT_EQ(page.GetBusyDialog().GetParent(), nullptr);
    EXPECT_EQ(page.GetDialog().GetParent(), &page);
    EXPECT_EQ(DialogText(page.GetDialog()), FrameRecallWait::NO_ANSWER);
    EXPECT_EQ(page.GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);

    // The count rises, but the wait is over and nobody is looking for an answer, so the text stays
    // the same.
    directory.Answer(0);
    Tick();
    EXPECT_EQ(DialogText(page.GetDialog()), FrameRecallWait::NO_ANSWER) << "a late answer changes nothing";
    Press(*page.GetDialog().Button(0));
    EXPECT_EQ(page.GetDialog().GetParent(), nullptr);
}

TEST_F(LibraryBasePageTest, RecallAnswersShowTheirTexts)
{
    StandardDirectory();
    // Each case names the type button, the row, the answer code and the expected text. An empty
    // text stands for no dialog at all. The processor count comes with code 5, and the wording
    // changes with the type recalled.
    const struct {
        const char* name;
        int32_t typeButton;
        int row;
        uint8_t code;
        std::string text;
    } cases[] = {
        {"engine, 3 processors", LibraryBasePage::ID_E1 + 2, 1, 5,
         "This engine requires 3 free DSP processors.\nYou need to recall the 'Empty Engine' preset\ninto one of the "
         "other engines."},
        {"routing, clock mode", LibraryBasePage::ID_ROUTING, 0, 7,
         "The DSP resources needed by this routing\nrequires that the 'clock mode'\nsystem setting is set to 'normal'."},
        {"engine, Zoisite only", LibraryBasePage::ID_E1, 1, 9,
         "Could not load engine preset.\nOnly Zoisite can be loaded in engine 3."},
        {"scene, corrupted", LibraryBasePage::ID_SCENE, 1, 8,
         "Could not load scene preset.\nThe preset may have been corrupted."},
        {"engine, success", LibraryBasePage::ID_E1, 1, 1, ""},
    };
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    Press(page.GetUserTab().Tab());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(*page.GetSelector().Find(c.typeButton));
        // The only routing bank is U1, so routings need the User tab; the engine and scene presets
        // used here are in F1.
        Press(c.typeButton == LibraryBasePage::ID_ROUTING ? page.GetUserTab().Tab() : page.GetFactoryTab().Tab());
        Select(page.GetPresetList(), c.row);
        Press(page.GetActionButton());
        ASSERT_TRUE(page.IsRecallWaiting());
        // Well below the ten seconds of the timeout, so it is the answer that ends the wait.
        clock.Advance(300);
        directory.Answer(c.code);
        Tick();
        EXPECT_FALSE(page.IsRecallWaiting());
        EXPECT_EQ(page.GetDialog().GetParent() != nullptr, !c.text.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(DialogText(page.GetDialog()), c.text);
        }
        // Closes the message so that the next case starts without a dialog; otherwise the success
        // case would find the one left from the case before.
        if (page.GetDialog().GetParent())
            Press(*page.GetDialog().Button(0));
    }
}

TEST_F(LibraryBasePageTest, SceneRecallKeepsRecallingSceneUntilTheSceneArrives)
{
    StandardDirectory();
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_SCENE));
    Select(page.GetPresetList(), 1);
    Press(page.GetActionButton());
    // Code 0 ends the page's wait without a message. The frame's own "Recalling scene..." stays
    // up, since no scene data arrives in this test.
    directory.Answer(0);
    Tick();
    EXPECT_EQ(page.GetDialog().GetParent(), nullptr);
    EXPECT_EQ(frame.GetDialogMode(), FrameMessageDialog::MODE_SCENE_RECALL);
    EXPECT_EQ(frame.GetDialogText(), "Recalling scene...");
}

TEST_F(LibraryBasePageTest, RecallAndDeleteIgnoreAnEmptyRow)
{
    // A bank with no slots and no presets, and no bank 0 either, so there is no preset 1 to head
    // the list.
    directory.AddBank(1, 32, 0, {});
    CondorBall& frame = Make();
    for (int id : {LibraryPage::ID_RECALL, LibraryPage::ID_DELETE}) {
        SCOPED_TRACE(id);
        LibraryBasePage& page = Page(id);
        Press(page.Tab());
        Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
        // The recall page starts on the Factory tab and must be switched to reach the user bank;
        // the delete page shows user banks without that.
        if (id == LibraryPage::ID_RECALL)
            Press(page.GetUserTab().Tab());
        EXPECT_EQ(page.GetBankList().GetRowName(0), "<Empty>") << "a bank without presets is not listed";
        EXPECT_EQ(page.GetDecadeList().GetCount(), 0);
        EXPECT_EQ(Names(page.GetPresetList()), std::vector<std::string>{"|<Empty>"});
        // With only the placeholder row selected there is no preset number, so neither a command
        // nor a question may follow.
        Press(page.GetActionButton());
        EXPECT_TRUE(directory.commands.empty());
        EXPECT_EQ(page.GetDialog().GetParent(), nullptr);
    }
    (void)frame;
}

TEST_F(LibraryBasePageTest, StoreAsksBeforeOverwritingAndWritesTheNewName)
{
    StandardDirectory();
    CondorBall& frame = Make(DEVICE_CONDOR, LibraryPage::ID_STORE);
    LibraryBasePage& page = frame.GetLibraryPage().Store();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
    EXPECT_EQ(page.GetNameField().Label(), "Current E1 Name");
    // Only user banks, empty ones too; the third decade of the 25-preset bank: indexes 20 to 24.
    ASSERT_EQ(page.GetBankList().GetCount(), 1);
    // 25 slots give the decades 0 to 9, 10 to 19 and 20 to 24. The middle one holds no preset but
    // is listed too, because a store needs the empty slots as targets.
    ASSERT_EQ(page.GetDecadeList().GetCount(), 3);
    Select(page.GetDecadeList(), 2);
    EXPECT_EQ(Names(page.GetPresetList()),
              (std::vector<std::string>{"0|<Empty>", "1|Late", "2|<Empty>", "3|<Empty>", "4|<Empty>"}));

    // The field opens the keyboard; the new name goes into the engine's name parameters.
    Press(page.GetNameField());
    ASSERT_NE(page.GetNameField().Keypad(), nullptr);
    EXPECT_TRUE(page.GetNameField().Keypad()->IsVisible());
    // Setting the text only fills the field; the edit-done notification is what makes the page
    // write the name to the engine.
    page.GetNameField().SetText("Fresh Hall");
    page.GetNameField().Notify(NOTIFY_EDIT_DONE, &page.GetNameField(), 0);
    EXPECT_EQ(frame.GetParamString(1, 0, 0, 31), "Fresh Hall");

    // An empty slot is stored into at once, with the number it stands for.
    Select(page.GetPresetList(), 3);
    Press(page.GetActionButton());
    ASSERT_EQ(directory.commands.size(), 1u);
    EXPECT_EQ(directory.commands[0], (FakeLibrary::Command{1, 32 * 128 + 24, 1}));
    EXPECT_EQ(page.GetDialog().GetParent(), nullptr);

    // An occupied one asks first; No sends nothing, Yes sends the store.
    Select(page.GetPresetList(), 1);
    Press(page.GetActionButton());
    // The question shows the index, 21, while the command sent after Yes carries the number, 32 *
    // 128 + 22. Button 1 is No and button 0 is Yes.
    EXPECT_EQ(DialogText(page.GetDialog()),
              "Store engine preset overwriting old user preset:\n21   Late\n\nAre you sure?");
    Press(*page.GetDialog().Button(1));
    EXPECT_EQ(directory.commands.size(), 1u);
    EXPECT_EQ(page.GetDialog().GetParent(), nullptr);
    Press(page.GetActionButton());
    Press(*page.GetDialog().Button(0));
    ASSERT_EQ(directory.commands.size(), 2u);
    EXPECT_EQ(directory.commands[1], (FakeLibrary::Command{1, 32 * 128 + 22, 1}));
    EXPECT_TRUE(page.IsFlashing());
}

TEST_F(LibraryBasePageTest, DeleteAsksAndFlashesTheHeader)
{
    StandardDirectory();
    CondorBall& frame = Make(DEVICE_CONDOR, LibraryPage::ID_DELETE);
    LibraryBasePage& page = frame.GetLibraryPage().Delete();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_ROUTING));
    EXPECT_EQ(page.GetActionButton().Text(0), "Delete");
    EXPECT_EQ(page.GetActionButton().Text(1), "Routing");
    // Only the used slot is listed, by its index 2 (number 3), and no preset 1 is put in front as
    // on the recall page.
    EXPECT_EQ(Names(page.GetPresetList()), std::vector<std::string>{"2|Patch"});
    Press(page.GetActionButton());
    EXPECT_EQ(DialogText(page.GetDialog()), "Delete routing user preset:\n02   Patch\n\nAre you sure?");
    Press(*page.GetDialog().Button(0));
    ASSERT_EQ(directory.commands.size(), 1u);
    EXPECT_EQ(directory.commands[0], (FakeLibrary::Command{5, 32 * 128 + 3, 2}));

    // The opacity is half the elapsed milliseconds in whole numbers: 300 ms gives 150 and 511 ms
    // gives 255. At 512 ms it would be 256, past the largest value, and the flash is over.
    EXPECT_EQ(page.GetHeaderOpacity(), 0);
    clock.Advance(300);
    Tick();
    EXPECT_EQ(page.GetHeaderOpacity(), 150);
    clock.Advance(211);
    Tick();
    EXPECT_TRUE(page.IsFlashing()) << "511 ms";
    EXPECT_EQ(page.GetHeaderOpacity(), 255);
    clock.Advance(1);
    Tick();
    EXPECT_FALSE(page.IsFlashing());

    // The frame's answer removes the preset: the page refills on its next tick.
    directory.Find(5, 32)->RemoveHeader(32 * 128 + 3);
    // Removing the header alone gives the page no sign of it; the raised count is what the next
    // tick sees and refills the list for.
    ++directory.presetCount;
    Tick();
    EXPECT_EQ(Names(page.GetPresetList()), std::vector<std::string>{"|<Empty>"});
}

TEST_F(LibraryBasePageTest, BankCategoryIsReadFlippedAndStored)
{
    directory.categories = true;
    // The last number is the bank's flag: 1 is listed only under category 0 (Reverb), 2 only under
    // category 1 (Master), and 0 under both, which is why "Plain" is in both lists below.
    directory.AddBank(1, 0, 2, {Preset(1, "Reverb 1")}, 1, "Reverbs");
    directory.AddBank(1, 1, 2, {Preset(129, "Master 1")}, 2, "Masters");
    directory.AddBank(1, 2, 2, {Preset(257, "Both")}, 0, "Plain");
    // Has to be stored before Make, as the page already holds the category once the frame is
    // built.
    host.settings[std::string(SLOT_NAME) + "/BankCategory"] = 1;
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    EXPECT_EQ(page.GetBankCategory(), 1);
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
    // Reads the list afresh at each call, so the same helper serves before and after the flip.
    auto banks = [&] {
        std::vector<std::string> names;
        for (int32_t r = 0; r < page.GetBankList().GetCount(); ++r)
            names.push_back(page.GetBankList().GetRowName(r));
        return names;
    };
    EXPECT_EQ(banks(), (std::vector<std::string>{"Masters", "Plain"}));
    EXPECT_TRUE(page.GetCategoryText().IsVisible());
    EXPECT_EQ(page.GetCategoryText().Text(), "Master");

    // The Factory tab is already showing, so pressing it again flips the category, here from 1 to
    // 0, and writes the new value to the settings at once.
    Press(page.GetFactoryTab().Tab());
    EXPECT_EQ(page.GetBankCategory(), 0);
    EXPECT_EQ(host.settings[std::string(SLOT_NAME) + "/BankCategory"], 0);
    EXPECT_EQ(banks(), (std::vector<std::string>{"Reverbs", "Plain"}));
    EXPECT_EQ(page.GetCategoryText().Text(), "Reverb");

    // Scenes have no categories: the press only keeps the Factory tab.
    Press(*page.GetSelector().Find(LibraryBasePage::ID_SCENE));
    Press(page.GetFactoryTab().Tab());
    EXPECT_EQ(page.GetBankCategory(), 0);
    EXPECT_FALSE(page.GetCategoryText().IsVisible());
}

TEST_F(LibraryBasePageTest, KiteReadsTheCategoryButCannotFlipItAndHasNoSearch)
{
    directory.categories = true;
    directory.AddBank(1, 0, 2, {Preset(1, "Reverb 1")}, 1);
    // A value other than 0 and 1, so that any flip or correction by the page would show up in the
    // checks below.
    host.settings[std::string(SLOT_NAME) + "/BankCategory"] = 3;
    CondorBall& frame = Make(DEVICE_KITE);
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    EXPECT_EQ(page.GetBankCategory(), 3);
    // The search page is a pointer because it can be missing: on this type it is null, and code
    // shared between frame types must check it first.
    EXPECT_EQ(page.GetSearchPage(), nullptr);
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
    Press(page.GetFactoryTab().Tab());
    EXPECT_EQ(page.GetBankCategory(), 3);
    // count() looks the key up without creating it, whereas the [] in the next check would add a
    // missing key with value 0.
    EXPECT_TRUE(host.settings.count(std::string(SLOT_NAME) + "/BankCategory") == 1);
    EXPECT_EQ(host.settings[std::string(SLOT_NAME) + "/BankCategory"], 3);
}

TEST_F(LibraryBasePageTest, MerlinOffersOnlyItsEngines)
{
    const struct {
        int32_t type;
        int engines;
    } cases[] = {{DEVICE_MERLIN, 2}, {DEVICE_MERLIN_GEN2, 3}, {DEVICE_CONDOR, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CondorBall& frame = Make(c.type);
        LibraryBasePage& page = frame.GetLibraryPage().Recall();
        // The selector returns null for an engine the type does not have, so with 2 engines E1 and
        // E2 are found and E3 and E4 are not.
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(page.GetSelector().Find(LibraryBasePage::ID_E1 + e) != nullptr, e < c.engines) << e;
        // Make would delete this frame without shutting it down, so it is released here before the
        // next type is built.
        ball->Shutdown();
        ball.reset();
    }
}

TEST_F(LibraryBasePageTest, StoreWizardWritesTheEngineWordHighByteFirst)
{
    StandardDirectory();
    CondorBall& frame = Make(DEVICE_CONDOR, LibraryPage::ID_STORE);
    LibraryBasePage& page = frame.GetLibraryPage().Store();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1 + 2));
    EXPECT_TRUE(page.GetWizardButton().IsVisible());
    Press(page.GetWizardButton());
    WizardFilterSheet& sheet = page.GetWizardSheet();
    ASSERT_TRUE(sheet.IsOpen());
    EXPECT_EQ(sheet.GetHeading().Text(), "Engine 3 Wizard Settings");
    EXPECT_EQ(sheet.GetTypePage().Heading().Text(), "Wizard Disabled");
    Press(sheet.GetModePage().Button(WizardFilterSheet::ModePage::ID_ENABLE));
    Press(sheet.GetModePage().Button(WizardFilterSheet::ModePage::ID_FILM));
    // Adds single bits to what the two buttons have set. The result 0x89000021 shows that
    // 0x80000000 and 0x08000000 must come from the buttons, as neither is among the bits added
    // here.
    sheet.SetWord(sheet.GetWord() | 0x01000000u | 0x20u | 0x1u);
    const uint32_t word = sheet.GetWord();
    EXPECT_EQ(word, 0x89000021u);
    Press(sheet.GetOk());
    EXPECT_FALSE(sheet.IsOpen());
    // OK splits the word over four parameters of engine 3, the highest byte first: 0x89000021
    // becomes 0x89, 0x00, 0x00 and 0x21 in 40 to 43. The order matters to whoever puts the word
    // together again. No library command is sent, as only the engine is changed.
    EXPECT_EQ(frame.GetParamValue(3, 0, 40), 0x89);
    EXPECT_EQ(frame.GetParamValue(3, 0, 41), 0x00);
    EXPECT_EQ(frame.GetParamValue(3, 0, 42), 0x00);
    EXPECT_EQ(frame.GetParamValue(3, 0, 43), 0x21);
    EXPECT_TRUE(directory.commands.empty());

    // Cancel leaves the engine's word; a scene hides the button.
    Press(page.GetWizardButton());
    sheet.SetWord(0);
    Press(sheet.GetCancel());
    EXPECT_EQ(frame.GetParamValue(3, 0, 40), 0x89);
    Press(*page.GetSelector().Find(LibraryBasePage::ID_SCENE));
    EXPECT_FALSE(page.GetWizardButton().IsVisible());
}

TEST_F(LibraryBasePageTest, SearchFiltersByNameAlgorithmAndWizard)
{
    // 0x80000000 is the bit for an enabled wizard; with no mode bit added the sheet treats the
    // word as music reverb. 0x80 marks a small room and 0x200 a large one.
    constexpr uint32_t MUSIC_SMALL = 0x80000000u | 0x80u;
    constexpr uint32_t MUSIC_LARGE = 0x80000000u | 0x200u;
    directory.AddBank(1, 0, 4, {Preset(1, "Empty Engine"), Preset(2, "Small Hall", 1, "", MUSIC_SMALL),
                                Preset(3, "Large Hall", 1, "", MUSIC_LARGE), Preset(4, "Plate", 5)});
    directory.AddBank(1, 32, 2, {Preset(32 * 128 + 2, "My hall", 13, "notes", MUSIC_SMALL)});
    CondorBall& frame = Make();
    LibraryBasePage& page = frame.GetLibraryPage().Recall();
    Press(*page.GetSelector().Find(LibraryBasePage::ID_E1));
    LibraryBasePage::SearchPage& search = *page.GetSearchPage();
    Press(search.Tab());
    ASSERT_TRUE(page.IsSearchActive());
    // Four factory presets and one user preset: the search goes through both kinds of bank, and
    // preset 1 is counted once.
    EXPECT_EQ(search.GetCountText().Text(), "Showing 5 presets");
    EXPECT_EQ(search.GetAlgoText().Text(), "Algo filter inactive");
    EXPECT_EQ(search.GetWizardText().Text(), "Wizard filter inactive");

    search.GetNameField().SetText("hall");
    // The text is looked for anywhere in the name and without regard to case, so "hall" finds
    // "Small Hall" as well as "My hall". The results are numbered by bank and index, so preset 2
    // of F1 reads F01:01.
    search.GetNameField().Notify(NOTIFY_EDIT_DONE, &search.GetNameField(), 0);
    EXPECT_EQ(Names(search.GetResults()),
              (std::vector<std::string>{"F01:01|Small Hall", "F01:02|Large Hall", "U01:01|My hall"}));

    // The wizard sheet: music reverb, small rooms only.
    Press(search.GetWizardButton());
    WizardFilterSheet& wizard = page.GetWizardSheet();
    ASSERT_TRUE(wizard.IsOpen());
    Press(wizard.GetModePage().Button(WizardFilterSheet::ModePage::ID_ENABLE));
    wizard.SetWord(wizard.GetWord() | 0x80u);
    Press(wizard.GetOk());
    // Both filters apply together: "Large Hall" still matches the text but has 0x200 instead of
    // 0x80 and drops out.
    EXPECT_EQ(Names(search.GetResults()), (std::vector<std::string>{"F01:01|Small Hall", "U01:01|My hall"}));
    EXPECT_EQ(search.GetWizardText().Text(), "Music-Reverb Settings:");
    EXPECT_EQ(search.GetValue(3).Text(), "Small");

    // The algorithm sheet: "Stereo" "Reverbs" off drops 1, 13, 14 and 15 (5 stays a mastering algorithm).
    AlgoFilterSheet& algo = page.GetAlgoSheet();
    Press(search.GetAlgoButton());
    ASSERT_TRUE(algo.IsOpen());
    EXPECT_TRUE(algo.GetCategoryButton(0).IsSelected());
    Press(algo.GetCategoryButton(0));
    EXPECT_FALSE(algo.GetCategoryButton(0).IsSelected());
    Press(algo.GetOk());
    EXPECT_FALSE(algo.IsOpen());
    // The two presets left use algorithms 1 and 13, both switched off, so only the placeholder
    // remains. The count text says 0 even though the list has one row, and 47 - 4 gives the 43
    // algorithms still shown.
    EXPECT_EQ(Names(search.GetResults()), std::vector<std::string>{"|<Empty>"});
    EXPECT_EQ(search.GetCountText().Text(), "Showing 0 presets");
    EXPECT_EQ(search.GetAlgoText().Text(), "Showing 43 of 47 algos");

    // Cancel keeps the filters; Reset lists everything again.
    Press(search.GetWizardButton());
    Press(page.GetWizardSheet().GetCancel());
    // A reference to the live settings, so the check after Reset sees the cleared text without
    // asking again.
    LibrarySearch::Settings& settings = frame.GetLibrarySelection().GetSearch();
    EXPECT_EQ(settings.text, "hall");
    EXPECT_EQ(search.GetResults().GetCount(), 1);
    Press(search.GetResetButton());
    EXPECT_EQ(search.GetCountText().Text(), "Showing 5 presets");
    EXPECT_EQ(settings.text, "");

    // A scene hides the Search tab and goes back to the Factory tab.
    Press(*page.GetSelector().Find(LibraryBasePage::ID_SCENE));
    EXPECT_FALSE(page.IsSearchActive());
    EXPECT_TRUE(page.GetFactoryTab().IsVisible());
    EXPECT_FALSE(search.Tab().IsVisible());
}

// The recall and store pages carry their action's picture in the accent colour, re-tinted when the
// scheme changes; the delete page has none.
TEST_F(LibraryBasePageTest, RecallAndStorePagesShowTheirPictureInTheAccentColour)
{
    // The pages are tested without being opened: the picture has to be there, and follow the
    // scheme, on a page that is not showing too.
    const struct {
        int page;
        int32_t resource;   // 0: none
    } cases[] = {{LibraryPage::ID_RECALL, PageEmblemBall::RECALL_IMAGE},
                 {LibraryPage::ID_STORE, PageEmblemBall::STORE_IMAGE},
                 {LibraryPage::ID_DELETE, 0}};
    Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The case before leaves scheme 3 set, so each one goes back to the scheme the fixture
        // starts with.
        theme.SetColorScheme(0);
        const PageEmblemBall& emblem = Page(c.page).GetEmblem();
        if (!c.resource) {
            EXPECT_FALSE(emblem.Image().IsValid());
            continue;
        }
        for (int32_t scheme : {0, 3}) {
            theme.SetColorScheme(scheme);
            // Changing the scheme changes only the theme; this notification, sent from the root,
            // is what tells the pages to tint their pictures again.
            root.Notify(NOTIFY_COLORS_CHANGED, &root, 0);
            ImageBuffer expected;
            // The expected picture is made independently of the page, from the same resource
            // filled with the current accent colour, so a tint left over from the previous scheme
            // fails the comparison.
            ASSERT_TRUE(screen.LoadImageFromResource(expected, c.resource));
            ASSERT_TRUE(expected.Fill(theme.Color(COLOR_ACCENT)));
            const ImageBuffer& shown = emblem.Image();
            ASSERT_TRUE(shown.IsValid());
            ASSERT_EQ(shown.Width(), expected.Width());
            ASSERT_EQ(shown.Height(), expected.Height());
            // Compared row by row over the pixel bytes only, so padding at the end of a row could
            // not matter, and a failure names the scheme and the row.
            for (int32_t y = 0; y < shown.Height(); ++y)
                ASSERT_EQ(0, std::memcmp(shown.PixelAt(0, y), expected.PixelAt(0, y),
                                         static_cast<size_t>(shown.Width() * shown.BytesPerPixel())))
                    << "scheme " << scheme << " row " << y;
        }
        const UiRect r = emblem.GetRect();
        EXPECT_GE(r.left, Page(c.page).Width() - 40) << "in the header's end cap";
        EXPECT_LE(r.bottom, 80);
    }
}

}  // namespace

}  // namespace LibraryBasePageTestLocal
