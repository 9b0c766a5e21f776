#include "units/kestrel/library/KestrelLibraryBasePage.h"

#include "device/avocet/AvocetPresetHeader.h"
#include "tests/device/avocet/AvocetTextWords.h"
#include "tests/device/avocet/UnitLibraryFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/library/KestrelLibraryBankPage.h"
#include "units/kestrel/library/KestrelLibraryPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KestrelLibraryBasePageTestLocal {

using RecordingKestrel = avocettest::FaderRecording<KestrelBall>;

// A Kestrel ball with its library, shown, no unit behind it: the pages' own rules.
class KestrelLibraryBasePageTest : public avocettest::UnitLibraryFixture<RecordingKestrel> {
protected:
    KestrelLibraryBasePageTest() : UnitLibraryFixture("0001_Kestrel_1", true) {}
    KestrelLibraryBasePage& Kestrel(int k) { return *ball->GetLibrary().GetKestrelPage(k); }
    // The unit's studio switch (system 1), as the task files it, handed to the pages.
    void SetStudioSwitch(int32_t value)
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(KestrelSyncTask::PRESET_SYSTEM, KestrelSyncTask::SYSTEM_GROUP,
                                KestrelLibraryBasePage::STUDIO_ENABLE, value);
        }
        ball->DistributeChangedParams();
    }
};

// The column at (7, 7): Studio 1006, Project 1007, Routing 1008, Engine 1016 and M2 1012, 56 pixels
// apart, the lists from x 80. Each press selects its type and leaves the selected engine alone.
TEST_F(KestrelLibraryBasePageTest, TheFiveTypeButtonsSelectTheirTypesWithoutAnEngine)
{
    const struct { const char* text; int32_t id; int type; } buttons[] = {
        {"Studio", 1006, 0}, {"Project", 1007, 1}, {"Routing", 1008, 2}, {"Engine", 1016, 3}, {"M2", 1012, 6},
    };
    for (int k = 0; k < 3; ++k) {
        KestrelLibraryBasePage& page = Kestrel(k);
        ASSERT_EQ(page.TypeButtonCount(), 5);
        const UiRect& panel = page.GetTypeButton(0).GetParent()->GetRect();
        EXPECT_EQ(panel.left, 7);
        EXPECT_EQ(panel.top, 7);
        EXPECT_EQ(panel.Height(), page.GetClientRect().Height() - 7);
        EXPECT_EQ(page.GetListArea().GetRect().left, 80);
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(std::to_string(k) + " " + buttons[b].text);
            ButtonBall& button = page.GetTypeButton(b);
            EXPECT_EQ(button.GetId(), buttons[b].id);
            EXPECT_EQ(button.Text(0), buttons[b].text);
            EXPECT_EQ(button.GetRect().top - page.GetTypeButton(0).GetRect().top, 56 * b);
            ball->SelectEngine(0);
            page.Notify(NOTIFY_ACTIVATED, &button, 0);
            EXPECT_EQ(ball->GetLibraryPresetType(), buttons[b].type);
            EXPECT_EQ(ball->GetSelectedEngine(), 0);
            for (int other = 0; other < 5; ++other)
                EXPECT_EQ(page.GetTypeButton(other).IsSelected(), other == b) << other;
            EXPECT_EQ(page.GetActionButton().Text(1), buttons[b].type == 6 ? "M2" : buttons[b].text);
        }
    }
}

// Names and comments reach the ranges of the type shown; the engine's lie in the main page's
// input copy (type 9), M2's in the meter's general group.
TEST_F(KestrelLibraryBasePageTest, NamesAndCommentsReachTheirTypesRanges)
{
    const std::string forty(40, 'n');
    const TextCase cases[] = {
        {"studio name", 0, AvocetLibraryBasePage::ID_NAME, 0, 96, 103, "Room A", "Room A"},
        {"studio comment", 0, AvocetLibraryBasePage::ID_INFO, 0, 104, 119, "Near field", "Near field"},
        {"project name, 40 characters", 1, AvocetLibraryBasePage::ID_NAME, 0, 59, 66, forty, forty.substr(0, 31)},
        {"routing comment", 2, AvocetLibraryBasePage::ID_INFO, 0, 229, 244, "MADI in", "MADI in"},
        {"engine name", 3, AvocetLibraryBasePage::ID_NAME, 0, 133, 140, "Film mix", "Film mix", 9},
        {"engine comment", 3, AvocetLibraryBasePage::ID_INFO, 0, 141, 156, "Dub stage", "Dub stage", 9},
        {"M2 name", 6, AvocetLibraryBasePage::ID_NAME, 9, 433, 440, "EBU R128", "EBU R128"},
        {"M2 comment", 6, AvocetLibraryBasePage::ID_INFO, 9, 441, 456, "ATSC A/85", "ATSC A/85"},
    };
    CheckTextRanges(cases);
    KestrelLibraryBasePage& store = Kestrel(1);
    store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(0), 0);
    EXPECT_EQ(store.GetNameField().Label(), "Current Meter 2 Name");
    store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 0);
}

