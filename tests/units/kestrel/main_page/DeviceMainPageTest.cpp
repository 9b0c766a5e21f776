/*
 * Drives the main page through its fixture: parameters go in by Report and Set, a Tick brings the
 * meters up to date, and the tests read back texts, visibility, meter ids and rectangles. The
 * layout test needs no page, since PlaceOf works from a member and a size alone. The rest cover
 * the two view pages with the strips below them, the output strip by speaker set, level and cut,
 * the areas redrawn after a level change, and the input strip with its bargraphs.
 */
#include "units/kestrel/main_page/DeviceMainPage.h"

#include "tests/ui/SurfaceDirt.h"
#include "tests/units/kestrel/main_page/KestrelMainFixture.h"
#include "ui/ThemeWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceMainPageTestLocal {

namespace {

using namespace kestrelmain;
class KestrelMainPage : public MainPageFixture {};

// The suite has a name of its own because GoogleTest does not let TEST and TEST_F share one suite
// name, and this test does without the fixture.
TEST(KestrelMainPageLayout, MembersFollowThePagesSize)
{
    using P = DeviceMainPage;
    // Heights follow the page: 420 - 77 gives the views 343, and 421 gives 344, while the strips
    // stay 75 high. Widths come from the halved page width, so 641 still puts the divider at 320
    // and the speaker view, 318 wide from 321, ends at 639.
    const struct { const char* name; int32_t w, h; P::Member member; P::Place place; } cases[] = {
        { "background", 640, 420, P::BACKGROUND, {0, 0, 640, 420} },
        { "divider", 640, 420, P::DIVIDER, {320, 2, 1, 415} },
        { "meter view", 640, 420, P::METER_VIEW, {0, 0, 319, 343} },
        { "speaker view", 640, 420, P::SPEAKER_VIEW, {321, 0, 318, 343} },
        { "input strip", 640, 420, P::IN_VIEW, {3, 343, 314, 75} },
        { "output strip", 640, 420, P::OUT_VIEW, {324, 343, 313, 75} },
        { "odd width: divider rounded down", 641, 421, P::DIVIDER, {320, 2, 1, 416} },
        { "odd width: speaker view one right of it", 641, 421, P::SPEAKER_VIEW, {321, 0, 318, 344} },
        { "odd width: output strip", 641, 421, P::OUT_VIEW, {324, 344, 313, 75} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P::Place p = P::PlaceOf(c.member, c.w, c.h);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
        EXPECT_EQ(p.width, c.place.width);
        EXPECT_EQ(p.height, c.place.height);
    }
}

TEST_F(KestrelMainPage, PageIsMadeOnItsPlacesWithBothViewsOnTheirFirstPage)
{
    DeviceMainPage& page = Page();
    EXPECT_TRUE(page.IsVisible());
    EXPECT_EQ(page.Tab().ColorIndex(), DeviceMainPage::TAB_COLOR);
    const int32_t w = page.Width(), h = page.Height();
    // Places are worked out from the page's actual size, so this test holds whatever size the
    // fixture gives the page. The members are held by reference, as the balls belong to the page.
    const struct { const char* name; const UiBall& ball; DeviceMainPage::Member member; } members[] = {
        { "divider", page.Divider(), DeviceMainPage::DIVIDER },
        { "meter view", page.MeterView(), DeviceMainPage::METER_VIEW },
        { "speaker view", page.SpeakerViews(), DeviceMainPage::SPEAKER_VIEW },
        { "input strip", page.InView(), DeviceMainPage::IN_VIEW },
        { "output strip", page.OutView(), DeviceMainPage::OUT_VIEW },
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        const DeviceMainPage::Place p = DeviceMainPage::PlaceOf(m.member, w, h);
        EXPECT_EQ(m.ball.GetRect(), UiRect(p.x, p.y, p.x + p.width, p.y + p.height));
    }
    EXPECT_EQ(page.GetViewPage(0), 0);
    EXPECT_EQ(page.GetViewPage(1), 0);
    EXPECT_TRUE(page.SpeakerViews().Speakers().IsVisible());
    EXPECT_FALSE(page.SpeakerViews().Dose().IsVisible());
    EXPECT_TRUE(page.InView().Title().IsVisible());
    EXPECT_FALSE(page.InView().Labels().IsVisible());
    EXPECT_TRUE(page.OutView().Title().IsVisible());
    EXPECT_FALSE(page.OutView().Labels().IsVisible());
}

TEST_F(KestrelMainPage, ViewPagesSwitchTheStripsBelowThemIndependently)
{
    DeviceMainPage& page = Page();
    // View 0 is the meter view, which decides what the input strip shows; view 1 is the speaker
    // view, which decides for the output strip.
    page.SetViewPage(0, 1);
    page.SpeakerViews().Speakers().PageButton().SendNotify(NOTIFY_ACTIVATED, 0);   // "Page" "2"
    EXPECT_EQ(page.GetViewPage(1), 1);
    EXPECT_FALSE(page.SpeakerViews().Speakers().IsVisible());
    EXPECT_TRUE(page.SpeakerViews().Dose().IsVisible());
    EXPECT_TRUE(page.InView().Labels().IsVisible());
    EXPECT_FALSE(page.InView().Title().IsVisible());
    EXPECT_TRUE(page.OutView().Labels().IsVisible());
    EXPECT_FALSE(page.OutView().Title().IsVisible());

    page.SpeakerViews().Dose().PageButton().SendNotify(NOTIFY_ACTIVATED, 0);      // "Page" "1"
    EXPECT_EQ(page.GetViewPage(1), 0);
    EXPECT_TRUE(page.SpeakerViews().Speakers().IsVisible());
    EXPECT_TRUE(page.OutView().Title().IsVisible());
    EXPECT_TRUE(page.InView().Labels().IsVisible());   // the meter view's choice stands
    page.SetViewPage(0, 0);
    EXPECT_TRUE(page.InView().Title().IsVisible());
    // Turning pages is a matter of display only: after all these switches no write has been
    // recorded on the ball.
    EXPECT_TRUE(ball->writes.empty());
}

// The output strip by set and format: title, labels, and the set meters' ids and bars.
TEST_F(KestrelMainPage, OutputStripFollowsTheSetAndItsFormat)
{
    OutViewPanel& out = Page().OutView();
    const struct { const char* name; int32_t set, format; const char* title; int32_t layout; int32_t bars; int32_t firstId; } cases[] = {
        { "set 1 in 5.1", 0, 4, "Speaker Set1", 3, 8, 112 },
        { "set 2 in 2.2", 1, 3, "Speaker Set2", 2, 8, 120 },
        { "set 3 lights four", 2, 6, "Speaker Set3", 5, 4, 128 },
        { "phones light two, layout 0", 3, 6, "Phones", 0, 2, 136 },
        { "set 1 above 7.1", 0, 9, "Speaker Set1", 5, 8, 112 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sets' format words lie 302 apart: 695, 997 and 1299. The phones have no such word
        // here, so their row files format 6 at set 1's address and still expects layout 0, which
        // shows that they ignore it.
        Report(Task::PRESET_OUT, 695 + 302 * (c.set == 3 ? 0 : c.set), c.format);
        Set(Task::PRESET_IN, 597, c.set);
        Tick();
        EXPECT_EQ(out.Title().Text(), c.title);
        int32_t bars = 0;
        for (size_t i = 0; i < out.Meters().StripCount(); ++i)
            bars += out.Meters().Strip(i)->IsBarOn() ? 1 : 0;
        EXPECT_EQ(bars, c.bars);
        // Each set owns a run of eight meter ids, so the first is 112 + 8 * set, also where fewer
        // bars are lit: set 3 starts at 128 with four.
        EXPECT_EQ(out.Meters().Strip(0)->MeterId(), c.firstId);
        out.ShowChannelLabels(true);
        EXPECT_EQ(out.Labels().GetLayout(), c.layout);
        // Back to the title, so that each case starts from the same display.
        out.ShowChannelLabels(false);
    }
}

TEST_F(KestrelMainPage, OutputStripLevelTextCutAndAbsoluteDisplay)
{
    OutViewPanel& out = Page().OutView();
    Report(Task::PRESET_IN, 597, 0);
    Report(Task::PRESET_IN, 589, 0);
    Report(Task::PRESET_IN, 587, 0);
    // The figures fit half a dB a step around 156 as 0 dB: (84 - 156) / 2 = -36.
    Set(Task::PRESET_IN, 585, 84);
    EXPECT_EQ(out.LevelText().Text(), "-36.0 dB");
    // On the same scale 120 stands for -18 dB, which counts only once 587 is set: -36 - 18 = -54.
    Report(Task::PRESET_IN, 588, 120);
    Set(Task::PRESET_IN, 587, 1);
    EXPECT_EQ(out.LevelText().Text(), "-54.0 dB");
    Set(Task::PRESET_IN, 587, 0);
    // The lowest value reads as a word, not as a number.
    Set(Task::PRESET_IN, 585, 0);
    EXPECT_EQ(out.LevelText().Text(), "Off");

    // Cut swaps the level text and its caption for the cut text and box; clearing it brings the
    // level back.
    Set(Task::PRESET_IN, 586, 1);
    EXPECT_FALSE(out.LevelText().IsVisible());
    EXPECT_FALSE(out.FaderCaption().IsVisible());
    EXPECT_TRUE(out.CutText().IsVisible());
    EXPECT_TRUE(out.CutBox().IsVisible());
    Set(Task::PRESET_IN, 586, 0);
    EXPECT_TRUE(out.LevelText().IsVisible());
    EXPECT_FALSE(out.CutBox().IsVisible());

    Report(Task::PRESET_IN, 585, 156);   // 0 dB
    Report(Task::PRESET_OUT, 697, 1);
    Report(Task::PRESET_CAL, 1673, 85);
    // With the absolute display on, the level is added to the reference of 85, so 0 dB reads 85.0
    // dB SPL.
    Set(Task::PRESET_OUT, 691, 1);
    EXPECT_EQ(out.LevelText().Text(), "85.0 dB SPL");
    // Half-dB steps do not reach down here: they would make 1 equal -77.5 dB, so the scale is
    // coarser near the bottom. The sum 85 - 119 is below zero, and dashes take the figure's place.
    Set(Task::PRESET_IN, 585, 1);   // -119 dB
    EXPECT_EQ(out.LevelText().Text(), "-.- dB SPL");
    Set(Task::PRESET_IN, 597, 3);   // the phones fall back to the relative text
    EXPECT_EQ(out.LevelText().Text(), "-119.0 dB");
}

// The monitor level is the page's busiest word: a change draws the level text and the status lamps
// (the strip redraws them on each change of its words) again, and nothing else: not the strip's
// unchanged title or channel labels, nor its meters on the meter refresh that follows.
TEST_F(KestrelMainPage, TheMonitorLevelRedrawsItsTextAndTheLampsOnly)
{
    OutViewPanel& out = Page().OutView();
    Report(Task::PRESET_OUT, 695, 4);   // set 1 in 5.1
    Report(Task::PRESET_IN, 597, 0);
    Set(Task::PRESET_IN, 585, 84);
    Tick();
    ball->SetVisible(true);   // shown in its slot: its redraws reach the root
    ASSERT_TRUE(root.CreateSurface(false, false));
    Surface& surface = *root.GetSurface();
    // These are the only areas allowed to become dirty. The text must be redrawn, whereas the
    // lamps merely may be.
    std::vector<UiRect> expected = {uitest::RectInRoot(out.LevelText())};
    for (int n = 0; n < OutViewPanel::STATUS_LAMPS; ++n)
        expected.push_back(uitest::RectInRoot(out.StatusLamp(n)));
    // Run once with the title showing and once with the channel labels, as either could be redrawn
    // needlessly.
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels" : "title");
        out.ShowChannelLabels(labels);
        Distribute();
        // The switch between title and labels dirties the strip itself, so its redraws are
        // distributed and dropped before the measured change.
        surface.RemoveDirtyRect(nullptr);
        // The level goes from 84 to 100 and then to 90, a real change in both rounds; a repeated
        // value might redraw nothing.
        Set(Task::PRESET_IN, 585, labels ? 90 : 100);
        Tick();
        EXPECT_TRUE(uitest::IsDrawnAgain(surface, out.LevelText()));
        for (const UiRect& dirty : surface.DirtyList())
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                    [&dirty](const UiRect& r) { return uitest::Within(dirty, r); }))
                << dirty.left << "," << dirty.top << " " << dirty.right << "," << dirty.bottom;
    }
}

