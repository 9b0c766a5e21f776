/*
 * Exercises the library's Recall, Store and Delete pages on a ball with no unit behind it, by
 * sending them the notifications a press would cause. The pages share the ball's library type,
 * selected engine and selected preset, so tests set these first, then fill the group and preset
 * lists, then read fields, dialogs or the log. A recall is not awaited in a blocking call: its
 * wait advances by Tick, with times the test makes up. Unit replies are fed to the sync task's
 * parser as word lists.
 */
#include "units/plover/PloverLibraryBasePage.h"

#include "device/avocet/AvocetPresetHeader.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/AvocetTextWords.h"
#include "tests/device/avocet/UnitLibraryFixture.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverLibraryBankPage.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PloverLibraryBasePageTestLocal {

using avocettest::PutText;

// A Plover ball with its library, no unit behind it: the pages' own rules.
class PloverLibraryBasePageTest : public avocettest::UnitLibraryFixture<PloverBall> {
protected:
    PloverLibraryBasePageTest() : UnitLibraryFixture("0001_Plover_1") {}
    // The cast is unchecked, so k must be a page index of this ball's library: 0 Recall, 1 Store,
    // 2 Delete.
    PloverLibraryBasePage& Plover(int k) { return static_cast<PloverLibraryBasePage&>(Page(k)); }
    // The listed user bank with three named groups, the third selected.
    void ListGroups(AvocetLibraryBasePage& page, int32_t bank = 32)
    {
        std::vector<AvocetLibraryLists::BankRow> rows(3);
        for (int g = 0; g < 3; ++g) {
            rows[static_cast<size_t>(g)].null = false;
            rows[static_cast<size_t>(g)].group = g;
            rows[static_cast<size_t>(g)].bank.m_bankNumber = bank;
            rows[static_cast<size_t>(g)].bank.m_presetCount = 32;
            // Each row carries the names of the whole bank, and its group index picks its own: row
            // 2 shows "Sport". A rename therefore has to reach all rows of the bank.
            rows[static_cast<size_t>(g)].bank.m_groupNames = {"Talk", "Music", "Sport"};
        }
        page.GetGroupList().SetRows(std::move(rows), 2);
    }
};

// Each page shows the type the device starts with (E1) lit before any page was shown again.
TEST_F(PloverLibraryBasePageTest, TheStartTypesButtonIsLitOnEveryPage)
{
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Button b stands for type b + 1, so index 2 is type 3, E1.
        for (int b = 0; b < AvocetLibraryBasePage::TYPE_BUTTONS; ++b)
            EXPECT_EQ(Page(k).GetTypeButton(b).IsSelected(), b == 2) << b;
    }
}

