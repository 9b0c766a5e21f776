/*
 * Checks the radar view, first through its static rules for ring fill, geometry, colours and
 * labels, then as a live view fed by a fake device. The live tests write meter words, pass them on
 * with a device-data notification and look at the stored values, segments, indicator or paint
 * count. The update indicator and redraws also need the separate time tick. The device keeps its
 * words between steps, so history words are pointed past the circle when they must not write. The
 * last tests put the view in a page to check showing, hiding and the descriptor read-outs.
 */
#include "device/loudness/RadarViewPanel.h"

#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/RadarMeterPage.h"
#include "tests/device/loudness/GaugeTestKit.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// This file's own names, apart from those of the files compiled with it.
namespace RadarViewPanelTestLocal {

namespace {

using namespace gaugetest;
using namespace GaugeBase;

constexpr int32_t VIEW_W = 360, VIEW_H = 293;   // the Zircon radar page's view

TEST(RadarRules, RingFillByValueFraction)
{
    // Each of the four rings covers a quarter of the range. At 0.60 rings 0 and 1 are full and
    // ring 2, from 0.50 to 0.75, is partial. A value right on a boundary fills the ring below and
    // leaves the next empty, and values above 1.0 fill no more than the four rings.
    const struct { const char* name; double g; RadarViewPanel::RingFill fill[4]; } cases[] = {
        {"nothing", 0.0, {RadarViewPanel::RING_EMPTY, RadarViewPanel::RING_EMPTY, RadarViewPanel::RING_EMPTY,
                          RadarViewPanel::RING_EMPTY}},
        {"value 10", 0.10, {RadarViewPanel::RING_PARTIAL, RadarViewPanel::RING_EMPTY, RadarViewPanel::RING_EMPTY,
                            RadarViewPanel::RING_EMPTY}},
        {"value 25 fills ring 0 exactly", 0.25, {RadarViewPanel::RING_FULL, RadarViewPanel::RING_EMPTY,
                                                 RadarViewPanel::RING_EMPTY, RadarViewPanel::RING_EMPTY}},
        {"value 60", 0.60, {RadarViewPanel::RING_FULL, RadarViewPanel::RING_FULL, RadarViewPanel::RING_PARTIAL,
                            RadarViewPanel::RING_EMPTY}},
        {"value 100 fills all", 1.0, {RadarViewPanel::RING_FULL, RadarViewPanel::RING_FULL, RadarViewPanel::RING_FULL,
                                      RadarViewPanel::RING_FULL}},
        {"value 127 fills all", 1.27, {RadarViewPanel::RING_FULL, RadarViewPanel::RING_FULL,
                                       RadarViewPanel::RING_FULL, RadarViewPanel::RING_FULL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < RadarViewPanel::RINGS; ++k)
            EXPECT_EQ(RadarViewPanel::FillOf(c.g, k), c.fill[k]) << "ring " << k;
    }
}

TEST(RadarRules, GeometryAndColours)
{
    EXPECT_EQ(RadarViewPanel::RadiusOf(VIEW_H), 107);   // round(213 / 2) rounds half up
    EXPECT_EQ(RadarViewPanel::RadiusOf(280), 100);
    // The innermost fifth of the radius stays free: the reach is 0.2R + 0.8R * g, so g = 0.5 at R
    // = 100 gives 20 + 40 = 60.
    EXPECT_DOUBLE_EQ(RadarViewPanel::ReachOf(0.0, 100), 20.0);
    EXPECT_DOUBLE_EQ(RadarViewPanel::ReachOf(0.5, 100), 60.0);
    EXPECT_DOUBLE_EQ(RadarViewPanel::ReachOf(1.0, 100), 100.0);

    // Ages run from 0, the newest, to 359, and the colour falls off with the cube of the age. A
    // ring or age outside the table gives 0, the same as the oldest black.
    const struct { const char* name; int ring, age; UiColor color; } fades[] = {
        {"newest is the ring colour", 3, 0, 0x00CCFF},
        {"oldest is black", 0, 359, 0x000000},
        {"half way: f = 1 - 180^3/359^3 = 0.87396", 2, 180, 0x57D24F},
        {"ring outside the table", 4, 0, 0},
        {"age outside the table", 0, 360, 0},
    };
    for (const auto& c : fades) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RadarViewPanel::FadeOf(c.ring, c.age), c.color);
    }
    // Plain drawing changes colour once per six ages, so age 359 is 359 / 6 = 59 whole steps.
    // Unlike the anti-aliased fade, the oldest colour here is not black.
    const struct { const char* name; int ring, age; UiColor color; } plain[] = {
        {"ring 0 newest", 0, 0, 0xA5A523},
        {"ring 0 one step at age 6", 0, 6, 0xA4A323},
        {"ring 1 oldest: 59 steps", 1, 359, 0x072300},
        {"ring 3 oldest", 3, 359, 0x009189},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RadarViewPanel::PlainColorOf(c.ring, c.age), c.color);
    }
}

