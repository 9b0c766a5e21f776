#include "device/eq/EqCurve.h"

#include "device/eq/EqFilterSection.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace EqCurveTestLocal {

namespace {

constexpr int16_t ALL = EqCurve::POINT_COUNT;

EqBandList Bands(std::initializer_list<EqBandList::Band> bands, int16_t points = ALL, double fs = 48000.0)
{
    EqBandList list;
    list.sampleRate = fs;
    list.pointCount = points;
    for (const EqBandList::Band& b : bands)
        list.bands[list.bandCount++] = b;
    return list;
}

// Rows of column `column` of the canvas that are not black.
int LitRows(const ImageView& canvas, int32_t column, int32_t& first, int32_t& last)
{
    int count = 0;
    first = -1;
    last = -1;
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        const uint8_t* p = canvas.Row(y) + column * 3;
        if (p[0] | p[1] | p[2]) {
            if (first < 0)
                first = y;
            last = y;
            ++count;
        }
    }
    return count;
}

ImageView BlackCanvas(int32_t w, int32_t h)
{
    ImageView canvas;
    canvas.Create(false, w, h, false);
    for (int32_t y = 0; y < h; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + w * 3, uint8_t{0});
    return canvas;
}

}  // namespace

TEST(EqCurve, GridAndRangeAfterInit)
{
    EqCurve curve;
    EXPECT_NEAR(curve.Frequency(0), 19.9526, 1e-4);
    EXPECT_DOUBLE_EQ(curve.Frequency(56), 100.0);
    EXPECT_NEAR(curve.Frequency(264), 39810.717, 1e-3);
    EXPECT_NEAR(curve.Frequency(136), 1000.0, 1e-9);   // 80 points per decade
    EXPECT_EQ(curve.Plot().MinimumDb(), -15.0);
    EXPECT_EQ(curve.Plot().MaximumDb(), 15.0);
    for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
        ASSERT_EQ(curve.Response(i), 0.0);
}

// The response is the sum in dB of the bands' own responses, each at its grid frequency.
TEST(EqCurve, ResponseIsTheSumOfTheBands)
{
    const EqBandList::Band bell{2, 136, 1.0, 0, 6.0};     // 1 kHz
    const EqBandList::Band shelf{4, 160, 0.0, 1, -4.0};   // 2 kHz
    EqCurve both, bellOnly, shelfOnly;
    both.ComputeResponse(Bands({bell, shelf}));
    bellOnly.ComputeResponse(Bands({bell}));
    shelfOnly.ComputeResponse(Bands({shelf}));
    for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
        ASSERT_NEAR(both.Response(i), bellOnly.Response(i) + shelfOnly.Response(i), 1e-9) << i;
    EXPECT_NEAR(bellOnly.Response(136), 6.0, 1e-9);
    EXPECT_NEAR(shelfOnly.Response(240), -4.0, 0.1);   // 20 kHz
    EXPECT_NEAR(shelfOnly.Response(0), 0.0, 1e-3);
}