TEST_F(PloverLibraryBasePageTest, TheMeterButtonsSelectTheirEngineExceptOnTheDeletePage)
{
    // The type is the button's offset plus 1 and the engine is the type minus 3: offset 5 gives
    // type 6 and engine index 3. On the Delete page the type changes but the engine stays, and the
    // scene type has no engine to select.
    const struct { const char* name; int page; int32_t button; int type; int engine; } cases[] = {
        { "M2 on Recall", 0, AvocetLibraryBasePage::ID_FIRST_TYPE + 5, 6, 3 },
        { "E2 on Store", 1, AvocetLibraryBasePage::ID_FIRST_TYPE + 3, 4, 1 },
        { "M1 on Delete", 2, AvocetLibraryBasePage::ID_FIRST_TYPE + 4, 5, 0 },
        { "Scene on Recall", 0, AvocetLibraryBasePage::ID_FIRST_TYPE, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the selection back for every row. The Delete row expects engine 0, and without this
        // it would find engine 1, left by the Store row.
        ball->SelectEngine(0);
        Page(c.page).Notify(NOTIFY_ACTIVATED, &Page(c.page).GetTypeButton(c.button - AvocetLibraryBasePage::ID_FIRST_TYPE), 0);
        EXPECT_EQ(ball->GetLibraryPresetType(), c.type);
        EXPECT_EQ(ball->GetSelectedEngine(), c.engine);
    }
}

TEST_F(PloverLibraryBasePageTest, ShownAgainAnEngineTypeFollowsTheCurrentEngine)
{
    // The numbers are the type set before, the current engine's index and the type expected. An
    // engine type becomes the index plus 3, so index 2 turns type 4 into 5; a type that belongs to
    // no engine is kept.
    const FollowCase cases[] = {
        { "E2 while engine 3 is current", 4, 2, 5 },
        { "M2 while engine 1 is current", 6, 0, 3 },
        { "the scene stays", 1, 3, 1 },
    };
    CheckTypeFollowsEngine(cases);
}

// The keyboards write the name and comment ranges of the type shown, cut to what they hold.
TEST_F(PloverLibraryBasePageTest, NamesAndCommentsReachTheirTypesRanges)
{
    // Longer than a name range holds, so that the cut becomes visible.
    const std::string forty(40, 'n');
    // Names take 8 ids and comments 16, in group 0 for scene and routing and group 9 for the
    // engines. The 8 ids from 79 to 86 keep 31 of the 40 characters, which matches four per id
    // less one.
    const TextCase cases[] = {
        { "scene name, 40 characters", 1, AvocetLibraryBasePage::ID_NAME, 0, 79, 86, forty, forty.substr(0, 31) },
        { "routing comment", 2, AvocetLibraryBasePage::ID_INFO, 0, 124, 139, "Studio B outputs", "Studio B outputs" },
        { "E1 name", 3, AvocetLibraryBasePage::ID_NAME, 9, 319, 326, "Speech", "Speech" },
        { "E2 comment", 4, AvocetLibraryBasePage::ID_INFO, 9, 465, 480, "Music bed", "Music bed" },
        { "M1 name", 5, AvocetLibraryBasePage::ID_NAME, 9, 193, 200, "EBU R128", "EBU R128" },
        { "M2 comment", 6, AvocetLibraryBasePage::ID_INFO, 9, 264, 279, "ATSC A/85", "ATSC A/85" },
    };
    CheckTextRanges(cases);
}

// "Group" renames the listed bank's selected group: the list shows the name at once and the task
// takes the rename for the user bank only.
TEST_F(PloverLibraryBasePageTest, AGroupRenameNamesTheSelectedGroupOfTheListedBank)
{
    AvocetPresetPage& store = Page(1);
    ball->SetLibraryPresetType(1);
    const struct { const char* name; int32_t bank; bool refused; } cases[] = {
        { "the user bank", 32, false },
        { "a factory bank", 5, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the first pass renames the third group to "Drums" and
        // the second expects to find "Sport" again.
        std::vector<AvocetLibraryLists::BankRow> rows(3);
        for (int g = 0; g < 3; ++g) {
            rows[static_cast<size_t>(g)].null = false;
            rows[static_cast<size_t>(g)].group = g;
            rows[static_cast<size_t>(g)].bank.m_bankNumber = c.bank;
            rows[static_cast<size_t>(g)].bank.m_groupNames = {"Talk", "Music", "Sport"};
        }
        store.GetGroupList().SetRows(std::move(rows), 2);
        SysLogCapture log;
        // Edit button 2 is the group's: pressing it puts the selected group's name into the name
        // field, ready to be changed.
        store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(2), 0);
        EXPECT_EQ(store.GetNameField().Text(), "Sport");
        store.GetNameField().SetText("Drums");
        // Setting the field's text stands for the typing; the closing of the keypad is what hands
        // the new name on.
        store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 1);
        EXPECT_EQ(store.GetGroupList().GetRow(2)->bank.m_groupNames[2], "Drums");
        EXPECT_EQ(store.GetGroupList().GetRow(0)->bank.m_groupNames[2], "Drums") << "every row of the bank";
        EXPECT_EQ(store.GetGroupList().GetRow(2)->bank.m_groupNames[1], "Music");
        // The list takes the new name in both cases, so the refusal of a factory bank can be told
        // only from the task's log line.
        EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::UIBankCommand(): Unexpected bankNo:" + std::to_string(c.bank)),
                  c.refused ? 1u : 0u);
    }
}

