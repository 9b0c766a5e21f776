/*
 * Checks the meter view on the main page: a gauge editor with the radar on its first page and the
 * statistics on its second. Gauge parameters go through the sync task and are distributed, meter
 * values are stored there and read at the next tick, and page buttons are pressed by notifying the
 * editor. The tests then compare captions, texts, visibility and positions, and in one case a
 * drawn image. Some captions depend on the view having been shown, so several tests press a page
 * button or call Show first.
 */
#include "units/kestrel/main_page/MeterViewPanel.h"

#include "device/DeviceHost.h"
#include "device/meters/MeterStrip.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/units/kestrel/main_page/KestrelMainFixture.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

#include <string>

namespace MeterViewPanelTestLocal {

using kestrelmain::Task;
using Algo = MeterViewPanel::DeviceMainGaugeAlgo;
using Stats = Algo::StatsPanel;

class MeterViewPanelTest : public kestrelmain::MainPageFixture {
protected:
    // Follows the view's pointer without a test for null; the first test below asserts that it is
    // set.
    Algo& Editor() { return *Page().MeterView().Editor(); }
    Stats& StatsOf() { return Editor().Stats(); }
    // The fixture's Report uses group 0 for this type, while the editor's parameters are in group
    // 6, so they are set here directly. The inner block releases the mutex before Distribute runs.
    void Gauge(int32_t id, int32_t value)
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(Task::PRESET_GAUGE_1, 6, id, value);
        }
        Distribute();
    }
    // Sends the notice to the editor with the button as its sender, which is how the editor can
    // tell the two buttons apart.
    void Press(ButtonBall& button) { Editor().Notify(NOTIFY_ACTIVATED, &button, 0); }
    // Source 0..2 of format 0..3 selected.
    void Source(int32_t source, int32_t format)
    {
        // The format words of the sources are two ids apart, so source 2 has its word at
        // SOURCE_FORMAT_FIRST + 4. The format is reported first, and Set then distributes it along
        // with the selection.
        Report(Task::PRESET_IN, Stats::SOURCE_FORMAT_FIRST + 2 * source, format);
        Set(Task::PRESET_IN, Stats::SOURCE, source);
    }
};

TEST_F(MeterViewPanelTest, TheEditorIsM1sOnItsModuleAndTheRadarShowsFirst)
{
    ASSERT_NE(Page().MeterView().Editor(), nullptr);
    // The values that Gauge and the Meter calls below rely on: type PRESET_GAUGE_1, group 6 and
    // meter module 5.
    EXPECT_EQ(Editor().m_PresetType, Task::PRESET_GAUGE_1);
    EXPECT_EQ(Editor().m_ParamGroup, 6);
    EXPECT_EQ(Editor().m_DynMeterModule, 5);
    EXPECT_EQ(Editor().m_NameFirstId, 367);
    // The editor finds these parameters by role, so the map must lead to this unit's ids; 401 and
    // 689 are the ones the read-out tests change.
    EXPECT_EQ(Editor().GetIdMap()[GaugeBase::ROLE_REFERENCE], 401);
    EXPECT_EQ(Editor().GetIdMap()[GaugeBase::ROLE_UNIT], 689);
    EXPECT_EQ(Editor().GetIdMap()[GaugeBase::ROLE_SIDE_GAIN], 421);
    EXPECT_EQ(Editor().Width(), Page().MeterView().Width());
    EXPECT_TRUE(Editor().Radar().IsVisible());
    EXPECT_FALSE(StatsOf().IsVisible());
    // Each button is a child of the view it leads away from, so it is hidden along with that view.
    EXPECT_EQ(Editor().PageTwoButton().GetParent(), &Editor().Radar());
    EXPECT_EQ(Editor().PageOneButton().GetParent(), &StatsOf());
}

