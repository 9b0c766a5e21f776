// The road of a parameter change through the device framework, end to end: the test device family
// (TestUnitBall, TestUnitTask) bound to a serial port on which the simulated System-Exclusive unit
// answers. A drag on a field reaches the unit as a 0x22 message; a value the unit changes reaches
// the mirror, is distributed on the next tick and repaints its field; the faders follow both.
#include "comm/port/PortPathSource.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/SimProcess.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/device/TestUnitBall.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TestUnitRoadTestLocal {

namespace {

using namespace devtest;

// The simulated unit and its control socket.
class Unit {
public:
    Unit(const testpaths::TempDir& dir, const std::vector<std::string>& extra) : m_dir(dir)
    {
        std::vector<std::string> args = {"--pty-link", dir.File("com3"), "--control", dir.File("unit.ctl"),
                                         "--log", dir.File("unit.log"), "--model", "wren", "--unit", "0x10",
                                         "--match-unit", "--params", std::to_string(TestUnitTask::PARAMS)};
        args.insert(args.end(), extra.begin(), extra.end());
        m_process = std::make_unique<SimProcess>("sysex_unit.py", args);
    }
    bool IsReady() const { return m_process->IsReady(); }

    // One control command; its reply line.
    std::string Command(const std::string& line) const { return SimProcess::Control(m_dir.File("unit.ctl"), line); }
    // Every complete message the unit received, as upper-case hex.
    std::vector<std::string> Received() const
    {
        std::ifstream log(m_dir.File("unit.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

private:
    const testpaths::TempDir& m_dir;
    std::unique_ptr<SimProcess> m_process;
};

// A screen pixel (stored blue, green, red) against a colour word.
bool ScreenIs(const ImageView& screen, int32_t x, int32_t y, UiColor color)
{
    const uint8_t* p = screen.Row(y) + x * 3;
    return p[0] == UiColorBlue(color) && p[1] == UiColorGreen(color) && p[2] == UiColorRed(color);
}

class TestUnitSyncRoad : public ::testing::Test {
protected:
    static constexpr int16_t PORT = 2;   // COM3

    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        unit = std::make_unique<Unit>(dir, std::vector<std::string>{"--value", "0:0:0=-200", "--value", "0:0:1=1",
                                                                    "--value", "0:0:2=0", "--value", "0:0:3=500"});
        ASSERT_TRUE(unit->IsReady());
        paths.SetComPortPath(PORT + 1, dir.File("com3"));
        deviceHost.ports = &ports;
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(&root));
        ball = std::make_unique<TestUnitBall>(0, "Hv_Wren Test");
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);
        ball->SetPortConnection(PORT, "Hv_Wren Test", 0x12345);
        ball->UpdateFaders(DeviceBaseBall::ALL_FADERS);

        // The task has read the unit's block: every value is mirrored and distributed.
        ASSERT_TRUE(WaitFor([&] { return Mirror(U_DELAY) == 500 && Mirror(U_LEVEL) == -200 && Mirror(U_MODE) == 1; }));
        ball->DistributeChangedParams();
        screen.Paint();
        root.log.clear();
        std::lock_guard<std::mutex> hold(syncHost.lock);
        syncHost.moves.clear();
    }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();   // as the slot owner does: the task stops while the family's part is whole
        ball.reset();
        screen.DetachRoot();
        UiTheme::SetCurrent(nullptr);
    }

    int32_t Mirror(int32_t id) { return ball->Task()->GetParamValueLocked(TestUnitTask::TYPE, TestUnitTask::GROUP, id); }
    // The last position the faders were sent for fader n, or -1.
    int LastMove(int fader)
    {
        std::lock_guard<std::mutex> hold(syncHost.lock);
        for (auto it = syncHost.moves.rbegin(); it != syncHost.moves.rend(); ++it)
            if (it->mask & (1u << fader))
                return it->position[fader];
        return -1;
    }
    // Screen point of a point of field `id`.
    static int32_t FieldX(int32_t x) { return 10 + x; }
    static int32_t FieldY(int32_t id, int32_t y) { return 62 + 10 + 55 * id + y; }

    testpaths::TempDir dir;
    synctest::FakeHost syncHost;
    FakeDeviceHost deviceHost;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    UiHostHeadless screen{640, 480};   // before the theme: the theme's fonts come from it
    UiTheme theme;
    RecordingRoot root;
    std::unique_ptr<Unit> unit;
    std::unique_ptr<TestUnitBall> ball;
};