// The recall's wait runs from the window's tick: every tick comes back while the unit is silent,
// and after 100 polls of 100 ms the warning names the unit's type.
TEST_F(PloverLibraryBasePageTest, AnUnansweredRecallWarnsAfterTenSecondsOfTicks)
{
    AvocetPresetPage& recall = Page(0);
    AvocetPresetHeader header;
    header.m_presetType = 3;
    header.m_bankNumber = 1;
    header.m_presetNumber = 5;
    header.m_used = 1;
    // Starts the wait and passes the recall to the host at once, before any tick; a second entry
    // in the host's list would mean that the command was sent twice.
    recall.OnAction(header);
    ASSERT_TRUE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetBusyDialog().GetParent(), ball.get()) << "the wait shows its dialog over the unit";
    ASSERT_EQ(deviceHost.recalls.size(), 1u);
    EXPECT_EQ(deviceHost.recalls[0].number, 5);
    uint32_t now = 1000;
    // The bound is inclusive, which makes 101 ticks, at 1000, 1100 and so on to 11000. None may
    // bring the warning, and the wait must still be on afterwards; the tick at 11100 ends it.
    for (int poll = 0; poll <= AvocetPresetPage::RECALL_POLLS; ++poll) {
        EXPECT_EQ(recall.GetLastMessage(), "") << poll;
        recall.Tick(static_cast<uint32_t>(poll), now);
        now += AvocetPresetPage::RECALL_POLL_MS;
    }
    EXPECT_TRUE(recall.IsWaitingForRecall());
    recall.Tick(999, now);
    EXPECT_FALSE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetBusyDialog().GetParent(), nullptr);
    EXPECT_EQ(recall.GetLastMessage(), "The Plover did not respond to the recall command.");
}

// An answer ends the wait at the next poll: the busy dialog goes, and only a refusal warns.
TEST_F(PloverLibraryBasePageTest, TheRecallsAnswerEndsTheWaitAndItsDialog)
{
    const struct { const char* name; uint32_t result; const char* message; } cases[] = {
        { "loaded", 0, "" },
        { "refused", 3, "Could not load meter preset.\nThe preset may have been corrupted." },
    };
    AvocetPresetPage& recall = Page(0);
    ball->SetLibraryPresetType(5);
    // Kept across the rows, so the clock runs on for the second recall and does not jump back.
    uint32_t now = 5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetPresetHeader header;
        header.m_presetType = 3;   // as the unit files its metering banks
        header.m_bankNumber = 32;
        header.m_presetNumber = 2;
        header.m_used = 1;
        recall.OnAction(header);
        // The wording follows the library type shown, 5, and not the header's type 3, which would
        // make it a processing preset.
        EXPECT_EQ(recall.GetBusyDialog().Line(0), "Recalling meter preset.");
        // Two polls without an answer have to leave both the wait and its dialog in place.
        recall.Tick(1, now += AvocetPresetPage::RECALL_POLL_MS);
        recall.Tick(2, now += AvocetPresetPage::RECALL_POLL_MS);
        ASSERT_TRUE(recall.IsWaitingForRecall());
        EXPECT_NE(recall.GetBusyDialog().GetParent(), nullptr);
        AnswerRecall(c.result);
        recall.Tick(3, now += AvocetPresetPage::RECALL_POLL_MS);
        EXPECT_FALSE(recall.IsWaitingForRecall());
        EXPECT_EQ(recall.GetBusyDialog().GetParent(), nullptr);
        // An empty message means that no warning dialog is expected: its first character is then
        // the terminating zero.
        EXPECT_EQ(recall.GetDialog().GetParent() != nullptr, *c.message != 0);
        EXPECT_EQ(recall.GetLastMessage(), c.message);
        // Takes the warning down, so that a parent found in another row comes from that row's own
        // answer.
        recall.GetDialog().Detach();
    }
}

