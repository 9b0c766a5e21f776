/*
 * Drives the dose view through the main page and checks its texts, gauge, set buttons and the
 * not-calibrated state. Parameters are reported to the sync task and distributed, and meter values
 * are stored in it; the view is then checked after a tick. The order matters: a reported value
 * needs Distribute, and a meter value needs Tick, before the view is read. The view's own writes
 * are caught by the fixture's ball.
 */
#include "units/kestrel/main_page/DoseView.h"

#include "tests/units/kestrel/main_page/KestrelMainFixture.h"
#include "units/kestrel/main_page/DoseReadouts.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace DoseViewTestLocal {

namespace {

using namespace kestrelmain;

class KestrelDoseView : public MainPageFixture {
protected:
    // Presses the speakers' page button on each call, so a test calls it once and keeps the
    // reference.
    DoseView& Dose()
    {
        DoseView& dose = Page().SpeakerViews().Dose();
        Page().SpeakerViews().Speakers().PageButton().SendNotify(NOTIFY_ACTIVATED, 0);
        return dose;
    }
    // Stores the five values in the task; the tests call Tick afterwards to bring them to the
    // view.
    void Meters(int32_t level, int32_t seconds, int32_t dose, int32_t exposure, int32_t flag)
    {
        Meter(DoseView::DOSE_METERS, DoseView::SOUND_LEVEL_METER, level);
        Meter(DoseView::DOSE_METERS, DoseView::TIME_METER, seconds);
        Meter(DoseView::DOSE_METERS, DoseView::DOSE_METER, dose);
        Meter(DoseView::DOSE_METERS, DoseView::EXPOSURE_METER, exposure);
        Meter(DoseView::DOSE_METERS, DoseView::FLAG_METER, flag);
    }
};

TEST_F(KestrelDoseView, ReadoutsAndGaugeFollowTheMeterTicks)
{
    DoseView& view = Dose();
    EXPECT_FALSE(view.Arc().IsVisible());                 // until the first tick
    Report(Task::PRESET_SYSTEM, 10087, 2);                // the clock is locked
    Report(Task::PRESET_IN, 597, 3);                      // the phones: calibrated
    Report(Task::PRESET_OUT, 692, 1);                     // daily
    Distribute();
    // Level, dose and exposure are in tenths, so 853 reads 85.3 and a dose of 1000 reads 100. The
    // time is in seconds: 90061 = 86400 + 3600 + 60 + 1, shown as one day and 01:01:01.
    Meters(853, 90061, 1000, 812, 1);
    Tick();
    EXPECT_EQ(view.SoundLevel().Text(), "85.3");
    EXPECT_EQ(view.Exposure().Text(), "81.2");
    EXPECT_EQ(view.Dose().Text(), "100");
    EXPECT_EQ(view.Time().Text(), "1 - 01:01:01");
    EXPECT_TRUE(view.TimeFlag().IsVisible());
    EXPECT_EQ(view.ExposureCaption().Text(), "Daily Exposure");
    EXPECT_EQ(view.DoseCaption().Text(), "Daily Dose");
    EXPECT_TRUE(view.Arc().IsVisible());
    EXPECT_EQ(view.GaugeAngle(), 180);
    EXPECT_EQ(view.GaugeColor(), 0x52B188u);
    EXPECT_FALSE(view.DoseNotCal().IsVisible());

    // The rows run on one view, so the first has to clear the 180 degree arc left by the checks
    // above. From 100 to 101 the angle stays at 45 and just the text changes.
    const struct { const char* name; int32_t dose; int32_t angle; UiColor color; const char* text; } cases[] = {
        { "0 hides the arc", 0, 0, 0x52B188, "0.0" },
        { "10.0 % keeps tenths", 100, 45, 0x52B188, "10.0" },
        { "10.1 % loses them", 101, 45, 0x52B188, "10" },
        { "300 %", 3000, 225, 0x2FB4D4, "300" },
        { "400 %", 4000, 231, 0x3333A6, "400" },
        { "1000 % and more: no tint", 12000, 270, kestrel::NO_TINT, "1200" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Meters(853, 90061, c.dose, 812, 0);
        Tick();
        EXPECT_EQ(view.GaugeAngle(), c.angle);
        EXPECT_EQ(view.GaugeColor(), c.color);
        EXPECT_EQ(view.Dose().Text(), c.text);
        EXPECT_FALSE(view.TimeFlag().IsVisible());
        // The image may not be valid, so it is tested before pixels are read; every seventh pixel
        // each way is enough to find a ring left behind.
        const ImageBuffer& arc = view.ArcImage();
        if (arc.IsValid() && c.angle == 0)   // nothing of the ring is left
            for (int32_t y = 0; y < arc.Height(); y += 7)
                for (int32_t x = 0; x < arc.Width(); x += 7)
                    EXPECT_EQ(arc.PixelAt(x, y)[0], 0);
    }
}

TEST_F(KestrelDoseView, NotCalibratedShowsNotCalInPlaceOfEveryValue)
{
    DoseView& view = Dose();
    Report(Task::PRESET_OUT, 697 + 302, 1);   // set 2 ready
    Report(Task::PRESET_IN, 643, 0);
    Report(Task::PRESET_OUT, 1601 + 1, 0);    // spot 1 unused with set 2
    // Set distributes the three reports above together with this one, so the view gets the whole
    // state in one go.
    Set(Task::PRESET_IN, 597, 1);
    Meters(700, 10, 50, 600, 0);
    Tick();
    EXPECT_TRUE(view.DoseNotCal().IsVisible());
    EXPECT_FALSE(view.Dose().IsVisible());
    EXPECT_FALSE(view.SoundLevel().IsVisible());
    EXPECT_EQ(view.Time().Text(), "--:--:--");   // the clock is not locked
    // This one value ends the not-calibrated state. The meters are not sent again: the dose of 50
    // stored earlier now shows as "5.0".
    Set(Task::PRESET_OUT, 1601 + 1, 1);
    Tick();
    EXPECT_FALSE(view.DoseNotCal().IsVisible());
    EXPECT_EQ(view.Dose().Text(), "5.0");
}

TEST_F(KestrelDoseView, SetButtonsWriteTheSetUnlessLatched)
{
    DoseView& view = Dose();
    Set(Task::PRESET_IN, 597, 1);
    EXPECT_TRUE(view.SetButton(1).IsSelected());
    EXPECT_FALSE(view.SetButton(0).IsSelected());
    // Drops what was written before, so the list holds just what the presses below cause.
    ball->writes.clear();
    // Button 1 is already the selected set, so pressing it must write nothing.
    view.SetButton(1).SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(ball->writes.empty());
    view.SetButton(3).SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_EQ(ball->writes.size(), 1u);
    EXPECT_EQ(ball->writes[0], (Write{Task::PRESET_IN, 597, 3}));
    // The ball passed the write on to its base class as well, so distributing brings the new value
    // back and moves the selection from button 1 to button 3.
    Distribute();
    EXPECT_TRUE(view.SetButton(3).IsSelected());
    EXPECT_FALSE(view.SetButton(1).IsSelected());
}

}  // namespace

}  // namespace DoseViewTestLocal
