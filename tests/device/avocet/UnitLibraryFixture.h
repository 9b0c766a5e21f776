#pragma once
// A unit family's library pages on its device ball, no unit behind it: the ball built and shown,
// its Recall, Store and Delete pages, and the unit's answer to a recall filed as its task files it.
#include "device/avocet/AvocetPresetPage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace avocettest {

// A family's ball that records its fader re-evaluations.
template <class Ball>
class FaderRecording : public Ball {
public:
    using Ball::Ball;
    void UpdateFaders(uint32_t mask) override
    {
        masks.push_back(mask);
        Ball::UpdateFaders(mask);
    }
    std::vector<uint32_t> masks;
};

template <class Ball>
class UnitLibraryFixture : public ::testing::Test {
protected:
    // `shown`: the ball visible, as the shell shows its slot.
    explicit UnitLibraryFixture(const char* name, bool shown = false) : m_name(name), m_shown(shown) {}

    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<Ball>(0, m_name);
        ASSERT_TRUE(ball->Create(&root));
        if (m_shown)
            ball->SetVisible(true);
    }
    void TearDown() override
    {
        ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // A used preset of the user bank.
    static AvocetPresetHeader UsedPreset(int type, const char* name, int number = 10)
    {
        AvocetPresetHeader header;
        header.m_presetType = type;
        header.m_bankNumber = 32;
        header.m_presetNumber = number;
        header.m_used = 1;
        header.m_name = name;
        return header;
    }
    // The library's cover shows exactly while the family's lock word of the system group is set.
    void CheckCoverFollowsLock(int32_t lockWord)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        for (int32_t lock : {1, 0, 2}) {
            SCOPED_TRACE(lock);
            {
                Mutex::Key key(task->GetMutex());
                task->SetParamValue(0, 1, lockWord, lock);
            }
            ball->DistributeChangedParams();
            EXPECT_EQ(ball->GetLibrary().IsCoverShown(), lock != 0);
        }
    }
    // 0 Recall, 1 Store, 2 Delete.
    AvocetPresetPage& Page(int k)
    {
        auto& library = ball->GetLibrary();
        AvocetLibraryBasePage* pages[] = {library.GetRecallPage(), library.GetStorePage(), library.GetDeletePage()};
        return *static_cast<AvocetPresetPage*>(pages[k]);
    }
    // A name or comment typed on the Store page's keyboard (`user`: its edit button's id) while
    // preset type `type` is shown, and what the unit's words `first`..`last` of `group` (in preset
    // type `holder`, -1 the type shown) then hold.
    struct TextCase {
        const char* name;
        uint8_t type;
        int32_t user;
        uint8_t group;
        int32_t first, last;
        std::string text, kept;
        int holder = -1;
    };
    void CheckTextRanges(std::span<const TextCase> cases)
    {
        AvocetPresetPage& store = Page(1);
        for (const TextCase& c : cases) {
            SCOPED_TRACE(c.name);
            ball->SetLibraryPresetType(c.type);
            store.Notify(NOTIFY_ACTIVATED, &store.GetEditButton(c.user - AvocetLibraryBasePage::ID_NAME), 0);
            store.GetNameField().SetText(c.text.c_str());
            store.Notify(NOTIFY_KEYPAD_CLOSED, &store.GetNameField(), 1);
            EXPECT_EQ(ball->GetParamString(static_cast<uint8_t>(c.holder >= 0 ? c.holder : c.type), c.group, c.first,
                                           c.last),
                      c.kept);
        }
    }
    // Shown again with preset type `type` while engine `engine` is current, the Recall page leaves
    // the type `after`.
    struct FollowCase {
        const char* name;
        uint8_t type;
        int engine;
        int after;
    };
    void CheckTypeFollowsEngine(std::span<const FollowCase> cases)
    {
        for (const FollowCase& c : cases) {
            SCOPED_TRACE(c.name);
            ball->SetLibraryPresetType(c.type);
            ball->SelectEngine(c.engine);
            Page(0).Notify(NOTIFY_PAGE_ACTIVE, &Page(0), 1);
            EXPECT_EQ(ball->GetLibraryPresetType(), c.after);
        }
    }
    void AnswerRecall(uint32_t result)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        const uint32_t reply[] = {19, 8, 3, 1, 32, 5, 1, result};
        Mutex::Key key(task->GetMutex());
        task->ParseHvMsgCmd(reply);
    }
    // The answer with the three speaker-set configuration bytes a refused studio recall carries.
    void AnswerRecall(uint32_t result, uint32_t set1, uint32_t set2, uint32_t set3)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        const uint32_t reply[] = {19, 11, 4, 1, 0, 5, 1, result, set1, set2, set3};
        Mutex::Key key(task->GetMutex());
        task->ParseHvMsgCmd(reply);
    }
    // A used preset of `type` recalled on the recall page and `answer`ed by the unit between two
    // polls: the recall ends with `message` shown (none: no dialog) and all six faders re-evaluated
    // once where `faders`, else not at all. For a ball that records its fader re-evaluations.
    void CheckRecallAnswer(int type, const std::function<void()>& answer, const std::string& message, bool faders)
    {
        AvocetPresetPage& recall = Page(0);
        ball->SetLibraryPresetType(static_cast<uint8_t>(type));
        recall.OnAction(UsedPreset(type, "Hall"));
        recall.Tick(1, m_pollTime += AvocetPresetPage::RECALL_POLL_MS);
        ASSERT_TRUE(recall.IsWaitingForRecall());
        ball->masks.clear();
        answer();
        recall.Tick(2, m_pollTime += AvocetPresetPage::RECALL_POLL_MS);
        EXPECT_FALSE(recall.IsWaitingForRecall());
        EXPECT_EQ(recall.GetDialog().GetParent() != nullptr, !message.empty());
        EXPECT_EQ(message.empty() ? std::string() : recall.GetLastMessage(), message);
        EXPECT_EQ(ball->masks, faders ? std::vector<uint32_t>{0xFF} : std::vector<uint32_t>{});
        recall.GetDialog().Detach();
    }

    const char* m_name;
    bool m_shown;
    uint32_t m_pollTime = 5000;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<Ball> ball;
};

}  // namespace avocettest
