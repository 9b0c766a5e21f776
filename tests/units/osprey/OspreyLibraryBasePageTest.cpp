/*
 * Checks the words, ranges and questions the Osprey gives to the shared library pages, with no
 * unit connected. The fixture supplies a ball with its library; Page(0) recalls, Page(1) stores
 * and Page(2) deletes. A test chooses the preset type, hands a preset header to a page through
 * OnAction and reads the page's last message. Waiting is driven by calling Tick with a time the
 * test counts itself, and the unit's answer is given by AnswerRecall.
 */
#include "units/osprey/OspreyLibraryBasePage.h"

#include "device/avocet/AvocetPresetHeader.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitLibraryFixture.h"
#include "ui/UiNotify.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreyLibraryBankPage.h"
#include "units/osprey/OspreySyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OspreyLibraryBasePageTestLocal {

// An Osprey ball with its library, no unit behind it: the Osprey's words on the shared pages.
class OspreyLibraryBasePageTest : public avocettest::UnitLibraryFixture<OspreyBall> {
protected:
    OspreyLibraryBasePageTest() : UnitLibraryFixture("0001_Osprey_1") {}
};

TEST_F(OspreyLibraryBasePageTest, TheOspreysPagesAreItsOwn)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(dynamic_cast<OspreyLibraryBasePage*>(&Page(k)), nullptr) << k;
    // The cast gives null for a missing page too, so this also shows that the Bank page exists
    // with the fixture's controller.
    EXPECT_NE(dynamic_cast<OspreyLibraryBankPage*>(ball->GetLibrary().GetBankPage()), nullptr);
}

// The keyboards write the name and comment ranges of the type shown, cut to what they hold.
TEST_F(OspreyLibraryBasePageTest, NamesAndCommentsReachTheirTypesRanges)
{
    const std::string forty(40, 'n'), seventy(70, 'c');
    // A name has eight words, 59 to 66, which is 32 bytes; 31 characters are kept and one byte is
    // left for the end. A comment has sixteen words, so 63 of its 70 characters stay. Shorter
    // texts must arrive unchanged.
    const TextCase cases[] = {
        { "scene name, 40 characters", 1, AvocetLibraryBasePage::ID_NAME, 0, 59, 66, forty, forty.substr(0, 31) },
        { "scene comment, 70 characters", 1, AvocetLibraryBasePage::ID_INFO, 0, 67, 82, seventy, seventy.substr(0, 63) },
        { "routing name", 2, AvocetLibraryBasePage::ID_NAME, 0, 96, 103, "Studio B", "Studio B" },
        { "routing comment", 2, AvocetLibraryBasePage::ID_INFO, 0, 104, 119, "Outputs 1-8", "Outputs 1-8" },
        { "E1 name", 3, AvocetLibraryBasePage::ID_NAME, 9, 299, 306, "Film", "Film" },
        { "E1 comment", 3, AvocetLibraryBasePage::ID_INFO, 9, 307, 322, "Wide", "Wide" },
        { "E2 name", 4, AvocetLibraryBasePage::ID_NAME, 9, 388, 395, "Music", "Music" },
        { "E2 comment", 4, AvocetLibraryBasePage::ID_INFO, 9, 396, 411, "Music bed", "Music bed" },
    };
    CheckTextRanges(cases);
}

