#include "units/osprey/OspreyMonitor.h"

#include "device/meters/MeterStrip.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreySyncTask.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyMonitorTestLocal {

namespace {

// An Osprey ball and its strip in a select-page place of 200 by 75 pixels.
class OspreyMonitorTest : public avocettest::UnitBallFixture<OspreyBall> {
protected:
    OspreyMonitorTest() : UnitBallFixture("0001_Osprey_1") {}
    void SetUp() override
    {
        UnitBallFixture::SetUp();
        MakeStrip();
    }
};

// Row i: the router level bar (module 2, meter i + 1) 53 pixels in from the right at 9i + 3, 40 by
// 6, and the square indicator of module 5 (meter i + 1), 13 by 13 at the right edge at 9i.
TEST_F(OspreyMonitorTest, TheStripIsTheOspreysWithItsBarsAndIndicators)
{
    ASSERT_NE(dynamic_cast<OspreyMonitor*>(ball->GetMonitor()), nullptr);
    EXPECT_TRUE(Strip().HasMeters());
    const int32_t w = Strip().Width();
    for (int i = 0; i < AvocetUnitMonitor::METER_ROWS; ++i) {
        SCOPED_TRACE(i);
        const MeterStrip& bar = Strip().GetStrip(0, i);
        EXPECT_EQ(bar.MeterType(), MeterStrip::TYPE_LEVEL);
        EXPECT_EQ(bar.Module(), 2);
        EXPECT_EQ(bar.MeterId(), i + 1);
        EXPECT_EQ(bar.GetRect(), UiRect(w - 53, 9 * i + 3, w - 13, 9 * i + 9));
        const MeterStrip& indicator = Strip().GetStrip(1, i);
        EXPECT_EQ(indicator.MeterType(), MeterStrip::TYPE_LAMP);
        EXPECT_EQ(indicator.Module(), 5);
        EXPECT_EQ(indicator.MeterId(), i + 1);
        EXPECT_EQ(indicator.GetRect(), UiRect(w - 13, 9 * i, w, 9 * i + 13));
    }
}

// The clock box reads the Osprey's words: I/O bypass 39, the AES board's clock master 41, the lock
// state 2068; the Heron's and Plover's words (59, 61, 2078) mean nothing here.
TEST_F(OspreyMonitorTest, TheClockBoxReadsTheOspreysWords)
{
    const struct { const char* name; int32_t board, bypass, master, lock, plover; const char* text; bool filled; UiColor fill; } cases[] = {
        { "bypassed", 0, 1, 0, 2, 0, "Bypassed", true, AvocetUnitMonitor::AMBER },
        { "the AES board's own clock", 1, 0, 1, 2, 0, "Internal 48.0", true, AvocetUnitMonitor::AMBER },
        { "clock master on the SDI board", 0, 0, 1, 2, 0, "External 48.0", false, 0 },
        { "lock 0", 0, 0, 0, 0, 0, "", false, 0 },
        { "no lock", 0, 0, 0, 1, 0, "No Lock", true, AvocetUnitMonitor::RED },
        { "external", 1, 0, 0, 2, 0, "External 48.0", false, 0 },
        { "freewheel", 0, 0, 0, 3, 0, "Freewheel 48.0", true, AvocetUnitMonitor::RED },
        { "the four-engine units' words set", 0, 0, 0, 2, 1, "External 48.0", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->GetSystemGroup().AddIOParams(c.board);
        Report(0, 1, 2012, c.board);
        Report(0, 1, 39, c.bypass);
        Report(0, 1, 41, c.master);
        Report(0, 1, 2068, c.lock);
        Report(0, 1, 59, c.plover);
        Report(0, 1, 61, c.plover);
        Report(0, 1, 2078, c.plover);
        const AvocetUnitMonitor::Box box = Strip().CurrentClockBox();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.filled, c.filled);
        if (c.filled)
            EXPECT_EQ(box.fill, c.fill);
    }
}

TEST_F(OspreyMonitorTest, TheSecondBoxIsPowerOnlyWhileTheWarningIsSetAndTheSupplyIsShort)
{
    const struct { const char* name; int32_t supply, warning; bool power; UiColor fill; } cases[] = {
        { "no warning", 1, 0, false, 0 },
        { "both supplies", 3, 2, false, 0 },
        { "warning 1: amber", 1, 1, true, AvocetUnitMonitor::AMBER },
        { "warning 2: red", 2, 2, true, AvocetUnitMonitor::RED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, 2025, c.supply);
        Report(0, 1, 26, c.warning);
        const AvocetUnitMonitor::Box box = Strip().CurrentPowerBox();
        EXPECT_EQ(box.shown, c.power);
        if (c.power) {
            EXPECT_EQ(box.text, "Power");
            EXPECT_EQ(box.fill, c.fill);
        }
    }
}

// A recall of either engine's preset, a scene or a route lights "Rem"; 2032 holds it.
TEST_F(OspreyMonitorTest, ARemoteChangeOfEitherEngineLightsTheLamp)
{
    const LampCase cases[] = {
        { "a scene recalled", 1, 0, 59, 5, 99 },
        { "E1's preset recalled", 3, 9, 299, 7, 99 },
        { "E2's preset recalled", 4, 9, 388, 7, 99 },
        { "the unit holds the lamp", 0, 1, AvocetUnitMonitor::REMOTE_HOLD, 150, 149 },
    };
    CheckRemoteLamp(cases);
}

}  // namespace

}  // namespace OspreyMonitorTestLocal