TEST(RadarRules, ScaleLabelsMarkTheArc)
{
    // The x values count from the disc's centre and the y values from the top of the view. Labels
    // go counter-clockwise in steps of 30 degrees: 0 at the right, 3 at the top, 6 at the left, 9
    // at the bottom. Alignment follows the side: 0 on the right, 1 at top and bottom, 2 on the
    // left. Label 10 is past the last and gets an empty rectangle.
    const struct { int label; bool aa; UiRect rect; uint32_t align; } cases[] = {
        {0, true, {131, 142, 158, 154}, 0}, {0, false, {128, 138, 160, 150}, 0}, {1, false, {110, 72, 142, 84}, 0},
        {3, true, {-14, 5, 13, 17}, 1},     {6, false, {-155, 138, -128, 150}, 2}, {9, true, {-14, 278, 13, 290}, 1},
        {10, true, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "label " << c.label << (c.aa ? " aa" : " plain"));
        const UiRect r = RadarViewPanel::LabelRect(c.label, c.aa);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
        EXPECT_EQ(RadarViewPanel::LabelAlignment(c.label), c.align);
    }
}

// A radar view under the kit's editor; role 6 ("Radar Speed") stands on the sliding-time row.
class RadarViewTest : public GaugeTest {
protected:
    // The host's drawing flags are set before the view is created and activated, and the history
    // words are parked last, so a test starts with no history word pointing into the circle.
    void MakeView(bool antiAlias, bool gen2 = false)
    {
        deviceHost.antiAlias = antiAlias;
        deviceHost.gen2 = gen2;
        GaugeIdMap map = MAP;
        map.words[ROLE_RADAR_SPEED] = G_SLIDING;
        editor->SetIdMap(map);
        view = std::make_unique<RadarViewPanel>();
        ASSERT_TRUE(view->Create(0, 0, VIEW_W, VIEW_H, editor.get()));
        view->SetIdMap(map);
        view->SetActive(antiAlias);
        ParkHistory();
    }
    // History words are read on every tick: point them past the circle when a test needs quiet.
    void ParkHistory()
    {
        for (int i = WORD_HISTORY_FIRST; i <= WORD_HISTORY_LAST; ++i)
            Send(i, History(31, 0));
    }
    void TearDown() override
    {
        // The view was created under the editor, which the base TearDown destroys, so it has to go
        // first.
        view.reset();
        GaugeTest::TearDown();
    }
    // Engine words arrive negated from word 4 on.
    void Send(int word, int32_t value) { device->Word(word, IsNegatedWord(word) ? -value : value); }
    // Sends both words of a position; the view sees them at the next Tick(), as a pair.
    void Position(int32_t p, int32_t v)
    {
        Send(WORD_POSITION, p);
        Send(WORD_POSITION_VALUE, v);
    }
    // The value must stay within 0 to 127, since a higher bit would change the block: History(0,
    // 128) equals History(1, 0).
    static int32_t History(int block, int32_t value) { return (block << 7) | value; }
    // Delivers device data only. The time tick that drives the indicator is a separate call.
    void Tick() { view->Notify(NOTIFY_DEVICE_DATA, nullptr, 0); }

    std::unique_ptr<RadarViewPanel> view;
};

