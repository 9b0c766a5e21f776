#pragma once
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <memory>

// A frame's ball of a chosen edition on a 640 x 480 root with its system page; values reach the
// ball as the frame's link delivers them. The host gives the hardware and utility modes.
class SystemPageFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        Drop();
        UiTheme::SetCurrent(nullptr);
    }
    SystemPage& Make(int32_t type, const char* name = "0001_Condor_1")
    {
        Drop();
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, name, type)));
        EXPECT_NE(ball, nullptr);
        ball->SetVisible(true);
        return ball->GetSystemPage();
    }
    void Drop()
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
    }
    // Values as the frame's link delivers them, then handed to the ball.
    void Receive(uint8_t group, int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(CondorBall::SYSTEM, group, id, value);
        }
        ball->DistributeChangedParams();
    }
    void ReceiveCard(int32_t slot, int32_t type) { Receive(static_cast<uint8_t>(11 + slot), 0, type); }
    int32_t Polls(int index) { return ball->GetFrameTask()->GetPollCount(index); }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    UiBall root;
    std::unique_ptr<CondorBall> ball;
};
