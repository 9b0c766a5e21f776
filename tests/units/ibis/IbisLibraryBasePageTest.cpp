#include "units/ibis/IbisLibraryBasePage.h"

#include "device/avocet/AvocetPresetHeader.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/avocet/UnitLibraryFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisLibraryBankPage.h"
#include "units/ibis/IbisLibraryPage.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace IbisLibraryBasePageTestLocal {

using RecordingIbis = avocettest::FaderRecording<IbisBall>;

// An Ibis ball with its library, shown, no unit behind it: the pages' own rules.
class IbisLibraryBasePageTest : public avocettest::UnitLibraryFixture<RecordingIbis> {
protected:
    IbisLibraryBasePageTest() : UnitLibraryFixture("0001_Ibis_1", true) {}
};

// The column at (7, 7) holds five buttons, Scene to E3, 56 pixels apart; the lists start
// at x 80. No sixth button, and a press of id 1012 is no type button.
TEST_F(IbisLibraryBasePageTest, TheTypeColumnHoldsFiveButtonsBesideTheLists)
{
    AvocetPresetPage& recall = Page(0);
    ASSERT_EQ(recall.TypeButtonCount(), 5);
    const char* texts[] = {"Scene", "Routing", "E1", "E2", "E3"};
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(b);
        ButtonBall& button = recall.GetTypeButton(b);
        EXPECT_EQ(button.GetId(), AvocetLibraryBasePage::ID_FIRST_TYPE + b);
        EXPECT_EQ(button.Text(0), texts[b]);
        EXPECT_EQ(button.GetRect().left, recall.GetTypeButton(0).GetRect().left);
        EXPECT_EQ(button.GetRect().top - recall.GetTypeButton(0).GetRect().top, 56 * b);
    }
    const UiRect& panel = recall.GetTypeButton(0).GetParent()->GetRect();
    EXPECT_EQ(panel.left, 7);
    EXPECT_EQ(panel.top, 7);
    EXPECT_EQ(panel.Width(), 60);
    EXPECT_EQ(panel.Height(), recall.GetClientRect().Height() - 7);
    EXPECT_EQ(recall.GetGroupList().GetParent()->GetParent()->GetRect().left, 80);
    EXPECT_EQ(recall.GetTypeButton(5).GetParent(), nullptr);
    ball->SetLibraryPresetType(4);
    UiBall other;
    ASSERT_TRUE(other.Create(AvocetLibraryBasePage::ID_FIRST_TYPE + 5, 0, 0, 10, 10, 0, false, nullptr));
    recall.Notify(NOTIFY_ACTIVATED, &other, 0);
    EXPECT_EQ(ball->GetLibraryPresetType(), 4) << "1012 selects nothing";
}

// Each press of a type button runs the selection, a second press of E2 as well: on Recall and Store
// it selects the type's engine again, on Delete never.
TEST_F(IbisLibraryBasePageTest, EveryTypePressSelectsItsEngineOnRecallAndStore)
{
    const struct { const char* name; int page; int button; int type; int engine; } cases[] = {
        {"E2 on Recall", 0, 3, 4, 1}, {"E3 on Store", 1, 4, 5, 2},
        {"E2 on Delete", 2, 3, 4, 0}, {"Routing on Recall", 0, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int press = 0; press < 2; ++press) {
            ball->SelectEngine(0);
            Page(c.page).Notify(NOTIFY_ACTIVATED, &Page(c.page).GetTypeButton(c.button), 0);
            EXPECT_EQ(ball->GetLibraryPresetType(), c.type) << press;
            EXPECT_EQ(ball->GetSelectedEngine(), c.engine) << press;
        }
    }
}