// The first meter's radar shows its "Peak" lamp at the top right, on the meter's value 16, with
// its caption, and the measuring time above the read-out's place.
TEST_F(MeterViewPanelTest, TheRadarShowsThePeakLampAtTheTopRight)
{
    KestrelRadarView& radar = Editor().Radar();
    const int32_t w = radar.Width();
    EXPECT_TRUE(radar.PeakLamp().IsVisible());
    EXPECT_EQ(radar.PeakLamp().GetRect().left, w - 75);
    EXPECT_EQ(radar.PeakLamp().GetRect().top, 0);
    // Stops the test here if the lamp has no child, as the next line takes the first one.
    ASSERT_GT(radar.PeakLamp().GetChildCount(), 0u);
    // The cast gives null if the child is not a MeterStrip, which the assertion below catches
    // before MeterId is called.
    auto* strip = dynamic_cast<MeterStrip*>(radar.PeakLamp().GetChild(0));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->MeterId(), KestrelRadarView::PEAK_METER);
    EXPECT_TRUE(radar.PeakCaption().IsVisible());
    EXPECT_EQ(radar.PeakCaption().Text(), "Peak");
    EXPECT_EQ(radar.PeakCaption().GetRect().left, w - 35);
    EXPECT_EQ(radar.PeakCaption().GetRect().top, 5);
    EXPECT_EQ(radar.TimeText().GetRect(), UiRect(w - 95, 230, w - 5, 250));
}

// At the radar's bottom right the read-out of Descriptor 1 ("Left Descriptor"), captioned
// "Sliding 10 sec" until the view is first shown; then the caption names what the descriptor shows.
TEST_F(MeterViewPanelTest, TheRadarsReadOutIsCaptionedByItsDescriptor)
{
    KestrelRadarView& radar = Editor().Radar();
    const int32_t w = radar.Width(), h = radar.Height();
    EXPECT_EQ(radar.Readout().GetParent(), &radar);
    EXPECT_EQ(radar.Readout().GetRect(), UiRect(w - 145, h - 42, w, h + 3));
    EXPECT_EQ(radar.ReadoutCaption().GetRect(), UiRect(0, 0, 140, 14));
    EXPECT_EQ(radar.ReadoutCaption().Text(), "Sliding 10 sec");
    Gauge(412, 3);   // Sliding Loudness "15 sec"
    Gauge(413, 4);   // Loudness Max "10 sec"
    // Descriptor 3 takes its time from parameter 412 and descriptor 4 from 413; 1 and 2 have fixed
    // captions, and 0 leaves the caption empty.
    const struct { int32_t descriptor; const char* caption; } cases[] = {
        {3, "Sliding 15 sec"}, {1, "Range LU"}, {2, "Prog. Loudn."}, {4, "Max 10 sec"}, {0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Gauge(409, c.descriptor);
        EXPECT_EQ(radar.ReadoutCaption().Text(), c.caption);
    }
    // The loop ended on descriptor 0, so 3 is selected again first. Then 412 alone changes, and
    // the caption must follow without a new choice of descriptor.
    Gauge(409, 3);
    Gauge(412, 2);
    EXPECT_EQ(radar.ReadoutCaption().Text(), "Sliding 10 sec") << "the integration time changed";
}

// The read-out shows the meter its descriptor names, relative to the reference when the unit-wide
// unit is LU; the sliding loudness and the range read meters 14 and 12 of M1's module.
TEST_F(MeterViewPanelTest, TheRadarsReadOutShowsTheMeterItsDescriptorNames)
{
    Show();
    Gauge(401, -46);   // LU Reference -23.0
    Meter(5, 18, 2);
    Meter(5, 19, 1);
    Meter(5, 14, -225);
    Meter(5, 12, 64);
    Meter(5, 11, -180);
    // Meter values are in tenths: -225 reads "-22.5" in unit 0. In unit 1 the reference is taken
    // off: -22.5 + 23.0 = "+0.5", and for meter 11 -18.0 + 23.0 = "+5.0". Descriptor 0 gives a
    // single space, not an empty text.
    const struct { int32_t descriptor, unit; const char* text; } cases[] = {
        {3, 0, "-22.5"}, {3, 1, "+0.5"}, {1, 0, "6.4"}, {4, 1, "+5.0"}, {0, 0, " "},
    };
    KestrelRadarView& radar = Editor().Radar();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.descriptor) + "/" + std::to_string(c.unit));
        // The unit belongs to the whole device and is set in group 0, unlike the descriptor in
        // group 6. The text is read after a Tick, once both have been distributed.
        Set(Task::PRESET_OUT, 689, c.unit);
        Gauge(409, c.descriptor);
        Tick();
        EXPECT_EQ(radar.Readout().Text(), c.text);
    }
    // The last row left descriptor 0 and unit 1 behind, so both are set back before the picture is
    // taken; the read-out is then at "-22.5" again.
    Gauge(409, 3);
    Set(Task::PRESET_OUT, 689, 0);
    Tick();
    ImageView shot;   // the read-out clears its whole rectangle itself
    shot.Create(false, radar.Readout().Width(), radar.Readout().Height(), false);
    // Draws the read-out alone at 0, 0 into an image of its own size, so the radar around it has
    // no part in the comparison.
    radar.Readout().Draw(0, 0, shot);
    gaugetest::CheckRender(shot, "kestrel_main_sliding_readout", "tests/units/kestrel/renders");
}