// A store into an empty row goes at once; over a preset, and a delete, ask first in the type's
// lower-case word.
TEST_F(KestrelLibraryBasePageTest, StoreAsksOnlyOverAPreset)
{
    const struct { const char* name; int page; int type; bool used; const char* question; } cases[] = {
        {"store into an empty row", 1, 1, false, ""},
        {"store over a project", 1, 1, true, "Store project preset overwriting old user preset:\nU2-3  Desk\n\nAre you sure?"},
        {"store over M2", 1, 6, true, "Store meter 2 preset overwriting old user preset:\nU2-3  Desk\n\nAre you sure?"},
        {"delete a studio preset", 2, 0, true, "Delete studio user preset:\nU2-3  Desk\n\nAre you sure?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetLibraryPresetType(static_cast<uint8_t>(c.type));
        AvocetPresetHeader header = UsedPreset(c.type, "Desk");
        header.m_used = c.used ? 1 : 0;
        Page(c.page).OnAction(header);
        EXPECT_EQ(Page(c.page).GetDialog().GetParent() != nullptr, *c.question != 0);
        EXPECT_EQ(*c.question ? Page(c.page).GetLastMessage() : std::string(), c.question);
        Page(c.page).GetDialog().Detach();
    }
}

// The unit's answer by type: a loaded project or engine re-evaluates all six faders; a studio
// preset refused at 96 kHz names each speaker set the answer gives a configuration for; status 3
// says nothing for another type; any other refusal names the type's word.
TEST_F(KestrelLibraryBasePageTest, TheRecallsAnswerByTypeWarnsOrReevaluatesTheFaders)
{
    const std::string refused = "Studio preset was not loaded.\n\nThe preset cannot be loaded at 96kHz rate.";
    const struct {
        const char* name; int type; uint32_t result; uint32_t sets[3]; std::string message; bool faders;
    } cases[] = {
        {"project loaded", 1, 0, {0, 0, 0}, "", true},
        {"engine loaded", 3, 0, {0, 0, 0}, "", true},
        {"routing loaded", 2, 0, {0, 0, 0}, "", false},
        {"studio loaded", 0, 0, {0, 0, 0}, "", false},
        {"studio at 96 kHz, sets 1 and 3", 0, 3, {6, 0, 2},
         refused + "\nSpeaker Set 1 is 7 Ch, 1 Sub\nSpeaker Set 3 is Stereo, 1 Sub", false},
        {"studio at 96 kHz, set 2", 0, 3, {0, 3, 0}, refused + "\nSpeaker Set 2 is Stereo, 2 Subs", false},
        {"studio at 96 kHz, no set named", 0, 3, {0, 0, 0}, refused, false},
        {"project at 96 kHz", 1, 3, {0, 0, 0}, "", false},
        {"M2 refused", 6, 1, {0, 0, 0}, "Could not load meter 2 preset.\nThe preset may have been corrupted.", false},
        {"studio refused", 0, 5, {0, 0, 0}, "Could not load studio preset.\nThe preset may have been corrupted.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckRecallAnswer(c.type, [&] { AnswerRecall(c.result, c.sets[0], c.sets[1], c.sets[2]); }, c.message, c.faders);
    }
}

// The recall waits from the window's tick: after 100 polls of 100 ms without an answer the warning
// names the unit's type.
TEST_F(KestrelLibraryBasePageTest, AnUnansweredRecallWarnsAfterTenSecondsOfTicks)
{
    AvocetPresetPage& recall = Page(0);
    ball->SetLibraryPresetType(2);
    recall.OnAction(UsedPreset(2, "Split"));
    ASSERT_TRUE(recall.IsWaitingForRecall());
    ASSERT_EQ(deviceHost.recalls.size(), 1u);
    EXPECT_EQ(deviceHost.recalls[0].number, 10);
    EXPECT_EQ(recall.GetBusyDialog().Line(0), "Recalling routing preset.");
    uint32_t now = 1000;
    for (int poll = 0; poll <= AvocetPresetPage::RECALL_POLLS; ++poll) {
        EXPECT_EQ(recall.GetLastMessage(), "") << poll;
        recall.Tick(static_cast<uint32_t>(poll), now);
        now += AvocetPresetPage::RECALL_POLL_MS;
    }
    recall.Tick(999, now);
    EXPECT_FALSE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetLastMessage(), "The Kestrel did not respond to the recall command.");
}

// The current texts come from the unit's edit buffer of the type shown, the engine's from type 9.
TEST_F(KestrelLibraryBasePageTest, TheCurrentNameIsTheTypesOwn)
{
    ball->SetParamString(0, 0, 96, 103, "Room A");
    ball->SetParamString(9, 0, 133, 140, "Film mix");
    ball->SetParamString(6, 9, 433, 440, "Broadcast");
    const struct { int type; const char* current; } cases[] = {{0, "Room A"}, {3, "Film mix"}, {6, "Broadcast"}, {2, ""}};
    KestrelLibraryBasePage& recall = Kestrel(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ball->SetLibraryPresetType(static_cast<uint8_t>(c.type));
        recall.ShowPresetInfo();
        EXPECT_EQ(recall.GetCurrentName(), c.current);
        EXPECT_EQ(recall.GetCurrentNameField().Text(), c.current);
    }
}

// With the studio switch (system 1) at 0 the Store and Delete pages grey "Studio" out and a Studio
// type shown falls back to Project; the Recall page keeps it. Back on, "Studio" takes the page
// colour again.
TEST_F(KestrelLibraryBasePageTest, TheStudioSwitchLocksStudioOnStoreAndDelete)
{
    SetStudioSwitch(1);
    for (int k = 0; k < 3; ++k)
        Kestrel(k).Notify(NOTIFY_PAGE_ACTIVE, &Kestrel(k), 1);
    ball->SetLibraryPresetType(0);
    SetStudioSwitch(0);
    EXPECT_EQ(ball->GetLibraryPresetType(), 1) << "Studio gave way to Project";
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ButtonBall& studio = Kestrel(k).GetTypeButton(0);
        EXPECT_EQ(studio.IsInactive(), k != 0);
        EXPECT_EQ(Kestrel(k).IsStudioLocked(), k != 0);
    }
    Page(1).Notify(NOTIFY_ACTIVATED, &Kestrel(1).GetTypeButton(0), 0);
    ball->SetLibraryPresetType(0);   // chosen on the Recall page
    Kestrel(2).Notify(NOTIFY_PAGE_ACTIVE, &Kestrel(2), 1);
    EXPECT_EQ(ball->GetLibraryPresetType(), 1) << "shown again, the Delete page moves it to Project";
    SetStudioSwitch(1);
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Kestrel(k).GetTypeButton(0).IsInactive());
        EXPECT_EQ(Kestrel(k).GetTypeButton(0).ExplicitColor(), Kestrel(k).PageColor());
    }
}