TEST_F(RadarViewTest, PositionWordsAdvanceAndClearSkippedPositions)
{
    MakeView(false);
    Position(5, 40);
    Tick();
    EXPECT_EQ(view->Position(), 5);
    EXPECT_EQ(view->Value(5), 40.0f);
    // History fills 10..12, then the position jumps past them: the skipped ones are cleared.
    for (int i = 0; i < 3; ++i)
        Send(WORD_HISTORY_FIRST + 10 + i, History(0, 90));
    Tick();
    EXPECT_EQ(view->Value(11), 90.0f);
    for (int i = 0; i < 3; ++i)
        Send(WORD_HISTORY_FIRST + 10 + i, History(18, 0));   // past the circle: ignored from now on
    // The jump from 5 to 14 clears 6 to 13, including the 90s that history put at 10 to 12, and
    // then stores 70 at 14. Position 5 keeps its 40.
    Position(14, 70);
    Tick();
    EXPECT_EQ(view->Position(), 14);
    for (int p = 6; p < 14; ++p)
        EXPECT_EQ(view->Value(p), 0.0f) << p;
    EXPECT_EQ(view->Value(14), 70.0f);
    EXPECT_EQ(view->Value(5), 40.0f);

    // The rows run in order on the same view, each starting where the previous one ended. Value
    // 128 is refused, but the position still moves from 14 to 19, one short of the 20 that was
    // sent.
    const struct { const char* name; int32_t p, v, position; float value14; } cases[] = {
        {"a value above 127 leaves the position one before", 20, 128, 19, 70.0f},
        {"a position above 359 is ignored", 360, 50, 19, 70.0f},
        {"the same position only refreshes its value", 19, 10, 19, 70.0f},
        {"wrapping round the top", 0, 15, 0, 70.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Position(c.p, c.v);
        Tick();
        EXPECT_EQ(view->Position(), c.position);
        EXPECT_EQ(view->Value(14), c.value14);
    }
    // Moving from 19 to 0 clears neither the position left behind nor the one arrived at.
    EXPECT_EQ(view->Value(19), 10.0f);
    EXPECT_EQ(view->Value(0), 15.0f);
    EXPECT_EQ(view->Value(5), 40.0f);   // the way round stops at the top
}

TEST_F(RadarViewTest, HistoryWordsAddressTwentyPositionsPerBlock)
{
    MakeView(false);
    // A word's position is block * 20 plus its place among the twenty words: block 3, last word,
    // is 60 + 19 = 79.
    const struct { const char* name; int index, block, value, position; bool taken; } cases[] = {
        {"block 0 first word", WORD_HISTORY_FIRST, 0, 30, 0, true},
        {"block 3 last word", WORD_HISTORY_LAST, 3, 31, 79, true},
        {"block 17 first word is 340", WORD_HISTORY_FIRST, 17, 32, 340, true},
        {"block 17 last word is 359", WORD_HISTORY_LAST, 17, 33, 359, true},
        {"block 18 is past the circle", WORD_HISTORY_FIRST + 1, 18, 34, 361, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.index, History(c.block, c.value));
        Tick();
        if (c.taken) {
            EXPECT_EQ(view->Value(c.position), static_cast<float>(c.value));
        }
        Send(c.index, History(31, 0));   // leave the word pointing past the circle
    }
    // The refused word would have meant 361; it has not wrapped round to position 1.
    EXPECT_EQ(view->Value(1), 0.0f);
    EXPECT_EQ(view->Indicator().Count(), 0);   // counted on the tick, not on marking
    view->Indicator().Tick(1, 0);
    // Four words were accepted, for positions 0, 79, 340 and 359.
    EXPECT_EQ(view->Indicator().Count(), 4);
}

// The view, its short-term meter and its update indicator redraw on a tick only when something they
// show changed: the engine repeats its words on every tick, and a repeat paints nothing.
TEST_F(RadarViewTest, TickRedrawsOnlyWhatChanged)
{
    for (const bool antiAlias : {false, true}) {
        SCOPED_TRACE(antiAlias ? "anti-aliased" : "plain");
        MakeView(antiAlias);
        ASSERT_TRUE(host.AttachRoot(&root));
        const int32_t shortTerm = antiAlias ? 500 : 400;   // the device keeps the words of the last view
        // The order matters, because each row is compared with what the rows before it left on
        // screen. In the last row the reset word still holds 1, yet nothing is painted: a reset
        // acts once, not for as long as the word stands.
        const struct {
            const char* name;
            std::function<void()> change;
            bool redraw;
        } cases[] = {
            {"first tick", [&] { Position(3, 60); Send(WORD_HISTORY_FIRST, History(0, 50)); }, true},
            {"nothing new", [] {}, false},
            {"the same words again", [&] { Position(3, 60); Send(WORD_HISTORY_FIRST, History(0, 50)); }, false},
            {"a new history value", [&] { Send(WORD_HISTORY_FIRST, History(0, 51)); }, true},
            {"a new value at the position", [&] { Position(3, 61); }, true},
            {"the position moves", [&] { Position(4, 61); }, true},
            {"a new short-term value", [&] { Send(WORD_SHORT_TERM, shortTerm); }, true},
            {"the same short-term value", [&] { Send(WORD_SHORT_TERM, shortTerm); }, false},
            {"the engine resets", [&] { Send(WORD_RESET, 1); }, true},
            {"quiet again", [] {}, false},
        };
        uint32_t now = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Counters are cleared before the change, so the paint count belongs to this row
            // alone. Both the data tick and the time tick run before painting, since either may
            // ask for a redraw.
            host.ResetCounters();
            c.change();
            Tick();
            view->Tick(1, now += 50);
            host.Paint();
            EXPECT_EQ(host.PaintCount() > 0, c.redraw);
        }
        // The old view goes before the next round builds one for the other drawing mode.
        view.reset();
        host.DetachRoot();
    }
}