// The unit files its banks by its own four kinds; each library type lists the banks of its kind.
TEST_F(PloverLibraryBasePageTest, EachTypeListsTheUnitsBanksOfItsKind)
{
    const char* names[] = {"User Scenes", "User Routing", "User Processing", "User Metering"};
    PloverSyncTask* task = ball->GetPloverTask();
    for (uint32_t unit = 0; unit < 4; ++unit) {
        // Word 2 is the unit's kind: 0 scenes, 1 routing, 2 processing, 3 metering. Word 1 holds
        // the length and stays 0 until both texts are in, as the total is known only then.
        std::vector<uint32_t> reply = {17, 0, unit, 1, 0, 32, 1};
        PutText(reply, names[unit], 8);
        PutText(reply, "First", 8);
        reply[1] = static_cast<uint32_t>(reply.size());
        // The reply is parsed while the task's mutex is held. The key lives to the end of the pass
        // and is gone before the pages read the lists.
        Mutex::Key key(task->GetMutex());
        task->ParseHvMsgCmd(reply);
    }
    // Six types share four kinds: 3 and 4 both list the processing bank, 5 and 6 both the metering
    // bank.
    const struct { uint8_t type; const char* bank; } cases[] = {
        {1, "User Scenes"}, {2, "User Routing"}, {3, "User Processing"},
        {4, "User Processing"}, {5, "User Metering"}, {6, "User Metering"},
    };
    AvocetPresetPage& store = Page(1);   // it lists the user groups whether they hold presets or not
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        ball->SetLibraryPresetType(c.type);
        store.RefreshList();
        const auto* row = store.GetGroupList().GetSelectedRow();
        // Stops the test on a null pointer or a filler row, neither of which has a bank to
        // compare.
        ASSERT_TRUE(row && !row->null);
        EXPECT_EQ(row->bank.m_name, c.bank);
    }
}

// "Store" on an empty row stores at once into 8 x group + row: group index 2, row index 3 is 19.
TEST_F(PloverLibraryBasePageTest, StoringIntoAnEmptyRowTakesItsNumberWithoutAQuestion)
{
    AvocetPresetPage& store = Page(1);
    ball->SetLibraryPresetType(1);
    ListGroups(store);
    store.FillPresetList();
    // The group is listed with all its 8 places although no preset is stored, which is what lets
    // an empty row be picked as the target.
    ASSERT_EQ(store.GetPresetList().GetCount(), 8);
    store.GetPresetList().SetSelection(3);
    // Sent by hand after SetSelection, so that the page handles the new row as it would after a
    // press.
    store.Notify(NOTIFY_SELECTION_CHANGED, &store.GetPresetList(), 0);
    ball->SetSelectedPreset(0);   // the number comes from the row pressed, not from an earlier selection
    store.Notify(NOTIFY_ACTIVATED, &store.GetActionButton(), 0);
    EXPECT_EQ(ball->GetSelectedPreset(), 19);
    EXPECT_EQ(store.GetDialog().GetParent(), nullptr) << "no question";
}

