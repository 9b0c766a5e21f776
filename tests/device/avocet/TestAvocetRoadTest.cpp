// The road of a change through an Avocet family, end to end: the test family's ball on the
// simulated unit (tests/sim/avocet_unit.py). A drag on a field reaches the unit as an HvMsg write;
// a value the unit sends reaches the mirror and its field on the next tick; a text travels four
// characters to a word.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetBall.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace TestAvocetRoadTestLocal {

namespace {

using namespace devtest;
using servicetest::Record;
using servicetest::SIM_ADDRESS;

// An HvMsg frame of the control service as the simulator logs it: header 0006 + byte length, then the words.
std::string Frame(std::initializer_list<uint32_t> words)
{
    char text[16];
    std::snprintf(text, sizeof text, "0006%04x", static_cast<unsigned>(words.size() * 4));
    std::string hex = text;
    for (const uint32_t w : words) {
        std::snprintf(text, sizeof text, "%08x", w);
        hex += text;
    }
    return hex;
}

class TestAvocetRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(sim.Start({"--bind", "127.0.0.2", "--disc-port", "0", "--port", "0", "--meter-port", "0",
                               "--meter-flags", "0", "--meter-ms", "200"}));
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(&root));
        ball = std::make_unique<TestAvocetBall>(0, "Hv_Heron Test");
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")), SIM_ADDRESS);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")), SIM_ADDRESS);
        ball->SetHvMsgServices(&control, &meter, nullptr);
        // The task has read the unit's block.
        ASSERT_TRUE(WaitFor([&] { return Mirror(TestAvocetTask::A_GAIN) == -12 && Mirror(TestAvocetTask::A_MODE) == 2; },
                            5000));
        ball->DistributeChangedParams();
        screen.Paint();
        root.log.clear();
    }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        screen.DetachRoot();
        UiTheme::SetCurrent(nullptr);
        sim.Stop();
    }

    int32_t Mirror(int32_t id) { return ball->Task()->GetParamValueLocked(TestAvocetTask::TYPE, TestAvocetTask::GROUP, id); }

    synctest::FakeHost syncHost;
    FakeDeviceHost deviceHost;
    UiHostHeadless screen{640, 480};   // before the theme: the theme's fonts come from it
    UiTheme theme;
    RecordingRoot root;
    NetSim sim;
    std::unique_ptr<TestAvocetBall> ball;
};

}  // namespace

TEST_F(TestAvocetRoad, ADragOnAFieldReachesTheUnitAsAWrite)
{
    // The block request went out first: {2, 4, 0x1000, 8}.
    EXPECT_NE(sim.WaitForLog({"RX 1 hvmsg " + Frame({2, 4, 0x1000, 8})}, 2000), "");
    ParamField& gain = ball->Field(TestAvocetTask::A_GAIN);
    const int32_t handle = AVOCET_FIELD_WIDTH - 5;
    ASSERT_TRUE(gain.OnLButtonDown(1, handle, 30));
    gain.OnMouseMove(1, handle, 20);
    gain.OnLButtonUp(1, handle, 20);
    const int32_t value = Mirror(TestAvocetTask::A_GAIN);
    ASSERT_NE(value, -12);
    EXPECT_NE(sim.WaitForLog({"RX 1 hvmsg " + Frame({1, 4, 0x1004, static_cast<uint32_t>(value)})}, 3000), "")
        << "gain " << value;
}

TEST_F(TestAvocetRoad, AValueTheUnitSendsReachesItsFieldOnTheNextTick)
{
    ASSERT_EQ(sim.Command("send-hvmsg 2 4 0x1008 3").substr(0, 2), "OK");   // a read reply: mode 3
    ASSERT_TRUE(WaitFor([&] { return Mirror(TestAvocetTask::A_MODE) == 3; }));
    EXPECT_GE(syncHost.refreshes.load(), 1);
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED), 0);
    ball->DistributeChangedParams();   // the root's tick
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED, &ball->Field(TestAvocetTask::A_MODE)), 1);
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED), 1);
}

TEST_F(TestAvocetRoad, ATextTravelsFourCharactersToAWord)
{
    ball->Task()->SetParamString(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_NAME_FIRST,
                                 TestAvocetTask::A_NAME_LAST, "Abcdefg");
    EXPECT_NE(sim.WaitForLog({"RX 1 hvmsg " + Frame({1, 7, 0x1010, 0x64636241, 0x00676665, 0, 0})}, 3000), "");
    EXPECT_EQ(ball->Task()->GetParamString(0, 0, TestAvocetTask::A_NAME_FIRST, TestAvocetTask::A_NAME_LAST), "Abcdefg");
    // The unit stored it: read back through the link.
    ASSERT_EQ(sim.Command("send-hvmsg 2 4 0x1010 0x44434241").substr(0, 2), "OK");
    EXPECT_TRUE(WaitFor([&] {
        return ball->Task()->GetParamString(0, 0, TestAvocetTask::A_NAME_FIRST, TestAvocetTask::A_NAME_LAST) == "ABCDefg";
    }));
}

TEST_F(TestAvocetRoad, APresetNameIsCutToThirtyOneCharacters)
{
    ball->Task()->SendPresetNameCmd(0, 1, 0, 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789xyz");
    // "ABCD" ... "YZ01", then "234" and the terminator.
    EXPECT_NE(sim.WaitForLog({"RX 1 hvmsg " + Frame({22, 14, 0, 1, 0, 2, 0x44434241, 0x48474645, 0x4C4B4A49, 0x504F4E4D,
                                                     0x54535251, 0x58575655, 0x31305A59, 0x00343332})},
                             3000),
              "");
    EXPECT_NE(sim.WaitForLog({"preset-command 22"}, 2000), "");
}

// The UI thread's locked calls and the task's passes, the services' threads and the meter stream
// at once (a test for the race detector as much as for the results).
TEST_F(TestAvocetRoad, TheUiThreadWorksWhileTheLinkRuns)
{
    TestAvocetTask* task = ball->Task();
    const int meters = task->meterMessages;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int32_t bypass = 0;
    int rounds = 0;
    std::string message;
    while (std::chrono::steady_clock::now() < end) {
        bypass ^= 1;
        ball->ChangeParamValue(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_BYPASS, bypass);
        task->SetParamString(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_NAME_FIRST,
                             TestAvocetTask::A_NAME_LAST, rounds % 2 ? "Odd" : "Even");
        EXPECT_FALSE(task->GetParamString(0, 0, TestAvocetTask::A_NAME_FIRST, TestAvocetTask::A_NAME_LAST).empty());
        EXPECT_FALSE(task->StartUpload(0, "127.0.0.2", "X.DAT", "/nonexistent/bank", nullptr, message));
        char address[32];
        EXPECT_TRUE(task->GetIpAddressText(address, sizeof address));
        ball->DistributeChangedParams();
        ++rounds;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    EXPECT_GT(task->meterMessages.load(), meters);
    EXPECT_EQ(Mirror(TestAvocetTask::A_BYPASS), bypass);
    EXPECT_NE(sim.WaitForLog({"RX 1 hvmsg " + Frame({1, 4, 0x100c, static_cast<uint32_t>(bypass)})}, 3000), "");
}

}  // namespace TestAvocetRoadTestLocal