TEST_F(RadarViewTest, ResetTimeAndSegments)
{
    MakeView(false);
    Send(WORD_HISTORY_FIRST, History(0, 100));
    Send(WORD_HISTORY_FIRST + 1, History(0, 25));
    Send(WORD_HISTORY_FIRST + 2, History(0, 60));
    Send(WORD_TIME_HIGH, 1);
    Send(WORD_TIME_LOW, 3);
    Tick();
    // 1 * 4096 + 3 = 4099 seconds, which is one hour, 8 minutes and 19 seconds.
    EXPECT_EQ(view->ElapsedSeconds(), 4099u);
    EXPECT_EQ(view->TimeText().Text(), "01:08:19");

    const int32_t r = view->Radius(), cx = view->CentreX(), cy = view->CentreY();
    EXPECT_EQ(cx, 180);
    EXPECT_EQ(cy, r + 42);
    int32_t x0, y0, x1, y1;
    // Position 0 points up: the full ring 3 runs from 4R/5 to 0.999 R.
    view->Segment(0, 3, x0, y0, x1, y1);
    EXPECT_EQ(x0, cx);
    // With R = 107 the centre is at y = 149. Ring 3 starts at 85.6, rounded to 86, so y0 is 63; it
    // ends at 106.9, rounded to 107, so y1 is 42.
    EXPECT_EQ(y0, cy - static_cast<int32_t>(std::floor(4 * r / 5.0 + 0.5)));
    EXPECT_EQ(y1, cy - static_cast<int32_t>(std::floor(r * 0.999 + 0.5)));
    view->Segment(1, 0, x0, y0, x1, y1);
    // Four zero coordinates stand for a segment with nothing to draw, so the combined bits tell
    // the two cases apart.
    EXPECT_NE(x0 | y0 | x1 | y1, 0);   // 25 fills ring 0
    view->Segment(1, 1, x0, y0, x1, y1);
    EXPECT_EQ(x0 | y0 | x1 | y1, 0);   // and nothing else
    // Value 60 reaches 0.2R + 0.6 x 0.8R in ring 2 at 2 degrees.
    view->Segment(2, 2, x0, y0, x1, y1);
    // With R = 107, h is 21.4 + 0.6 * 85.6 = 72.76. The end point is then x1 = 180 + 3 + 1 = 184
    // and y1 = 149 - 73 = 76.
    const double h = r / 5.0 + 0.6 * (r - r / 5.0), a = 2.0 * 3.14159265358979 / 180.0;
    EXPECT_EQ(x1, cx + static_cast<int32_t>(std::floor(h * std::sin(a) + 0.5)) + 1);
    EXPECT_EQ(y1, cy + static_cast<int32_t>(std::floor(-h * std::cos(a) + 0.5)));

    // The three words are parked before the reset, because history is read on every tick and they
    // would put their values back.
    Send(WORD_HISTORY_FIRST, History(31, 0));
    Send(WORD_HISTORY_FIRST + 1, History(31, 0));
    Send(WORD_HISTORY_FIRST + 2, History(31, 0));
    Send(WORD_RESET, 1);
    Tick();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(view->Value(p), 0.0f);
    view->Segment(0, 3, x0, y0, x1, y1);
    EXPECT_EQ(x0 | y0 | x1 | y1, 0);
}

