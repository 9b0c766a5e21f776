#include "units/plover/PloverLibraryBasePage.h"

#include "device/avocet/AvocetPresetHeader.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverLibraryBankPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PloverLibraryBasePageTestLocal {

// A Plover ball with its library, no unit behind it: the pages' own rules.
class PloverLibraryBasePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<PloverBall>(0, "0001_Plover_1");
        ASSERT_TRUE(ball->Create(&root));
    }
    void TearDown() override
    {
        ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    AvocetPresetPage& Page(int k)
    {
        AvocetLibraryPage& library = ball->GetLibrary();
        AvocetLibraryBasePage* pages[] = {library.GetRecallPage(), library.GetStorePage(), library.GetDeletePage()};
        return *static_cast<AvocetPresetPage*>(pages[k]);
    }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<PloverBall> ball;
};

TEST_F(PloverLibraryBasePageTest, TheMeterButtonsSelectTheirEngineExceptOnTheDeletePage)
{
    const struct { const char* name; int page; int32_t button; int type; int engine; } cases[] = {
        { "M2 on Recall", 0, AvocetLibraryBasePage::ID_FIRST_TYPE + 5, 6, 3 },
        { "E2 on Store", 1, AvocetLibraryBasePage::ID_FIRST_TYPE + 3, 4, 1 },
        { "M1 on Delete", 2, AvocetLibraryBasePage::ID_FIRST_TYPE + 4, 5, 0 },
        { "Scene on Recall", 0, AvocetLibraryBasePage::ID_FIRST_TYPE, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SelectEngine(0);
        Page(c.page).Notify(NOTIFY_ACTIVATED, &Page(c.page).GetTypeButton(c.button - AvocetLibraryBasePage::ID_FIRST_TYPE), 0);
        EXPECT_EQ(ball->GetLibraryPresetType(), c.type);
        EXPECT_EQ(ball->GetSelectedEngine(), c.engine);
    }
}

TEST_F(PloverLibraryBasePageTest, ShownAgainAnEngineTypeFollowsTheCurrentEngine)
{
    const struct { const char* name; uint8_t type; int engine; int after; } cases[] = {
        { "E2 while engine 3 is current", 4, 2, 5 },
        { "M2 while engine 1 is current", 6, 0, 3 },
        { "the scene stays", 1, 3, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetLibraryPresetType(c.type);
        ball->SelectEngine(c.engine);
        Page(0).Notify(NOTIFY_PAGE_ACTIVE, &Page(0), 1);
        EXPECT_EQ(ball->GetLibraryPresetType(), c.after);
    }
}

// The keyboards write the name and comment ranges of the type shown, cut to what they hold.
TEST_F(PloverLibraryBasePageTest, NamesAndCommentsReachTheirTypesRanges)
{
    const std::string forty(40, 'n');
    const struct { const char* name; uint8_t type; int32_t user; uint8_t group; int32_t first, last; std::string text, kept; } cases[] = {
        { "scene name, 40 characters", 1, AvocetLibraryBasePage::ID_NAME, 0, 79, 86, forty, forty.substr(0, 31) },
        { "routing comment", 2, AvocetLibraryBasePage::ID_INFO, 0, 124, 139, "Studio B outputs", "Studio B outputs" },
        { "E1 name", 3, AvocetLibraryBasePage::ID_NAME, 9, 319, 326, "Speech", "Speech" },
        { "E2 comment", 4, AvocetLibraryBasePage::ID_INFO, 9, 465, 480, "Music bed", "Music bed" },
        { "M1 name", 5, AvocetLibraryBasePage::ID_NAME, 9, 193, 200, "EBU R128", "EBU R128" },
        { "M2 comment", 6, AvocetLibraryBasePage::ID_INFO, 9, 264, 279, "ATSC A/85", "ATSC A/85" },
    };
    AvocetPresetPage& store = Page(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetLibraryPresetType(c.type);
        store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(c.user - AvocetLibraryBasePage::ID_NAME), 0);
        store.GetNameField().SetText(c.text.c_str());
        store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 1);
        EXPECT_EQ(ball->GetParamString(c.type, c.group, c.first, c.last), c.kept);
    }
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
        std::vector<AvocetLibraryLists::BankRow> rows(3);
        for (int g = 0; g < 3; ++g) {
            rows[static_cast<size_t>(g)].null = false;
            rows[static_cast<size_t>(g)].group = g;
            rows[static_cast<size_t>(g)].bank.m_bankNumber = c.bank;
            rows[static_cast<size_t>(g)].bank.m_groupNames = {"Talk", "Music", "Sport"};
        }
        store.GetGroupList().SetRows(std::move(rows), 2);
        SysLogCapture log;
        store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(2), 0);
        EXPECT_EQ(store.GetNameField().Text(), "Sport");
        store.GetNameField().SetText("Drums");
        store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 1);
        EXPECT_EQ(store.GetGroupList().GetRow(2)->bank.m_groupNames[2], "Drums");
        EXPECT_EQ(store.GetGroupList().GetRow(0)->bank.m_groupNames[2], "Drums") << "every row of the bank";
        EXPECT_EQ(store.GetGroupList().GetRow(2)->bank.m_groupNames[1], "Music");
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
    recall.OnAction(header);
    ASSERT_TRUE(recall.IsWaitingForRecall());
    ASSERT_EQ(deviceHost.recalls.size(), 1u);
    EXPECT_EQ(deviceHost.recalls[0].number, 5);
    uint32_t now = 1000;
    for (int poll = 0; poll <= AvocetPresetPage::RECALL_POLLS; ++poll) {
        EXPECT_EQ(recall.GetLastMessage(), "") << poll;
        recall.Tick(static_cast<uint32_t>(poll), now);
        now += AvocetPresetPage::RECALL_POLL_MS;
    }
    EXPECT_TRUE(recall.IsWaitingForRecall());
    recall.Tick(999, now);
    EXPECT_FALSE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetLastMessage(), "The Plover did not respond to the recall command.");
}

TEST_F(PloverLibraryBasePageTest, TheBankPageNamesThePloverFiles)
{
    PloverLibraryBankPage bank;
    EXPECT_STREQ(bank.GetFolderName(), "Plover Presets");
    const struct { int type; const char* suffix; const char* unit; } cases[] = {
        {0, "_Plover_Stm.xml", "Usr_Stm_0.xml"}, {1, "_Plover_Sce.xml", "Usr_Sce_0.xml"},
        {2, "_Plover_Rou.xml", "Usr_Rou_0.xml"}, {4, "_Plover_Pro.xml", "Usr_Pro_0.xml"},
        {5, "_Plover_Met.xml", "Usr_Met_0.xml"}, {7, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(bank.GetFileSuffix(c.type), c.suffix);
        EXPECT_STREQ(bank.GetUnitFileName(c.type), c.unit);
    }
    EXPECT_NE(ball->GetLibrary().GetBankPage(), nullptr);
    ball->Shutdown();
    deviceHost.hardwareMode = 1;
    ball = std::make_unique<PloverBall>(0, "0001_Plover_1");
    ASSERT_TRUE(ball->Create(&root));
    EXPECT_EQ(ball->GetLibrary().GetBankPage(), nullptr) << "the first-generation controller has no Bank page";
}

}  // namespace PloverLibraryBasePageTestLocal