// The current texts come from the unit's edit buffer of the type shown; the fields from the
// selected preset. A name the unit reports later shows at the next tick.
TEST_F(PloverLibraryBasePageTest, PresetInfoShowsTheCurrentTextsAndTheSelectedPreset)
{
    AvocetPresetHeader speech;
    speech.m_presetType = 3;
    speech.m_bankNumber = 32;
    // By 8 x group + row, 17 is row 1 of group 2, the group that ListGroups selects.
    speech.m_presetNumber = 17;
    speech.m_used = 1;
    speech.m_name = "Speech";
    speech.m_comment = "Newsroom";
    speech.m_algorithmType = 4;
    // The copy keeps algorithm 4, yet the scene row expects an empty algorithm field, so the field
    // depends on the type as well as on the stored number.
    AvocetPresetHeader plain = speech;
    plain.m_presetType = 1;
    plain.m_name = "Studio";
    plain.m_comment = "";
    // The current name and the shown name differ on purpose, "Loud" against "Speech", so that
    // mixing up the edit buffer and the selected preset would fail. The info mark needs a comment
    // in the preset, which the scene lacks.
    const struct {
        const char* name; int page; uint8_t type; bool listed; const AvocetPresetHeader* preset;
        const char* current; const char* group; const char* shown; const char* algorithm; bool info;
    } cases[] = {
        { "recall, E1 with a comment", 0, 3, true, &speech, "Loud", "Sport", "Speech", "Cobalt", true },
        { "recall, a scene without one", 0, 1, true, &plain, "Morning", "Sport", "Studio", "", false },
        { "store, nothing listed", 1, 3, false, nullptr, "Loud", "N/A", "<None>", "", false },
        { "delete reads no current text", 2, 3, true, &speech, "", "Sport", "Speech", "Cobalt", false },
    };
    // Fills the edit buffer's name ranges for E1 and the scene, the ids the keyboards write to,
    // before a page reads them.
    ball->SetParamString(3, 9, 319, 326, "Loud");
    ball->SetParamString(1, 0, 79, 86, "Morning");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PloverLibraryBasePage& page = Plover(c.page);
        ball->SetLibraryPresetType(c.type);
        if (c.listed)
            ListGroups(page);
        else
            page.GetGroupList().SetRows({}, -1);
        std::vector<AvocetLibraryLists::PresetRow> rows;
        if (c.preset)
            rows.push_back({false, *c.preset});
        page.GetPresetList().SetRows(std::move(rows), c.preset ? 0 : -1);
        page.ShowPresetInfo();
        EXPECT_EQ(page.GetCurrentName(), c.current);
        EXPECT_EQ(page.GetCurrentGroup(), c.group);
        EXPECT_EQ(page.GetPresetNameField().Text(), c.shown);
        EXPECT_EQ(page.GetAlgorithmField().Text(), c.algorithm);
        if (page.GetKind() == AvocetLibraryBasePage::Kind::RECALL)   // the mark is the Recall page's
            EXPECT_EQ(page.GetInfoMark().IsVisible(), c.info);
        // The row without a preset comes after one that selected 17, so the 0 shows that the old
        // selection is cleared and not carried over.
        EXPECT_EQ(ball->GetSelectedPreset(), c.preset ? 17 : 0);
    }
    PloverLibraryBasePage& recall = Plover(0);
    ball->SetLibraryPresetType(3);
    // This tick comes before the change and the next one after it; the new name has to appear
    // through Tick alone, with no further call of ShowPresetInfo.
    recall.Tick(1, 100);
    ball->SetParamString(3, 9, 319, 326, "Quiet");
    ball->DistributeChangedParams();
    recall.Tick(2, 200);
    EXPECT_EQ(recall.GetCurrentName(), "Quiet");
    EXPECT_EQ(recall.GetCurrentNameField().Text(), "Quiet");
}

TEST_F(PloverLibraryBasePageTest, TheBankPageNamesThePloverFiles)
{
    PloverLibraryBankPage bank;
    EXPECT_STREQ(bank.GetFolderName(), "Plover Presets");
    // Type 7 checks the answer for a type without files: empty strings, not null, so the result
    // can be compared or appended directly.
    const struct { int type; const char* suffix; const char* unit; } cases[] = {
        {0, "_Plover_Stm.xml", "Usr_Stm_0.xml"}, {1, "_Plover_Sce.xml", "Usr_Sce_0.xml"},
        {2, "_Plover_Rou.xml", "Usr_Rou_0.xml"}, {4, "_Plover_Pro.xml", "Usr_Pro_0.xml"},
        {5, "_Plover_Met.xml", "Usr_Met_0.xml"}, {7, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(bank.GetFileSuffix(c.type), c.suffix);
        EXPECT_STREQ(bank.GetUnitFileName(c.type), c.unit);
    }
    EXPECT_NE(ball->GetLibrary().GetBankPage(), nullptr);
    ball->Shutdown();
    deviceHost.hardwareMode = 1;
    // The mode is set first because the library decides about its Bank page while the ball is
    // built. The new ball is constructed before the assignment destroys the old one, so the old
    // one is shut down beforehand.
    ball = std::make_unique<PloverBall>(0, "0001_Plover_1");
    ASSERT_TRUE(ball->Create(&root));
    EXPECT_EQ(ball->GetLibrary().GetBankPage(), nullptr) << "the first-generation controller has no Bank page";
}

}  // namespace PloverLibraryBasePageTestLocal
