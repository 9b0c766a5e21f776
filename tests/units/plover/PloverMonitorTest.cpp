#include "units/plover/PloverMonitor.h"

#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace PloverMonitorTestLocal {

namespace {

// A Plover ball and its strip in a select-page place of 200 by 75 pixels.
class PloverMonitorTest : public avocettest::UnitBallFixture<PloverBall> {
protected:
    PloverMonitorTest() : UnitBallFixture("0001_Plover_1") {}
    void SetUp() override
    {
        UnitBallFixture::SetUp();
        MakeStrip();
    }
};

// A recall or route change on the unit lights "Rem" at full strength; it fades over 100 ticks. The
// unit's own hold (2032) keeps it longer; a system change alone does not light it.
TEST_F(PloverMonitorTest, ARemoteChangeLightsTheLampWhichFades)
{
    const LampCase cases[] = {
        { "a scene recalled", 1, 0, 80, 5, 99 },
        { "a route set", 2, 0, 130, 3, 99 },
        { "E1's preset recalled", 3, 9, 320, 7, 99 },
        { "M2's preset recalled", 6, 9, 257, 7, 99 },
        { "the unit holds the lamp", 0, 1, AvocetUnitMonitor::REMOTE_HOLD, 150, 149 },
        { "a system value alone", 0, 1, 59, 1, 0 },
    };
    CheckRemoteLamp(cases);
    Report(0, 1, AvocetUnitMonitor::REMOTE_HOLD, 0);
    Report(1, 0, 81, 9);
    Strip().Tick(0, 0);
    for (int i = 0; i < 98; ++i)
        Strip().Tick(0, 0);
    EXPECT_EQ(Strip().GetRemoteCountdown(), 1u);
    EXPECT_EQ(AvocetUnitMonitor::RemoteOpacity(100), 255);
    EXPECT_EQ(AvocetUnitMonitor::RemoteOpacity(1), 2);
    Strip().Tick(0, 0);
    EXPECT_EQ(Strip().GetRemoteCountdown(), 0u);
}

// The strip is often drawn clipped to a meter. Such a draw must not take up the log retrieval's
// end: the screen still shows the blinking Log LED, so the tick keeps asking for a redraw until a
// draw paints the LED in its end colour.
TEST_F(PloverMonitorTest, TheLogLedsEndWaitsForADrawThatPaintsIt)
{
    deviceHost.autoLogging = true;
    deviceHost.autoLogSlot = 0;
    deviceHost.autoLogEngine = 2;   // the first metering engine
    deviceHost.autoLogState = 2;
    KitTest::Render(place);
    Strip().Tick(0, 0);
    deviceHost.autoLogState = 1;   // the run has ended well
    ImageView meter;
    meter.Create(false, 20, 20, false);
    Strip().Draw(Strip().Width() - 20, 0, meter);
    EXPECT_TRUE(Strip().Tick(0, 0)) << "the LED on the screen still blinks: it must be redrawn";
    KitTest::Render(place);
    EXPECT_FALSE(Strip().Tick(0, 0)) << "the end is on the screen";
}

// The strip as the select page shows it: engine names (one cut with "..."), the clock box and the
// power or remote box.
TEST_F(PloverMonitorTest, Renders)
{
    ball->SetParamString(3, 9, 319, 326, "Speech");
    ball->SetParamString(4, 9, 457, 464, "A preset name far too long");
    ball->SetParamString(5, 9, 193, 200, "M1 meter");
    ball->DistributeChangedParams();
    const struct { const char* name; int32_t bypass, lock, supply, warning; bool remote; } cases[] = {
        { "plover_strip_locked", 0, 2, 3, 0, false },
        { "plover_strip_no_lock_power_error", 0, 1, 2, 2, false },
        { "plover_strip_bypassed_remote", 1, 2, 3, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, 59, c.bypass);
        Report(0, 1, 2078, c.lock);
        Report(0, 1, 2025, c.supply);
        Report(0, 1, 26, c.warning);
        for (uint32_t t = 0; t <= AvocetUnitMonitor::REMOTE_TICKS; ++t)
            Strip().Tick(0, 0);
        if (c.remote) {
            Report(1, 0, 80, 1);
            Strip().Tick(0, 0);
        }
        place.Invalidate();
        gaugetest::CheckRender(KitTest::Render(place), c.name, "tests/units/plover/renders");
    }
}

}  // namespace

}  // namespace PloverMonitorTestLocal