// Storing over user preset 13 (group index 1, row 5) asks with U2-6 first; delete asks too.
TEST_F(OspreyLibraryBasePageTest, StoreAndDeleteOverAUserPresetAskWithItsPlace)
{
    AvocetPresetHeader preset;
    preset.m_presetType = 3;
    preset.m_bankNumber = 32;
    // User presets stand eight to a group: 13 / 8 is 1 and the rest is 5. Both are shown counting
    // from 1, hence U2-6.
    preset.m_presetNumber = 13;
    preset.m_used = 1;
    preset.m_name = "Drama";
    const struct { const char* name; int page; const char* question; } cases[] = {
        { "store", 1, "Store engine preset overwriting old user preset:\nU2-6  Drama\n\nAre you sure?" },
        { "delete", 2, "Delete engine user preset:\nU2-6  Drama\n\nAre you sure?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetPresetPage& page = Page(c.page);
        ball->SetLibraryPresetType(4);
        page.OnAction(preset);
        // A parent means that the question is up. It is detached unanswered below, so nothing is
        // stored or deleted.
        ASSERT_NE(page.GetDialog().GetParent(), nullptr);
        EXPECT_EQ(page.GetLastMessage(), c.question);
        page.GetDialog().Detach();
    }
}

// Shown again, an engine type becomes the device's current engine; the scene stays.
TEST_F(OspreyLibraryBasePageTest, ShownAgainAnEngineTypeFollowsTheCurrentEngine)
{
    // The numbers are the type shown before, the current engine counted from 0 and the type
    // expected after. Engine types follow as 3 + engine, so engine 1 gives 4; the routing's 2 does
    // not change.
    const FollowCase cases[] = {
        { "E1 while engine 2 is current", 3, 1, 4 },
        { "E2 while engine 1 is current", 4, 0, 3 },
        { "the routing stays", 2, 1, 2 },
    };
    CheckTypeFollowsEngine(cases);
}

// The recall's wait: an answer with a result other than 0 warns; none within 100 polls names the type.
TEST_F(OspreyLibraryBasePageTest, ARefusedOrUnansweredRecallWarns)
{
    AvocetPresetPage& recall = Page(0);
    ball->SetLibraryPresetType(2);
    AvocetPresetHeader header;
    header.m_presetType = 2;
    header.m_bankNumber = 32;
    header.m_presetNumber = 4;
    header.m_used = 1;
    uint32_t now = 1000;
    recall.OnAction(header);
    // Each Tick comes a full poll interval after the last, so each one is due as a poll. This
    // first one finds no answer yet.
    recall.Tick(1, now += AvocetPresetPage::RECALL_POLL_MS);
    AnswerRecall(1);
    recall.Tick(2, now += AvocetPresetPage::RECALL_POLL_MS);
    EXPECT_FALSE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetLastMessage(), "Could not load routing preset.\nThe preset may have been corrupted.");
    // The warning is taken down before the same recall is started again for the unanswered case.
    recall.GetDialog().Detach();
    recall.OnAction(header);
    // Runs from 0 to RECALL_POLLS + 1, two turns more than the limit, so the wait is surely over.
    for (int poll = 0; poll <= AvocetPresetPage::RECALL_POLLS + 1; ++poll)
        recall.Tick(static_cast<uint32_t>(poll), now += AvocetPresetPage::RECALL_POLL_MS);
    EXPECT_FALSE(recall.IsWaitingForRecall());
    EXPECT_EQ(recall.GetLastMessage(), "The Osprey did not respond to the recall command.");
}

TEST_F(OspreyLibraryBasePageTest, TheLockWordCoversTheLibrary)
{
    OspreySyncTask* task = ball->GetOspreyTask();
    for (int32_t lock : {1, 0, 1, 0}) {
        SCOPED_TRACE(lock);
        {
            // The task's mutex guards its values. The key has a block of its own, so the mutex is
            // free again before the ball spreads the change.
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(0, 1, OspreySyncTask::REMOTE_LOCK, lock);
        }
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetLibrary().IsCoverShown(), lock != 0);
    }
}

TEST_F(OspreyLibraryBasePageTest, TheBankPageNamesTheOspreyFiles)
{
    OspreyLibraryBankPage bank;
    EXPECT_STREQ(bank.GetFolderName(), "Osprey Presets");
    // Both engine types share their file names, so an engine preset is not tied to the engine it
    // came from. An unknown type gives empty strings and not null, which callers can use as text.
    const struct { int type; const char* suffix; const char* unit; } cases[] = {
        {0, "_Osprey_Stm.xml", "Usr_Stm_0.xml"}, {1, "_Osprey_Sce.xml", "Usr_Sce_0.xml"},
        {2, "_Osprey_Rou.xml", "Usr_Rou_0.xml"}, {3, "_Osprey_Pro.xml", "Usr_Pro_0.xml"},
        {4, "_Osprey_Pro.xml", "Usr_Pro_0.xml"}, {5, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(bank.GetFileSuffix(c.type), c.suffix);
        EXPECT_STREQ(bank.GetUnitFileName(c.type), c.unit);
    }
    // The hardware mode is set before the second ball is made, because the library decides on its
    // Bank page while the ball is built. The first ball is shut down before it is replaced.
    ball->Shutdown();
    deviceHost.hardwareMode = 1;
    ball = std::make_unique<OspreyBall>(0, "0001_Osprey_1");
    ASSERT_TRUE(ball->Create(&root));
    EXPECT_EQ(ball->GetLibrary().GetBankPage(), nullptr) << "the first-generation controller has no Bank page";
}

}  // namespace OspreyLibraryBasePageTestLocal