TEST_F(KestrelMainPage, InputStripTitleMetersAndBargraphs)
{
    InViewPanel& in = Page().InView();
    // The source word counts from zero, so 1 is titled "Source 2".
    Set(Task::PRESET_IN, 532, 1);
    EXPECT_EQ(in.Title().Text(), "Source 2");
    Tick();
    // Strips do not follow the order of the ids: strip 4 shows the source's first id plus 6. Strip
    // 9 is dark yet still carries the first id, 70.
    EXPECT_EQ(in.Meters().Strip(4)->MeterId(), 70 + 6);
    EXPECT_EQ(in.Meters().Strip(9)->MeterId(), 70);
    EXPECT_FALSE(in.Meters().Strip(9)->IsBarOn());

    // Word 631 is the upper choice and 632 the lower, with the values BargraphsOf takes. Both at 0
    // hide all three images.
    Report(Task::PRESET_IN, 631, 0);
    Set(Task::PRESET_IN, 632, 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(in.BargraphImage(n).IsVisible()) << n;
    Set(Task::PRESET_IN, 632, 2);
    EXPECT_FALSE(in.BargraphImage(0).IsVisible());
    EXPECT_TRUE(in.BargraphImage(1).IsVisible());
    EXPECT_TRUE(in.BargraphImage(2).IsVisible());
    const MeterStrip& lowerCenter = in.BargraphStrip(InViewPanel::LOWER_CENTER);
    EXPECT_TRUE(lowerCenter.IsVisible());
    EXPECT_EQ(lowerCenter.GetRect().top, 47);
    EXPECT_EQ(lowerCenter.MeterId(), 9);
    EXPECT_EQ(lowerCenter.UnitsPerDb(), 200);
    EXPECT_EQ(in.ScaleEnd(InViewPanel::LOWER_CENTER, 0).Text(), "-20");
    EXPECT_EQ(in.ScaleEnd(InViewPanel::LOWER_CENTER, 0).GetRect().top, 59);
    EXPECT_TRUE(in.Caption(InViewPanel::LOWER_CENTER).IsVisible());
    EXPECT_FALSE(in.BargraphStrip(InViewPanel::LOWER_DEVIATION).IsVisible());
    EXPECT_FALSE(in.BargraphStrip(InViewPanel::UPPER_CENTER).IsVisible());
    // The lower choice of 2 still stands, so the upper image joins the two already showing.
    Set(Task::PRESET_IN, 631, 1);
    EXPECT_TRUE(in.BargraphImage(0).IsVisible());
    EXPECT_TRUE(in.BargraphStrip(InViewPanel::UPPER_DEVIATION).IsVisible());
    EXPECT_EQ(in.BargraphStrip(InViewPanel::UPPER_DEVIATION).UnitsPerDb(), 40);
    EXPECT_EQ(in.ScaleEnd(InViewPanel::UPPER_DEVIATION, 1).Text(), "4");
}

}  // namespace

}  // namespace DeviceMainPageTestLocal