// "Page" "2" shows the statistics and channel labels in the input strip; "Page" "1" the radar and
// the source's name again.
TEST_F(MeterViewPanelTest, PageButtonsSwitchTheViewAndTellTheMainPage)
{
    Press(Editor().PageTwoButton());
    EXPECT_FALSE(Editor().Radar().IsVisible());
    EXPECT_TRUE(StatsOf().IsVisible());
    EXPECT_EQ(Page().GetViewPage(0), 1);
    // The press must change view page 0 and leave the other at its old value.
    EXPECT_EQ(Page().GetViewPage(1), 0);
    Press(Editor().PageOneButton());
    EXPECT_TRUE(Editor().Radar().IsVisible());
    EXPECT_FALSE(StatsOf().IsVisible());
    EXPECT_EQ(Page().GetViewPage(0), 0);
}

TEST_F(MeterViewPanelTest, TheTruePeakSectionFollowsTheSelectedSourcesFormat)
{
    Press(Editor().PageTwoButton());
    // shown is the section expected, with -1 for none. Formats 1, 2 and 3 give stereo, 5.1 and
    // 7.1; 0 and 7 give no section.
    const struct { int32_t source, format; int shown; } cases[] = {
        {0, 0, -1}, {0, 3, Stats::SEVEN_ONE}, {1, 1, Stats::STEREO}, {2, 2, Stats::FIVE_ONE}, {2, 0, -1},
        {2, 7, -1}, {5, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.format));
        // Source 5 has no format word of its own, so format 3 goes to source 0 instead. Were the
        // panel to fall back on source 0, the 7.1 section would appear and the check would fail.
        if (c.source < 3) {
            Source(c.source, c.format);
        } else {
            Report(Task::PRESET_IN, Stats::SOURCE_FORMAT_FIRST, c.format);
            Set(Task::PRESET_IN, Stats::SOURCE, c.source);   // no such source: no section
        }
        for (int i = 0; i < Stats::SECTIONS; ++i)
            EXPECT_EQ(StatsOf().SectionAt(i).IsVisible(), i == c.shown) << i;
        // The dBTP label and the three title lines belong to the 7.1 section and must go when
        // another one, or none, is shown.
        EXPECT_EQ(StatsOf().DbtpLabel().IsVisible(), c.shown == Stats::SEVEN_ONE);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(StatsOf().TitleLine(i).IsVisible(), c.shown == Stats::SEVEN_ONE);
    }
    // A format word outside the table shows no section.
    EXPECT_EQ(Stats::SectionOfFormat(4), -1);
    EXPECT_EQ(Stats::SectionOfFormat(-1), -1);
    // The strip counts are fixed for each section: the last case shows none of them, yet they
    // still have 2, 6 and 8.
    EXPECT_EQ(StatsOf().SectionAt(Stats::STEREO).StripCount(), 2u);
    EXPECT_EQ(StatsOf().SectionAt(Stats::FIVE_ONE).StripCount(), 6u);
    EXPECT_EQ(StatsOf().SectionAt(Stats::SEVEN_ONE).StripCount(), 8u);
}

