#include "units/kestrel/main_page/SpeakerView.h"

#include "tests/units/kestrel/main_page/KestrelMainFixture.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerViewTestLocal {

namespace {

using namespace kestrelmain;
class KestrelSpeakerView : public MainPageFixture {};
constexpr int N = -1;

// Every format's speakers on set 2, then set 1's layout under the headphones: which buttons show,
// which switch each one is bound to, whether it is enabled, and the room drawing.
TEST_F(KestrelSpeakerView, SpeakerLayoutPerFormatAndWithThePhones)
{
    SpeakerView& view = Page().SpeakerViews().Speakers();
    const struct { const char* name; int32_t set, format; int room; bool enabled; int channels[13]; } cases[] = {
        { "Mono", 1, 0, 0, true, {0, N, N, N, N, N, N, N, N, N, N, N, N} },
        { "Stereo", 1, 1, 0, true, {N, N, 0, 1, N, N, N, N, N, N, N, N, N} },
        { "2.1", 1, 2, 0, true, {N, N, 0, 1, N, N, N, N, N, N, 2, N, N} },
        { "2.2", 1, 3, 0, true, {N, N, 0, 1, N, N, N, N, N, N, N, 2, 3} },
        { "5.1", 1, 4, 1, true, {2, N, 0, 1, N, N, 4, 5, N, N, 3, N, N} },
        { "5.2", 1, 5, 1, true, {2, N, 0, 1, N, N, 5, 6, N, N, N, 3, 4} },
        { "7.1", 1, 6, 3, true, {2, N, 0, 1, 6, 7, N, N, 4, 5, 3, N, N} },
        { "above 7.1 lays out as 7.1", 1, 11, 3, true, {2, N, 0, 1, 6, 7, N, N, 4, 5, 3, N, N} },
        { "phones: set 1's 5.1, disabled", 3, 4, 1, false, {2, N, 0, 1, N, N, 4, 5, N, N, 3, N, N} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(Task::PRESET_OUT, 695 + 302 * (c.set == 3 ? 0 : c.set), c.format);
        Set(Task::PRESET_IN, 597, c.set);
        const int32_t switches = c.set == 3 ? 598 : 598 + 8 * c.set;
        for (int b = 0; b < 13; ++b) {
            SCOPED_TRACE("button " + std::to_string(b));
            const ParamPixButtonBall& button = view.Speaker(b);
            EXPECT_EQ(button.IsVisible(), c.channels[b] != N);
            if (c.channels[b] == N) {
                EXPECT_EQ(button.GetParam(), nullptr);
                continue;
            }
            ASSERT_NE(button.GetParam(), nullptr);
            EXPECT_EQ(button.GetParam()->GetId(), switches + c.channels[b]);
            EXPECT_EQ(button.IsEnabled(), c.enabled);
        }
        for (int r = 0; r < SpeakerView::ROOMS; ++r)
            EXPECT_EQ(view.Room(r).IsVisible(), r == c.room) << "room " << r;
        EXPECT_EQ(view.Headphone(0).IsEnabled(), c.set == 3);
        EXPECT_EQ(view.Headphone(1).IsEnabled(), c.set == 3);
    }
    // A set number the unit should never send shows no speakers.
    Set(Task::PRESET_IN, 597, 5);
    for (int b = 0; b < 13; ++b)
        EXPECT_FALSE(view.Speaker(b).IsVisible()) << b;
}

TEST_F(KestrelSpeakerView, SpeakerPressOutsideTheCircleWritesItsSwitch)
{
    SpeakerView& view = Page().SpeakerViews().Speakers();
    Report(Task::PRESET_OUT, 695 + 302, 6);
    Set(Task::PRESET_IN, 597, 1);
    // The back-right speaker (button 9, at 233,224) lies under the sweet spots' square, outside the circle.
    const UiRect r = view.Speaker(9).GetRect();
    view.OnLButtonDown(0, r.left + 30, r.top + 30);
    view.OnLButtonUp(0, r.left + 30, r.top + 30);
    ASSERT_FALSE(ball->writes.empty());
    EXPECT_EQ(ball->writes.back(), (Write{Task::PRESET_IN, 598 + 8 * 1 + 5, 1}));
    // The centre speaker (button 0, at 145,14) lies outside the square; the headphones are disabled.
    ball->writes.clear();
    const UiRect c = view.Speaker(0).GetRect();
    view.OnLButtonDown(0, c.left + 5, c.top + 5);
    view.OnLButtonUp(0, c.left + 5, c.top + 5);
    ASSERT_EQ(ball->writes.size(), 1u);
    EXPECT_EQ(ball->writes[0], (Write{Task::PRESET_IN, 598 + 8 + 2, 1}));
    ball->writes.clear();
    const UiRect h = view.Headphone(0).GetRect();
    view.OnLButtonDown(0, h.left + 8, h.top + 12);
    view.OnLButtonUp(0, h.left + 8, h.top + 12);
    EXPECT_TRUE(ball->writes.empty());
}

TEST_F(KestrelSpeakerView, ReadoutShowsTheLevelOrDoseOnlyWhenCalibrated)
{
    SpeakerView& view = Page().SpeakerViews().Speakers();
    Report(Task::PRESET_OUT, 697, 1);          // set 1 ready
    Report(Task::PRESET_IN, 643, 1);           // spot 2
    Report(Task::PRESET_OUT, 1601 + 5, 0);     // not in use with set 1
    Report(Task::PRESET_IN, 597, 0);
    Set(Task::PRESET_IN, 633, 2);              // "SPL"
    Tick();
    EXPECT_TRUE(view.NotCal().IsVisible());
    EXPECT_TRUE(view.SplCaption().IsVisible());
    EXPECT_FALSE(view.SplValue().IsVisible());

    Meter(SpeakerView::DOSE_METERS, SpeakerView::SOUND_LEVEL_METER, 480);
    Meter(SpeakerView::DOSE_METERS, SpeakerView::DOSE_METER, 101);
    Report(Task::PRESET_OUT, 1601 + 5, 1);
    Set(Task::PRESET_IN, 643, 1);
    Tick();
    EXPECT_FALSE(view.NotCal().IsVisible());
    EXPECT_TRUE(view.SplValue().IsVisible());
    EXPECT_EQ(view.SplValue().Text(), "-.-");
    Meter(SpeakerView::DOSE_METERS, SpeakerView::SOUND_LEVEL_METER, 853);
    Tick();
    EXPECT_EQ(view.SplValue().Text(), "85.3");

    Set(Task::PRESET_IN, 633, 1);              // "Dose %"
    Tick();
    EXPECT_TRUE(view.DoseValue().IsVisible());
    EXPECT_FALSE(view.SplCaption().IsVisible());
    EXPECT_EQ(view.DoseValue().Text(), "10%");
    Meter(SpeakerView::DOSE_METERS, SpeakerView::DOSE_METER, 100);
    Tick();
    EXPECT_EQ(view.DoseValue().Text(), "10.0%");

    Set(Task::PRESET_IN, 597, 3);              // the phones count as calibrated, the listener lit
    EXPECT_EQ(view.CalState(), 1);
    EXPECT_EQ(view.Listener().GetRect().left, 24);
    Set(Task::PRESET_IN, 633, 0);
    EXPECT_FALSE(view.NotCal().IsVisible());
    EXPECT_FALSE(view.DoseValue().IsVisible());
}

}  // namespace

}  // namespace SpeakerViewTestLocal