// The bank page's column matches the preset pages' with its own ids, and follows the switch too.
TEST_F(KestrelLibraryBasePageTest, TheBankPagesStudioFollowsTheSwitch)
{
    KestrelLibraryBankPage* bank = ball->GetLibrary().GetKestrelBankPage();
    ASSERT_NE(bank, nullptr);
    const struct { const char* text; int32_t id; int type; } buttons[] = {
        {"Studio", 1000, 0}, {"Project", 1001, 1}, {"Routing", 1002, 2}, {"Engine", 1015, 3}, {"M2", 1005, 6},
    };
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(buttons[b].text);
        EXPECT_EQ(bank->GetTypeButton(b).GetId(), buttons[b].id);
        EXPECT_EQ(bank->GetTypeButton(b).Text(0), buttons[b].text);
        bank->Notify(NOTIFY_ACTIVATED, &bank->GetTypeButton(b), 0);
        EXPECT_EQ(ball->GetLibraryPresetType(), buttons[b].type);
        EXPECT_TRUE(bank->GetTypeButton(b).IsSelected());
    }
    bank->Notify(NOTIFY_ACTIVATED, &bank->GetTypeButton(0), 0);
    SetStudioSwitch(0);
    EXPECT_TRUE(bank->GetTypeButton(0).IsInactive());
    EXPECT_EQ(ball->GetLibraryPresetType(), 1);
    EXPECT_TRUE(bank->GetTypeButton(1).IsSelected());
    SetStudioSwitch(2);
    EXPECT_FALSE(bank->GetTypeButton(0).IsInactive());
}