TEST_F(RadarViewTest, AntialiasedRingsUseWedgesWithinTheirCapacity)
{
    // The capture starts before the view exists, so messages logged while it is built count too.
    SysLogCapture log;
    MakeView(true);
    ASSERT_TRUE(view->HasBuffers());
    Send(WORD_HISTORY_FIRST, History(0, 100));
    // Value 40 fills ring 0 up to 25 and reaches only part of ring 1, which ends at 50; ring 2 is
    // not touched.
    Send(WORD_HISTORY_FIRST + 1, History(0, 40));
    Tick();
    for (int k = 0; k < RadarViewPanel::RINGS; ++k)
        EXPECT_TRUE(view->IsRingFull(0, k)) << k;
    EXPECT_TRUE(view->IsRingFull(1, 0));
    EXPECT_FALSE(view->IsRingFull(1, 1));   // partial: drawn as lines
    EXPECT_FALSE(view->IsRingFull(1, 2));
    (void)KitTest::Render(*view);
    EXPECT_EQ(log.Count("not allocated enough points"), 0u);

    // A taller view has a larger disc: its grid, sweep and wedge lists still hold every point.
    RadarViewPanel tall;
    // The radius is (480 - 80) / 2 = 200, against 107 for the usual view.
    ASSERT_TRUE(tall.Create(0, 0, 480, 480, editor.get()));
    tall.SetActive(true);
    EXPECT_EQ(tall.Radius(), 200);
    EXPECT_EQ(log.Count("not allocated enough points"), 0u);
    tall.Detach();
}

TEST_F(RadarViewTest, UpdateIndicatorFadesAndHidesWhenTheCircleIsIn)
{
    MakeView(false);
    RadarViewPanel::UpdateIndicator& indicator = view->Indicator();
    // One block of twenty positions per tick.
    for (int block = 0; block < 18; ++block) {
        for (int i = 0; i < HISTORY_WORDS; ++i)
            Send(WORD_HISTORY_FIRST + i, History(block, 1));
        Tick();
        // The count is brought up to date here, after the data tick has marked the block's
        // positions.
        indicator.Tick(1, 0);
        if (block == 8) {
            SCOPED_TRACE("half the circle");
            EXPECT_EQ(indicator.Count(), 180);
            // Opacity is 255 minus a third of the count: 255 - 180 / 3 = 195.
            EXPECT_EQ(indicator.Opacity(), 195);
            EXPECT_TRUE(indicator.IsVisible());
        }
        if (block == 16) {
            SCOPED_TRACE("one block short");
            // Seventeen blocks are 340 positions, and 340 / 3 is cut to 113, which leaves 142.
            EXPECT_EQ(indicator.Opacity(), 255 - 340 / 3);
        }
    }
    EXPECT_EQ(indicator.Count(), 360);
    // The formula would still give 255 - 120 = 135 here, so the full circle is a case of its own
    // that drops to 0 and hides the indicator.
    EXPECT_EQ(indicator.Opacity(), 0);
    EXPECT_FALSE(indicator.IsVisible());

    // A change of "Radar Speed" starts the count again.
    Changed(G_SLIDING);
    EXPECT_TRUE(indicator.IsVisible());
    EXPECT_EQ(indicator.Count(), 0);
    // Once disabled, the indicator stays hidden: neither a new mark nor a reset, which would
    // otherwise start it again, brings it back.
    indicator.SetEnabled(false);
    EXPECT_FALSE(indicator.IsVisible());
    indicator.Mark(3);
    indicator.Reset();
    EXPECT_FALSE(indicator.IsVisible());
}

