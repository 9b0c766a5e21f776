/*
 * Checks a clock display fed with time code, under a manual clock. The fixture owns one source
 * shared by the displays of a test; Start feeds it two codes, and a display takes the time over
 * through SetSource, Tick or Refresh. Text, liveness and the running flag are then read back,
 * while the status box is judged by single pixels of a drawing over white. As time stands still
 * unless advanced, the limits can be tested to the millisecond.
 */
#include "device/widgets/ClockDisplay.h"

#include "device/events/TimecodeSource.h"
#include "hosts/headless/PngWriter.h"
#include "platform/posix/TickClock.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

// This file's own names, apart from those of the files compiled with it.
namespace ClockDisplayTestLocal {

namespace {

using namespace devtest;

class ClockDisplayTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        // Must match the 40 ms between the codes in Start, which is one frame at this rate.
        source.SetFrameRate(1);   // 25 fps
    }
    // Two codes 40 ms apart: the clock runs from 10:00:00 01 received now.
    void Start()
    {
        // The older code goes in first, stamped in the past, so that two consecutive frames have
        // arrived by now without moving the clock.
        source.Feed(Timecode::Make(10, 0, 0, 0), clock.Milliseconds() - 40);
        source.Feed(Timecode::Make(10, 0, 0, 1), clock.Milliseconds());
    }
    // The display over a white background (the scheme's text colour may be black).
    static ImageView OnWhite(ClockDisplay& display)
    {
        ImageView canvas;
        canvas.Create(false, display.Width(), display.Height(), false);
        UiFillRect(0, 0, canvas, nullptr, UiRgb(255, 255, 255), 255);
        display.Draw(0, 0, canvas);
        return canvas;
    }
    // Leaves a picture of the display in the build folder to look at. Only the writing is checked;
    // nothing compares the image.
    void Dump(ClockDisplay& display, const char* name)
    {
        const std::filesystem::path folder = testpaths::BinaryDir() / "dumps" / "clock_display";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(PngWriter::Write((folder / (std::string(name) + ".png")).string(), OnWhite(display)));
    }

    ScopedManualClock clock{100000};
    TimecodeSource source;
};

TEST_F(ClockDisplayTest, CreatePicksTheFontByHeight)
{
    // At 80 high the display takes the 70 font and at 20 the 14 one. The text is complete straight
    // after Create, before any source or refresh.
    ClockDisplay tall, short_;
    ASSERT_TRUE(tall.Create(0, 0, 400, 80, device.get()));
    ASSERT_TRUE(short_.Create(0, 100, 150, 20, device.get()));
    EXPECT_EQ(tall.TextFont(), theme.GetFont(UiTheme::FONT_BOLD_70));
    EXPECT_EQ(short_.TextFont(), theme.GetFont(UiTheme::FONT_BOLD_14));
    EXPECT_EQ(tall.Text(), "0:00:00 00");
}

TEST_F(ClockDisplayTest, ShowsTheSourcesTimeWithOrWithoutFrames)
{
    ClockDisplay display;
    display.Create(0, 0, 400, 80, device.get());
    display.Refresh();
    EXPECT_EQ(display.Text(), "0:00:00 00");   // no source
    Start();
    // Setting the source updates the text by itself; no Refresh is needed between the two lines.
    display.SetSource(&source);
    EXPECT_EQ(display.Text(), "10:00:00 01");
    // 1000 ms are exactly 25 frames, so the seconds go up by one and the frame number stays 01. No
    // further code is fed: the source runs on by the clock.
    clock.Advance(1000);   // 1 s of running time code later (still live enough for the clock)
    display.Tick(1, clock.Milliseconds());
    EXPECT_EQ(display.Text(), "10:00:01 01");
    // Switching the frames off or on rewrites the text at once, without a Tick.
    display.SetShowFrames(false);
    EXPECT_EQ(display.Text(), "10:00:01");
    display.SetShowFrames(true);
    EXPECT_EQ(display.Text(), "10:00:01 01");
}

TEST_F(ClockDisplayTest, LiveWhileCodeArrivesRunningWhileTheAutomationRuns)
{
    ClockDisplay display;
    display.Create(0, 0, 400, 80, device.get());
    display.SetSource(&source);
    EXPECT_FALSE(display.IsLive());
    Start();
    display.Refresh();
    EXPECT_TRUE(display.IsLive());
    // The limit is 300 ms after the last code: at 299 the display is still live, and one more
    // millisecond ends it.
    clock.Advance(299);
    display.Refresh();
    EXPECT_TRUE(display.IsLive());
    clock.Advance(1);
    display.Refresh();
    EXPECT_FALSE(display.IsLive());
    EXPECT_FALSE(display.IsRunning());
    // Running comes from the host and not from the code: the display is no longer live at this
    // point and still shows as running after the next Tick.
    deviceHost.automationRunning = true;
    display.Tick(2, clock.Milliseconds());
    EXPECT_TRUE(display.IsRunning());
}

// The status box: its border in scheme entry 5, opaque while live and faint otherwise.
TEST_F(ClockDisplayTest, StatusBoxBorderShowsLiveness)
{
    // The height picks the form of the box. Right and bottom lie just outside it, so the tall box
    // covers 50 by 13 pixels and the short one 13 by 13.
    const struct { const char* name; int32_t height; UiRect box; } forms[] = {
        {"tall", 80, UiRect(0, 2, 50, 15)},
        {"short", 20, UiRect(0, 3, 13, 16)},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        ClockDisplay display;
        display.Create(0, 0, 400, f.height, device.get());
        display.SetSource(&source);
        Dump(display, (std::string(f.name) + "_idle").c_str());
        // Without code the border is blended faintly with the white, so its pixel can't equal the
        // plain scheme colour.
        EXPECT_FALSE(PixelIs(OnWhite(display), f.box.left, f.box.top, theme.Color(5)));
        Start();
        display.Refresh();
        const ImageView live = OnWhite(display);
        EXPECT_TRUE(PixelIs(live, f.box.left, f.box.top, theme.Color(5)));
        // The last pixel inside the box carries the border and the next one diagonally doesn't,
        // which pins down its size as well as its position.
        EXPECT_TRUE(PixelIs(live, f.box.right - 1, f.box.bottom - 1, theme.Color(5)));
        EXPECT_FALSE(PixelIs(live, f.box.right, f.box.bottom, theme.Color(5)));
        Dump(display, (std::string(f.name) + "_code").c_str());
        deviceHost.automationRunning = true;
        display.Refresh();
        Dump(display, (std::string(f.name) + "_running").c_str());
        // Host and source outlive the display of this round, so both are put back. The clock never
        // moves in this test; without the old stamp the code would still be fresh and the idle
        // check of the short form would fail.
        deviceHost.automationRunning = false;
        source.Feed(Timecode(0), clock.Milliseconds() - 10000);   // forget the code
    }
}

}  // namespace

}  // namespace ClockDisplayTestLocal