// The unit files its user banks by its own types (4 studio, 0 project, 1 routing, 2 engine, 3 M2);
// the bank page names each by the library's type it is listed under.
TEST_F(KestrelLibraryBasePageTest, TheBankPageNamesAUserBankByTheLibrarysType)
{
    KestrelSyncTask* task = ball->GetKestrelTask();
    for (uint32_t unit = 0; unit < 5; ++unit) {
        std::vector<uint32_t> reply = {17, 0, unit, 1, 0, 32, 1};
        avocettest::PutText(reply, "User bank", 8);
        avocettest::PutText(reply, "First", 8);
        reply[1] = static_cast<uint32_t>(reply.size());
        Mutex::Key key(task->GetMutex());
        task->ParseHvMsgCmd(reply);
    }
    KestrelLibraryBankPage& bank = *ball->GetLibrary().GetKestrelBankPage();
    const struct { int button; const char* row; } cases[] = {
        {0, "User Studio (U1-U3)"}, {1, "User Project (U1-U8)"}, {2, "User Routing (U1-U5)"},
        {3, "User Engine (U1-U8)"}, {4, "User Meter 2 (U1-U8)"},
    };
    SetStudioSwitch(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        bank.Notify(NOTIFY_ACTIVATED, &bank.GetTypeButton(c.button), 0);
        EXPECT_EQ(bank.GetFromBankList().GetItemText(0), c.row);
        EXPECT_EQ(bank.GetToBankList().GetItemText(0), c.row);
    }
}

TEST_F(KestrelLibraryBasePageTest, TheBankPageNamesTheKestrelFiles)
{
    KestrelLibraryBankPage bank;
    EXPECT_STREQ(bank.GetFolderName(), "Kestrel Presets");
    const struct { int type; const char* suffix; const char* unit; } cases[] = {
        {0, "_Kestrel_Stu.xml", "Usr_Sys_0.xml"}, {1, "_Kestrel_Prj.xml", "Usr_Sce_0.xml"},
        {2, "_Kestrel_Rou.xml", "Usr_Rou_0.xml"}, {3, "_Kestrel_Eng.xml", "Usr_Inp_0.xml"},
        {4, "_Kestrel_Eng.xml", "Usr_Inp_0.xml"}, {5, "_Kestrel_Met.xml", "Usr_Met_0.xml"},
        {6, "_Kestrel_Met.xml", "Usr_Met_0.xml"}, {7, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(bank.GetFileSuffix(c.type), c.suffix);
        EXPECT_STREQ(bank.GetUnitFileName(c.type), c.unit);
    }
}

// The "?" tab shows the data hierarchy in the lists' place and lets go of both storage tabs; "User"
// brings the lists back.
TEST_F(KestrelLibraryBasePageTest, TheHelpTabShowsTheDataHierarchyInTheListsPlace)
{
    KestrelLibraryBasePage& recall = Kestrel(0);
    DeviceHelpPage& help = recall.GetHelpPage();
    EXPECT_EQ(help.Tab().GetId(), KestrelLibraryBasePage::ID_HELP);
    EXPECT_EQ(help.GetText(0).Text(), "Kestrel Data Hierarchy");
    EXPECT_EQ(help.GetText(DeviceHelpPage::TEXTS - 1).Text(), "44.1-96: 5 Ch Surr. + 2 Subs, Stereo, Stereo. M2 disabled.");
    EXPECT_FALSE(help.IsVisible());
    recall.Notify(NOTIFY_ACTIVATED, &help.Tab(), 0);
    EXPECT_TRUE(help.IsVisible());
    EXPECT_FALSE(recall.GetListArea().IsVisible());
    EXPECT_FALSE(recall.GetUserButton().IsSelected());
    EXPECT_FALSE(recall.GetFactoryButton().IsSelected());
    recall.Notify(NOTIFY_ACTIVATED, &recall.GetUserButton(), 0);
    EXPECT_FALSE(help.IsVisible());
    EXPECT_TRUE(recall.GetListArea().IsVisible());
    EXPECT_TRUE(recall.GetUserButton().IsSelected());
}

// The cover shows exactly while the GPI lock (10047) is set.
TEST_F(KestrelLibraryBasePageTest, TheCoverFollowsTheGpiLock)
{
    CheckCoverFollowsLock(KestrelSyncTask::REMOTE_LOCK);
}

// On the first-generation controller there is no Bank page; the studio switch still locks the
// Store and Delete pages.
TEST_F(KestrelLibraryBasePageTest, TheFirstGenerationControllerHasNoBankPage)
{
    ball->Shutdown();
    deviceHost.hardwareMode = 1;
    ball = std::make_unique<RecordingKestrel>(0, "0001_Kestrel_1");
    ASSERT_TRUE(ball->Create(&root));
    EXPECT_EQ(ball->GetLibrary().GetBankPage(), nullptr);
    SetStudioSwitch(0);
    EXPECT_TRUE(Kestrel(1).GetTypeButton(0).IsInactive());
    EXPECT_TRUE(Kestrel(2).GetTypeButton(0).IsInactive());
}

}  // namespace KestrelLibraryBasePageTestLocal