TEST_F(TestUnitSyncRoad, ADragOnAFieldReachesTheUnitAsSystemExclusive)
{
    ParamField& delay = ball->Field(U_DELAY);
    const int32_t handle = TestUnitBall::FIELD_WIDTH - 5;
    ASSERT_TRUE(delay.OnLButtonDown(1, handle, 30));
    delay.OnMouseMove(1, handle, 20);   // 10 pixels up over 0..1000: +50
    delay.OnLButtonUp(1, handle, 20);

    EXPECT_EQ(Mirror(U_DELAY), 550);
    ASSERT_TRUE(WaitFor([&] { return unit->Command("get 0 0 3") == "OK 550"; }));
    const std::vector<std::string> received = unit->Received();
    ASSERT_FALSE(received.empty());
    // unit 10, model 4F (wren), 22, type 0, group 0, id 0/3, value 550 = 4 * 128 + 0x26
    EXPECT_EQ(received.back(), "F0 00 3C 21 10 4F 22 00 00 00 03 04 26 F7");
    EXPECT_EQ(received.front(), "F0 00 3C 21 10 4F 47 00 00 00 00 00 04 F7");   // the block request

    // Fader 2 shows the delay: 550 of 0..1000 is position 550 * 225 / 1001 = 123.
    EXPECT_EQ(LastMove(1), 123);
    EXPECT_EQ(syncHost.lastOwner, ball.get());
}

TEST_F(TestUnitSyncRoad, AValueTheUnitChangesRepaintsItsFieldOnTheNextTick)
{
    const ImageView& shown = screen.Screen();
    const int32_t barX = FieldX(TestUnitBall::FIELD_WIDTH - 5);
    // Level -200 of -600..0: the bar starts at 50 - 400 * 41 / 600 - 5 = 18; at -300 at 25.
    ASSERT_TRUE(ScreenIs(shown, barX, FieldY(U_LEVEL, 18), theme.Color(3)));
    ASSERT_TRUE(ScreenIs(shown, barX, FieldY(U_LEVEL, 24), theme.Color(3)));

    EXPECT_EQ(unit->Command("set 0 0 0 -300"), "OK");
    ASSERT_TRUE(WaitFor([&] { return Mirror(U_LEVEL) == -300; }));
    EXPECT_GE(syncHost.refreshes.load(), 1);
    // Fader 1 shows the level: 300 of a span of 600 is position 300 * 225 / 601 = 112.
    EXPECT_TRUE(WaitFor([&] { return LastMove(0) == 112; }));

    screen.Paint();   // nothing asked for a repaint yet
    EXPECT_TRUE(ScreenIs(shown, barX, FieldY(U_LEVEL, 24), theme.Color(3)));

    ball->DistributeChangedParams();   // the root's tick
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED, &ball->Field(U_LEVEL)), 1);
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED, ball->GetFaderField(0)), 1);   // fader 1 shows it too
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED), 2);
    screen.Paint();
    EXPECT_TRUE(ScreenIs(shown, barX, FieldY(U_LEVEL, 24), theme.Color(0)));
    EXPECT_TRUE(ScreenIs(shown, barX, FieldY(U_LEVEL, 25), theme.Color(3)));
    std::filesystem::create_directories(testpaths::BinaryDir() / "dumps");
    EXPECT_TRUE(screen.SavePng((testpaths::BinaryDir() / "dumps" / "test_unit_road.png").string()));

    ball->DistributeChangedParams();   // nothing new: nothing notified
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED), 2);
}

TEST_F(TestUnitSyncRoad, ThePortIsUsedWhileTheBallIsBoundToIt)
{
    EXPECT_EQ(ports.Users(PORT), 1);
    ball->DestroyServices();
    EXPECT_EQ(ports.Users(PORT), 0);
    EXPECT_EQ(ball->GetDeviceName(), "Hv_Wren Test");   // the name stays until another binding
    // Without its port the task sends nothing: a change stays in the mirror only.
    const size_t before = unit->Received().size();
    ball->ChangeParamValue(TestUnitTask::TYPE, TestUnitTask::GROUP, U_MODE, 2);
    EXPECT_EQ(Mirror(U_MODE), 2);
    const int passes = ball->Task()->passes.load();
    ASSERT_TRUE(WaitFor([&] { return ball->Task()->passes.load() >= passes + 2; }));   // a whole pass after the change
    EXPECT_EQ(unit->Command("get 0 0 1"), "OK 1");
    EXPECT_EQ(unit->Received().size(), before);
}

}  // namespace

}  // namespace TestUnitRoadTestLocal