// A radar page holding a view, as the concrete editors build it.
class TestRadarPage : public RadarMeterPage {
public:
    bool Build(UiBall* parent)
    {
        // The page must exist before the view, which is created as its child. Build returns false
        // if either step fails.
        if (!CreatePage(1003, 14, 120, UiRect(72, 0, 442, 378), parent))
            return false;
        SetRadarView(&view);
        return view.Create(10, 10, VIEW_W, VIEW_H, this);
    }
    RadarViewPanel view;
};

TEST_F(RadarViewTest, ShowingThePageClearsAndHidingFreesOnAPc)
{
    // Only the PC with anti-aliasing gives its buffers up on hiding; plain drawing has none to
    // free.
    const struct { const char* name; bool aa, gen2, buffersAfterHide; } cases[] = {
        {"PC, anti-aliased", true, false, false},
        {"second-generation controller keeps them", true, true, true},
        {"plain drawing has none", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceHost.antiAlias = c.aa;
        deviceHost.gen2 = c.gen2;
        TestRadarPage page;
        ASSERT_TRUE(page.Build(editor.get()));
        page.SetActive(true);
        // Parked after the page is shown, so that only the word sent below can write into the
        // circle.
        ParkHistory();
        EXPECT_EQ(page.view.HasBuffers(), c.aa);
        EXPECT_EQ(page.view.ShortTerm().HasBuffers(), c.aa);
        Send(WORD_HISTORY_FIRST, History(0, 50));
        page.view.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        EXPECT_EQ(page.view.Value(0), 50.0f);
        page.SetActive(false);
        EXPECT_EQ(page.view.HasBuffers(), c.buffersAfterHide);
        EXPECT_EQ(page.view.ShortTerm().HasBuffers(), c.buffersAfterHide);
        page.SetActive(true);
        // Showing the page again cleared the history. The first word still carries 50 for position
        // 0, but no device data has arrived since, so it has not been read back in.
        EXPECT_EQ(page.view.Value(0), 0.0f);
        EXPECT_EQ(page.view.HasBuffers(), c.aa);
        Send(WORD_HISTORY_FIRST, History(31, 0));
        page.Detach();
    }
}

TEST_F(RadarViewTest, DescriptorReadouts)
{
    TestRadarPage page;
    ASSERT_TRUE(page.Build(editor.get()));
    page.SetIdMap(MAP);
    // The sliding and max columns are indexes into the kit's name lists: sliding 1 is "3 sec" and
    // max 0 is "0.4 sec". A selection outside the list gives an empty text, like off.
    const struct { const char* name; int32_t unit, selection, sliding, max; const char* text; } cases[] = {
        {"range reads LU whatever the unit", UNIT_LUFS, SELECT_RANGE, 0, 0, "Range LU"},
        {"program in LUFS", UNIT_LUFS, SELECT_PROGRAM, 0, 0, "Program Loudn. LUFS"},
        {"program in LKFS", UNIT_LKFS, SELECT_PROGRAM, 0, 0, "Program Loudn. LKFS"},
        {"sliding names its time", UNIT_LUFS, SELECT_SLIDING, 1, 0, "Sliding 3 sec LUFS"},
        {"max names its time", UNIT_LU, SELECT_MAX, 0, 0, "Max 0.4 sec LU"},
        {"off is empty", UNIT_LUFS, SELECT_OFF, 0, 0, ""},
        {"a selection outside the list is empty", UNIT_LUFS, 9, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G_UNIT, c.unit);
        device->Set(G_DESCRIPTOR_1, c.selection);
        device->Set(G_SLIDING, c.sliding);
        device->Set(G_MAX, c.max);
        // Set() changes the device's values without telling any widget, so the page has to fetch
        // them before it formats the text.
        page.RefreshReadoutValues(page.DescriptorId(0));
        StaticBall text;
        page.FormatReadout(text, page.DescriptorId(0));
        EXPECT_EQ(text.Text(), c.text);
    }
    page.Detach();
}

}  // namespace

}  // namespace RadarViewPanelTestLocal
