/*
 * Sets up a complete Kestrel ball on a headless screen and gives tests short calls to act as the
 * unit. Report and Meter put values into the sync task under its mutex, Distribute hands changed
 * parameters on, and Tick sends the main page the device data notice. Writes from the page go the
 * other way, through WritingKestrel, which keeps a list of them.
 */
#pragma once
// A Kestrel device ball on a headless screen whose main page the tests drive: values reported as
// the unit's replies are, changes distributed as the root's tick does, meter values and ticks,
// and every value the page writes recorded in order.
#include "device/params/Param.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/DeviceMainPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace kestrelmain {

using Task = KestrelSyncTask;

// Leaves out the parameter group, so two writes that differ in group alone compare equal.
struct Write {
    uint8_t type;
    int32_t id;
    int32_t value;
    bool operator==(const Write& o) const { return type == o.type && id == o.id && value == o.value; }
};

// Records each write before passing it to the base class, so the ball still acts on it.
class WritingKestrel : public KestrelBall {
public:
    using KestrelBall::KestrelBall;
    void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override
    {
        writes.push_back({type, id, value});
        KestrelBall::ChangeParamValue(type, group, id, value);
    }
    std::vector<Write> writes;
};

class MainPageFixture : public ::testing::Test {
protected:
    // The theme is made current before the root and the ball are created. A failed ASSERT here
    // leaves ball null.
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<WritingKestrel>(0, "0001_Kestrel_1");
        ASSERT_TRUE(ball->Create(&root));
    }
    // Runs even when SetUp failed, hence the test for null. The ball shuts down while the theme is
    // still current.
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    DeviceMainPage& Page() { return ball->GetMainPage(); }
    // The unit reports values; the next tick distributes them.
    void Report(uint8_t type, int32_t id, int32_t value)
    {
        // System parameters have a group of their own, the other types go to group 0; Value reads
        // back by the same rule.
        KestrelSyncTask* task = ball->GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, type == Task::PRESET_SYSTEM ? Task::SYSTEM_GROUP : 0, id, value);
    }
    void Distribute() { ball->DistributeChangedParams(); }
    void Set(uint8_t type, int32_t id, int32_t value)
    {
        Report(type, id, value);
        Distribute();
    }
    void Meter(int module, int index, int32_t value)
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetMeterValue(module, index, value);
    }
    void Tick() { Page().Notify(NOTIFY_DEVICE_DATA, nullptr, 0); }
    void Show()
    {
        Page().Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    }
    int32_t Value(uint8_t type, int32_t id)
    {
        return ball->GetParamValue(type, type == Task::PRESET_SYSTEM ? Task::SYSTEM_GROUP : 0, id);
    }

    // Members are destroyed in reverse order, so ball goes first, before the root, device host,
    // theme and screen declared above it.
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<WritingKestrel> ball;
};

}  // namespace kestrelmain