TEST_F(MeterViewPanelTest, UnitLabelsFollowTheUnitAndCaptionsTheIntegrationTimesOnceShown)
{
    // These are the captions before the page is opened; the integration times come into them
    // later.
    EXPECT_EQ(StatsOf().Caption(3).Text(), "Peak to Loudness");
    EXPECT_EQ(StatsOf().Caption(2).Text(), "S Loudness Max");
    // Set while the statistics are still hidden, so the labels must have the right unit once the
    // page opens.
    Set(Task::PRESET_OUT, 689, 2);
    Press(Editor().PageTwoButton());
    // Unit 2 changes the loudness fields to LKFS; the true peak stays in dBTP and the last field
    // in LU.
    const char* units[] = {"LKFS", "dBTP", "LKFS", "LKFS", "LU"};
    for (int i = 0; i < Stats::FIELDS; ++i)
        EXPECT_EQ(StatsOf().UnitLabel(i).Text(), units[i]) << i;
    EXPECT_EQ(StatsOf().Caption(1).Text(), "True-peak Max");
    // rfind from position 0 tests that the text starts with this prefix; the time after it is left
    // open.
    EXPECT_EQ(StatsOf().Caption(3).Text().rfind("Sliding Loudness ", 0), 0u) << StatsOf().Caption(3).Text();
    EXPECT_EQ(StatsOf().Caption(2).Text().rfind("Loudness Max ", 0), 0u) << StatsOf().Caption(2).Text();
    const std::string before = StatsOf().Caption(3).Text();
    // With the page open, a change of the integration time must reach the caption without another
    // press.
    Gauge(412, 1);
    EXPECT_NE(StatsOf().Caption(3).Text(), before);
    // Unit 0 must turn the first label from LKFS to LUFS straight after distribution, again with
    // the page open.
    Set(Task::PRESET_OUT, 689, 0);
    EXPECT_EQ(StatsOf().UnitLabel(0).Text(), "LUFS");
}

TEST_F(MeterViewPanelTest, StatisticsFieldsReadM1sMeters)
{
    Press(Editor().PageTwoButton());
    Meter(5, 18, 2);
    Meter(5, 10, -231);
    Meter(5, 13, -12);
    Meter(5, 12, 64);
    Tick();
    // The fields do not follow the order of the meters: field 0 reads meter 10, field 1 meter 13
    // and field 4 meter 12, each in tenths, so -12 shows as "-1.2".
    EXPECT_EQ(StatsOf().Field(0).Text(), "-23.1");
    EXPECT_EQ(StatsOf().Field(1).Text(), "-1.2");
    EXPECT_EQ(StatsOf().Field(4).Text(), "6.4");
    // The button is not pressed; the check is that the parameter bound to it has the reset id.
    EXPECT_EQ(StatsOf().ResetButton().GetParam()->GetDef()->id, Stats::RESET);
}

// Hidden on a PC the radar gives its buffers back; shown again it takes them.
TEST_F(MeterViewPanelTest, ShownTheRadarIsOnAndHiddenItsBuffersGo)
{
    // Buffers are checked after the page has been made active, as they are tied to the view being
    // shown.
    Show();
    EXPECT_TRUE(Editor().WasShown());
    EXPECT_TRUE(Editor().Radar().HasBuffers());
    // The same notice as in Show with 0 instead of 1; it goes to the main page, and the radar has
    // to learn of it from there.
    Page().Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
    EXPECT_FALSE(Editor().Radar().HasBuffers());
}

}  // namespace MeterViewPanelTestLocal
