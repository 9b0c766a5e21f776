#pragma once
// A unit family's library pages on its device ball, no unit behind it: the ball built and shown,
// its Recall, Store and Delete pages, and the unit's answer to a recall filed as its task files it.
#include "device/avocet/AvocetPresetPage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <memory>

namespace avocettest {

template <class Ball>
class UnitLibraryFixture : public ::testing::Test {
protected:
    explicit UnitLibraryFixture(const char* name) : m_name(name) {}

    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<Ball>(0, m_name);
        ASSERT_TRUE(ball->Create(&root));
    }
    void TearDown() override
    {
        ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    // 0 Recall, 1 Store, 2 Delete.
    AvocetPresetPage& Page(int k)
    {
        auto& library = ball->GetLibrary();
        AvocetLibraryBasePage* pages[] = {library.GetRecallPage(), library.GetStorePage(), library.GetDeletePage()};
        return *static_cast<AvocetPresetPage*>(pages[k]);
    }
    void AnswerRecall(uint32_t result)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        const uint32_t reply[] = {19, 8, 3, 1, 32, 5, 1, result};
        Mutex::Key key(task->GetMutex());
        task->ParseHvMsgCmd(reply);
    }

    const char* m_name;
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<Ball> ball;
};

}  // namespace avocettest