// The questions name the type by its confirmation word: the router's is "scene", the scene's "project".
TEST_F(IbisLibraryBasePageTest, QuestionsNameTheTypesConfirmationWord)
{
    const struct { int page; int type; const char* question; } cases[] = {
        {1, 2, "Store scene preset overwriting old user preset:\nU2-3  Desk\n\nAre you sure?"},
        {1, 1, "Store project preset overwriting old user preset:\nU2-3  Desk\n\nAre you sure?"},
        {2, 4, "Delete engine 2 user preset:\nU2-3  Desk\n\nAre you sure?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        ball->SetLibraryPresetType(static_cast<uint8_t>(c.type));
        Page(c.page).OnAction(UsedPreset(c.type, "Desk"));
        EXPECT_EQ(Page(c.page).GetLastMessage(), c.question);
        Page(c.page).GetDialog().Detach();
    }
}

// Recall answer x preset type: a loaded scene or engine re-evaluates all six faders; status 3 warns
// of the rate for a scene only; any other refusal names the type's word.
TEST_F(IbisLibraryBasePageTest, TheRecallsAnswerByTypeWarnsOrReevaluatesTheFaders)
{
    const struct { const char* name; int type; uint32_t result; const char* message; bool faders; } cases[] = {
        {"scene loaded", 1, 0, "", true},
        {"routing loaded", 2, 0, "", false},
        {"E1 loaded", 3, 0, "", true},
        {"E3 loaded", 5, 0, "", true},
        {"scene at 96 kHz", 1, 3, "Project preset was not loaded.\n\nPreset cannot be loaded in 96kHz rate.", false},
        {"E2 at 96 kHz", 4, 3, "", false},
        {"routing at 96 kHz", 2, 3, "", false},
        {"routing refused", 2, 5, "Could not load scene preset.\nThe preset may have been corrupted.", false},
        {"E3 refused", 5, 1, "Could not load engine 3 preset.\nThe preset may have been corrupted.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckRecallAnswer(c.type, [&] { AnswerRecall(c.result); }, c.message, c.faders);
    }
}

// An accepted name shows uncut in "Current:" at once and goes to the type's range; comments go to
// theirs: engines at 114 x type - 80 and - 72.
TEST_F(IbisLibraryBasePageTest, NamesAndCommentsReachTheirTypesRanges)
{
    const std::string longName = "Cathedral with a very long tail";   // 31 characters, wider than the field
    const struct { const char* name; uint8_t type; int32_t user; uint8_t group; int32_t first, last; std::string text; } cases[] = {
        {"scene name", 1, AvocetLibraryBasePage::ID_NAME, 0, 59, 66, longName},
        {"routing name", 2, AvocetLibraryBasePage::ID_NAME, 0, 184, 191, "MADI split"},
        {"routing comment", 2, AvocetLibraryBasePage::ID_INFO, 0, 192, 207, "Studio B outputs"},
        {"E1 name", 3, AvocetLibraryBasePage::ID_NAME, 9, 262, 269, "Plate"},
        {"E2 comment", 4, AvocetLibraryBasePage::ID_INFO, 9, 384, 399, "Drums only"},
        {"E3 name", 5, AvocetLibraryBasePage::ID_NAME, 9, 490, 497, longName},
    };
    AvocetPresetPage& store = Page(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetLibraryPresetType(c.type);
        store.GetCurrentNameField().SetText("", true);
        store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(c.user - AvocetLibraryBasePage::ID_NAME), 0);
        store.GetNameField().SetText(c.text.c_str());
        store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 1);
        EXPECT_EQ(ball->GetParamString(c.type, c.group, c.first, c.last), c.text);
        if (c.user == AvocetLibraryBasePage::ID_NAME)
            EXPECT_EQ(store.GetCurrentNameField().Text(), c.text) << "shown at once, uncut";
        else
            EXPECT_EQ(store.GetCurrentNameField().Text(), "");
    }
}

// While the library shows, all six faders sit on empty overrides; hidden, each has its own back.
TEST_F(IbisLibraryBasePageTest, TheShownLibraryIdlesEveryFader)
{
    ball->ShowPage(AvocetUnitBall::FIRST_ENGINE_PAGE_ID);
    std::vector<FaderAssignment> before;
    for (int f = 0; f < DeviceBaseBall::FADER_COUNT; ++f)
        before.push_back(ball->GetFaderAssignment(f));
    ball->ShowPage(AvocetUnitBall::LIBRARY_PAGE_ID);
    for (int f = 0; f < DeviceBaseBall::FADER_COUNT; ++f) {
        SCOPED_TRACE(f);
        FaderAssignment held;
        ASSERT_TRUE(ball->GetFaderOverride(f, held));
        EXPECT_EQ(held.address.type, 255);
        EXPECT_EQ(held.address.group, 255);
        EXPECT_EQ(held.address.id, -1);
        EXPECT_EQ(held.maximum, 0);
        EXPECT_EQ(ball->GetFaderField(f)->GetStyle(), DeviceBaseBall::FADER_STYLE_OVERRIDE);
    }
    ball->ShowPage(AvocetUnitBall::FIRST_ENGINE_PAGE_ID);
    for (int f = 0; f < DeviceBaseBall::FADER_COUNT; ++f) {
        SCOPED_TRACE(f);
        FaderAssignment held;
        EXPECT_FALSE(ball->GetFaderOverride(f, held));
        EXPECT_EQ(ball->GetFaderAssignment(f), before[static_cast<size_t>(f)]);
    }
}

// The cover shows exactly while the GPI lock (10047) is set.
TEST_F(IbisLibraryBasePageTest, TheCoverFollowsTheGpiLock)
{
    CheckCoverFollowsLock(IbisSyncTask::REMOTE_LOCK);
}

TEST_F(IbisLibraryBasePageTest, TheBankPageNamesTheIbisFiles)
{
    IbisLibraryBankPage bank;
    EXPECT_STREQ(bank.GetFolderName(), "Ibis Presets");
    const struct { int type; const char* suffix; const char* unit; } cases[] = {
        {0, "_Ibis_Sys.xml", "Usr_Sys_0.xml"}, {1, "_Ibis_Sce.xml", "Usr_Sce_0.xml"},
        {2, "_Ibis_Rou.xml", "Usr_Rou_0.xml"}, {3, "_Ibis_Rev.xml", "Usr_Rev_0.xml"},
        {5, "_Ibis_Rev.xml", "Usr_Rev_0.xml"}, {6, "", ""}, {-1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(bank.GetFileSuffix(c.type), c.suffix);
        EXPECT_STREQ(bank.GetUnitFileName(c.type), c.unit);
    }
}

}  // namespace IbisLibraryBasePageTestLocal