// What leaves the curve flat, and what computes nothing at all.
TEST(EqCurve, FlatAndEmptyLists)
{
    const EqBandList::Band boost{2, 100, 1.0, 0, 9.0};
    const struct {
        const char* name;
        EqBandList list;
        bool computes;   // false: the previous response stays
    } cases[] = {
        {"no bands", Bands({}), true},
        {"unity bell, type 1", Bands({{1, 100, 1.0, 0, 0.0}}), true},
        {"unity bell, type 2", Bands({{2, 100, 1.0, 0, 0.0}}), true},
        {"step 265 is outside the grid", Bands({{2, 265, 1.0, 0, 9.0}}), true},
        {"negative step", Bands({{2, -1, 1.0, 0, 9.0}}), true},
        {"no sample rate", Bands({boost}, ALL, 0.0), true},
        {"0 points", Bands({boost}, 0), false},
        {"negative point count", Bands({boost}, -5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqCurve curve;
        curve.ComputeResponse(Bands({{2, 50, 1.0, 0, 3.0}}));
        const double before = curve.Response(50);
        curve.ComputeResponse(c.list);
        for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
            ASSERT_EQ(curve.Response(i), c.computes ? 0.0 : (i == 50 ? before : curve.Response(i))) << i;
        if (!c.computes) {
            EXPECT_NEAR(curve.Response(50), 3.0, 1e-9);
        }
    }
}

// Only the first `point count` points are computed; only five bands are read.
TEST(EqCurve, PointAndBandCountsLimitTheWork)
{
    EqCurve curve;
    curve.ComputeResponse(Bands({{2, 136, 1.0, 0, 6.0}}, 100));
    EXPECT_NE(curve.Response(99), 0.0);
    EXPECT_EQ(curve.Response(100), 0.0);
    EXPECT_EQ(curve.Response(136), 0.0);

    EqBandList six = Bands({{2, 20, 1.0, 0, 1.0}, {2, 60, 1.0, 0, 1.0}, {2, 100, 1.0, 0, 1.0},
                            {2, 140, 1.0, 0, 1.0}, {2, 180, 1.0, 0, 1.0}});
    six.bandCount = 6;
    EqCurve five;
    five.ComputeResponse(six);
    six.bandCount = 5;
    curve.ComputeResponse(six);
    for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
        ASSERT_EQ(five.Response(i), curve.Response(i));
}

// Every band is designed from its own values: a value the second band's setter refuses leaves that
// band at the section's default (slope code 0: 3 dB per octave), never at the first band's value.
TEST(EqCurve, RejectedBandValueNeverComesFromThePreviousBand)
{
    const EqBandList::Band steep{3, 80, 0.0, 3, 9.0};          // low shelf, 12 dB per octave
    const EqBandList::Band refused{4, 200, 0.0, 32768, -6.0};  // high shelf, slope refused
    const EqBandList::Band gentle{4, 200, 0.0, 0, -6.0};       // what the refused band must be
    EqCurve together, first, second;
    together.ComputeResponse(Bands({steep, refused}));
    first.ComputeResponse(Bands({steep}));
    second.ComputeResponse(Bands({gentle}));
    for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
        ASSERT_NEAR(together.Response(i), first.Response(i) + second.Response(i), 1e-9) << i;

    // The same for a refused width after a band that had one.
    const EqBandList::Band wide{2, 100, 3.0, 0, 6.0};
    const EqBandList::Band badWidth{1, 200, -1.0, 0, 6.0};
    const EqBandList::Band zeroWidth{1, 200, 0.0, 0, 6.0};
    EqCurve a, b, c;
    a.ComputeResponse(Bands({wide, badWidth}));
    b.ComputeResponse(Bands({wide}));
    c.ComputeResponse(Bands({zeroWidth}));
    for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
        ASSERT_NEAR(a.Response(i), b.Response(i) + c.Response(i), 1e-9) << i;
}

TEST(EqCurve, DbToY)
{
    EqCurve curve;
    curve.SetRect(10, 20, 200, 101);   // h - 1 = 100 rows for 30 dB
    const struct {
        const char* name;
        double db;
        int32_t y;
    } cases[] = {
        {"maximum", 15.0, 0},      {"above", 40.0, 0},       {"minimum", -15.0, 100}, {"below", -99.0, 100},
        {"zero", 0.0, 50},         {"+3 dB", 3.0, 40},       {"rounds half up", 14.85, 1},
        {"rounds down", 14.9, 0},  {"-infinity", -INFINITY, 100}, {"not a number", NAN, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(curve.DbToY(c.db), c.y);
    }
    curve.SetRangeDb(-30.0, 10.0);
    EXPECT_EQ(curve.DbToY(0.0), 25);
}

TEST(EqCurve, PointToX)
{
    const struct {
        const char* name;
        int32_t width;
        int16_t points;
        int32_t point, x;
    } cases[] = {
        {"narrower than the points", 100, 265, 132, 132 * 100 / 265},
        {"narrower, last point", 100, 265, 264, 99},
        {"wider than the points", 530, 265, 264, 529},
        {"wider, middle", 530, 265, 132, 132 * 529 / 264},
        {"as wide", 265, 265, 100, 100},
        {"no points", 100, 0, 10, 0},
        {"one point", 100, 1, 0, 0},
        // The views pass 266 points for the 265-point grid: the count is the scale.
        {"266 points, 10 kHz", 420, 266, 216, 341},
        {"266 points, 100 Hz", 420, 266, 56, 88},
        {"266 points, last grid point", 420, 266, 264, 417},
        {"266 points, narrower plot", 200, 266, 264, 198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqCurve curve;
        curve.SetRect(0, 0, c.width, 50);
        EqBandList list;
        list.pointCount = c.points;
        EXPECT_EQ(curve.PointToX(c.point, list), c.x);
    }
}

class EqCurveDrawTest : public KitTest {};

// Each column is filled from the 0 dB row to its response's row, both included, in the entry given.
TEST_F(EqCurveDrawTest, ColumnsRunFromZeroToTheResponse)
{
    EqCurve curve;
    curve.SetRect(5, 3, 265, 61);   // one column per point; 0 dB on row 30 of the plot
    const EqBandList list = Bands({{2, 136, 0.5, 0, 12.0}, {2, 216, 0.5, 0, -12.0}});
    curve.ComputeResponse(list);
    ImageView canvas = BlackCanvas(280, 70);
    curve.DrawCurve(0, 0, canvas, list, 1, 255);
    int32_t first = 0, last = 0;
    // Flat far from the bands: the 0 dB row alone.
    EXPECT_EQ(LitRows(canvas, 5 + 10, first, last), 1);
    EXPECT_EQ(first, 3 + 30);
    // The boost reaches +12 dB (row 6), the cut -12 dB (row 54).
    EXPECT_EQ(LitRows(canvas, 5 + 136, first, last), 25);
    EXPECT_EQ(first, 3 + 6);
    EXPECT_EQ(last, 3 + 30);
    EXPECT_EQ(LitRows(canvas, 5 + 216, first, last), 25);
    EXPECT_EQ(first, 3 + 30);
    EXPECT_EQ(last, 3 + 54);
    // Nothing outside the plot's columns.
    EXPECT_EQ(LitRows(canvas, 4, first, last), 0);
    EXPECT_EQ(LitRows(canvas, 5 + 265, first, last), 0);
    const uint8_t* p = canvas.Row(3 + 30) + (5 + 10) * 3;
    const UiColor entry = theme.Color(1);
    EXPECT_EQ(p[0], UiColorRed(entry));
    EXPECT_EQ(p[1], UiColorGreen(entry));
    EXPECT_EQ(p[2], UiColorBlue(entry));
}

// A count past the grid widens the scale: column c shows point c x 266 / 420, and the columns past
// the grid's end keep showing its last point.
TEST_F(EqCurveDrawTest, ACountPastTheGridSetsTheScale)
{
    EqCurve curve;
    curve.SetRect(0, 0, 420, 61);
    EqBandList list = Bands({{2, 216, 0.3, 0, 12.0}, {4, 250, 0, 3, -12.0}}, 266, 96000.0);
    curve.ComputeResponse(list);
    ImageView canvas = BlackCanvas(420, 61);
    curve.DrawCurve(0, 0, canvas, list, 1, 255);
    const struct { const char* name; int32_t column, point; } cases[] = {
        {"the bell's top", 342, 216},
        {"just before it", 341, 215},
        {"one past the grid's end", 418, 264},
        {"the last column", 419, 264},
        {"the middle", 210, 133},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t first = 0, last = 0;
        LitRows(canvas, c.column, first, last);
        const int32_t row = curve.DbToY(curve.Response(c.point));
        EXPECT_EQ(std::min(row, curve.DbToY(0.0)), first);
        EXPECT_EQ(std::max(row, curve.DbToY(0.0)), last);
    }
}

// A narrow plot picks every n-th point; a list without points, no colour or no width draws nothing.
TEST_F(EqCurveDrawTest, NarrowPlotsAndNothingToDraw)
{
    EqCurve curve;
    curve.SetRect(0, 0, 53, 31);
    const EqBandList list = Bands({{2, 132, 0.5, 0, 12.0}});
    curve.ComputeResponse(list);
    ImageView canvas = BlackCanvas(60, 31);
    curve.DrawCurve(0, 0, canvas, list, 1, 255);
    int32_t first = 0, last = 0;
    // Column 26 shows point 26 * 264 / 52 = 132: the bell's top at +12 dB.
    LitRows(canvas, 26, first, last);
    EXPECT_EQ(first, curve.DbToY(curve.Response(132)));
    for (int32_t c = 0; c < 53; ++c)
        ASSERT_GE(LitRows(canvas, c, first, last), 1) << c;

    EqBandList empty = list;
    empty.pointCount = 0;
    const struct {
        const char* name;
        const EqBandList* list;
        int32_t colorIndex;
    } none[] = {{"0 points", &empty, 1}, {"no colour", &list, 999}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.name);
        ImageView blank = BlackCanvas(60, 31);
        curve.DrawCurve(0, 0, blank, *c.list, c.colorIndex, 255);
        curve.DrawMarkers(0, 0, blank, empty);
        EXPECT_TRUE(IsBlack(blank));
    }
}

// A marker is the 7-pixel face of skin style 0 centred on (band's column, row of its gain); bands
// whose gain lies outside the range or whose step lies outside the grid get none.
TEST_F(EqCurveDrawTest, MarkersSitOnTheirBands)
{
    ASSERT_TRUE(theme.GetSkin(0).face.IsValid());
    EqCurve curve;
    curve.SetRect(10, 10, 265, 61);
    const EqBandList list = Bands({{2, 100, 1.0, 0, 6.0}, {2, 200, 1.0, 0, 20.0}, {2, 300, 1.0, 0, 0.0}});
    ImageView canvas = BlackCanvas(300, 90);
    curve.DrawMarkers(0, 0, canvas, list);
    int32_t first = 0, last = 0;
    const int32_t cx = 10 + 100, cy = 10 + curve.DbToY(6.0);
    EXPECT_GT(LitRows(canvas, cx, first, last), 0);
    EXPECT_EQ(first, cy - 3);
    EXPECT_EQ(last, cy + 3);
    EXPECT_EQ(LitRows(canvas, cx - 4, first, last), 0);
    EXPECT_EQ(LitRows(canvas, cx + 4, first, last), 0);
    EXPECT_EQ(LitRows(canvas, 10 + 200, first, last), 0);   // +20 dB lies above the range
    for (int32_t x = 0; x < 300; ++x) {
        if (x < cx - 3 || x > cx + 3) {
            ASSERT_EQ(LitRows(canvas, x, first, last), 0) << x;
        }
    }
}

}  // namespace EqCurveTestLocal
