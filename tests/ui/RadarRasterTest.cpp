/*
 * Checks the drawing of lines, rings, discs and lamp marks, both straight onto a canvas and
 * through pixel lists that collect points first and are blitted later. Most tests draw on a small
 * black canvas and compare the lit pixels, or single bytes, with values worked out by hand. A list
 * writes into point storage that its caller supplies, so that storage has to be attached before
 * anything is plotted and must outlive the list. The lamp tests at the end cut marks out of a
 * sheet image and compare them with the seed table and with a flood fill of their own.
 */
#include "ui/RadarRaster.h"

#include "resources/LampSheetSeeds.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/UiHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace RadarRasterTestLocal {

namespace {

ImageView Black(int32_t w, int32_t h, bool swap = false)
{
    ImageView canvas;
    canvas.Create(false, w, h, swap);
    // The canvas has no alpha, so a row is w * 3 bytes; Red and Lit rely on that pixel size as
    // well.
    for (int32_t y = 0; y < h; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + w * 3, uint8_t{0});
    return canvas;
}

// Byte 0 (red on a plain canvas) of pixel (x, y).
int Red(const ImageView& canvas, int32_t x, int32_t y)
{
    return canvas.Row(y)[x * 3];
}

// Collects the coordinates of all pixels whose byte 0 isn't zero, so tests can compare shapes
// without caring about drawing order. A colour with nothing in byte 0 would go unnoticed, hence
// the white used by its callers.
std::set<std::pair<int, int>> Lit(const ImageView& canvas)
{
    std::set<std::pair<int, int>> lit;
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            if (Red(canvas, x, y))
                lit.insert({x, y});
    return lit;
}

// A list over its own points.
struct OwnList {
    // The list holds a bare pointer into the vector, so the vector must not be resized. A copy of
    // this struct would have a list that still points at the points of the first one.
    explicit OwnList(int16_t capacity, uint8_t mode = PixelList::MODE_BLEND, uint8_t divide = 0, uint8_t noMerge = 0)
        : points(static_cast<size_t>(capacity))
    {
        list.points = points.data();
        PixelListInit(list, capacity, mode, divide, noMerge);
    }
    std::vector<PixelPoint> points;
    PixelList list;
};

TEST(RadarRaster, DrawLineLightsTheWalkWithoutTheEndPoint)
{
    using P = std::pair<int, int>;
    // In the first case y grows by 2/5 for each x: 0, 0.4, 0.8, 1.2, 1.6 round to 0, 0, 1, 1, 2.
    // The point at x 5 is the end and stays dark. A line of length 0 lights nothing, since its
    // only point is that end.
    const struct { const char* name; int ax, ay, bx, by; std::set<P> lit; } cases[] = {
        {"x-major rounds half up", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"y-major", 1, 0, 2, 3, {{1, 0}, {1, 1}, {2, 2}}},
        {"leftwards", 4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
        {"upwards", 2, 4, 2, 1, {{2, 4}, {2, 3}, {2, 2}}},
        {"length 0", 3, 3, 3, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageView canvas = Black(8, 8);
        DrawLine(0, 0, canvas, c.ax, c.ay, c.bx, c.by, 0xFFFFFF, 255);
        EXPECT_EQ(Lit(canvas), c.lit);
    }
}

TEST(RadarRaster, LinesHonourTheOriginAndClip)
{
    ImageView canvas = Black(4, 4);
    // The origin (10, 20) is subtracted from both ends, so the walk runs from x -2 up to, but not
    // including, x 4 on row 1. Clipping then leaves x 0 to 3.
    DrawLine(10, 20, canvas, 8, 21, 14, 21, 0xFFFFFF, 255);   // from ball x 8: two pixels fall left of the canvas
    EXPECT_EQ(Lit(canvas), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(RadarRaster, ThickLineFillsTwoByTwoBlocksUpAndLeftOfTheWalk)
{
    ImageView canvas = Black(8, 8);
    DrawThickLine(0, 0, canvas, 2, 3, 5, 3, 0xFFFFFF, 255);
    // The walk visits x 2, 3 and 4 on row 3. Each step also covers the column to its left and the
    // row above, which gives x 1 to 4 on rows 2 and 3.
    std::set<std::pair<int, int>> expected;
    for (int x = 1; x <= 4; ++x)
        for (int y = 2; y <= 3; ++y)
            expected.insert({x, y});
    EXPECT_EQ(Lit(canvas), expected);
    ImageView half = Black(4, 4);
    DrawThickLine(0, 0, half, 1, 1, 1, 2, 0xFFFFFF, 153);
    EXPECT_NEAR(Red(half, 0, 0), 153, 1);   // the fill's own blend of 153 over black
}

TEST(RadarRaster, SnapPointKeepsTheNearestPixelAndItsDistanceAsCoverage)
{
    // Coverage is 1 minus the distance from the exact point to the chosen pixel. In the second
    // case (1.3, 2.0) snaps to (1, 2) at distance 0.3, giving 0.7. In the last the product lies
    // just below 1.5 on both axes, so it snaps to (1, 1) at distance 0.7071, leaving 0.2929.
    const struct { const char* name; double dx, dy, r; int x, y; float coverage; } cases[] = {
        {"on a pixel", 1, 0, 3, 3, 0, 1.0f},
        {"between pixels", 0.65, 1.0, 2, 1, 2, 0.7f},
        {"negative direction", -0.6, -0.8, 5, -3, -4, 1.0f},
        {"far from every pixel", std::sqrt(0.5), std::sqrt(0.5), 2.1213203, 1, 1, 0.2928932f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset values match none of the expected results, so an output left unwritten would
        // be caught.
        int32_t x = 99, y = 99;
        float coverage = -1;
        SnapPoint(c.dx, c.dy, c.r, x, y, coverage);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_NEAR(coverage, c.coverage, 1e-4);
    }
}

TEST(RadarRaster, SteppedLineSplitsItsIntensityBetweenNeighbours)
{
    OwnList own(16, PixelList::MODE_BLEND, 0, 1);
    PixelListSteppedLine(0, 0, own.list, 1, 4, 255, 1.0f, 1.0f, false);
    // At each inner row x advances by 1/4, and the fraction decides the split. At y 1 the line is
    // at x 0.25, so x 0 gets 255 * 0.75 = 191 and x 1 gets the other 64. Each pair adds up to 255,
    // and the array also fixes the order in which points are stored.
    const struct { int x, y, intensity; } expected[] = {
        {0, 0, 128},                                   // the start point at 128
        {0, 1, 191}, {1, 1, 64}, {0, 2, 127}, {1, 2, 128}, {0, 3, 63}, {1, 3, 192},
        {1, 4, 255},
    };
    ASSERT_EQ(own.list.count, static_cast<int16_t>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(own.points[i].x, expected[i].x);
        EXPECT_EQ(own.points[i].y, expected[i].y);
        EXPECT_NEAR(own.points[i].intensity, expected[i].intensity, 1);
    }
}

TEST(RadarRaster, SteppedLineEndsAndSpecialDirections)
{
    // The count is the two ends plus the inner steps: two points for each step that falls between
    // pixels, one where it hits a pixel exactly. From (0, 0) to (4, 1) there are three inner
    // steps, so 2 + 3 * 2 = 8; the horizontal, vertical and diagonal lines need no pairs.
    const struct { const char* name; int ax, ay, bx, by; bool noSplit; int count; } cases[] = {
        {"identical points: first and last only", 3, 3, 3, 3, false, 2},
        {"horizontal", 0, 2, 4, 2, false, 5},
        {"vertical, walked downwards", 2, 5, 2, 1, false, 5},
        {"diagonal", 0, 0, 3, 3, false, 4},
        {"x-major pairs", 0, 0, 4, 1, false, 2 + 3 * 2},
        {"no split lights both", 0, 0, 4, 1, true, 2 + 3 * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The final 1 turns merging off. With identical ends, both points land on the same pixel
        // and would otherwise become one.
        OwnList own(32, PixelList::MODE_BLEND, 0, 1);
        PixelListSteppedLine(c.ax, c.ay, own.list, c.bx, c.by, 200, 0.5f, 0.75f, c.noSplit);
        ASSERT_EQ(own.list.count, c.count);
        // The caller's start at 128 x its coverage, its end at the intensity x its coverage,
        // whichever end the walk starts from.
        bool sawStart = false, sawEnd = false;
        for (int k = 0; k < own.list.count; ++k) {
            const PixelPoint& p = own.points[static_cast<size_t>(k)];
            // 128 * 0.5 = 64 for the start and 200 * 0.75 = 150 for the end. The two values
            // differ, so exchanged ends would be noticed.
            if (p.x == c.ax && p.y == c.ay && p.intensity == 64)
                sawStart = true;
            if (p.x == c.bx && p.y == c.by && p.intensity == 150)
                sawEnd = true;
            // Without splitting, both neighbours of an inner step get the full 200; the ends are
            // left out because they have their own coverage.
            if (c.noSplit && !(p.x == c.ax && p.y == c.ay) && !(p.x == c.bx && p.y == c.by)) {
                EXPECT_EQ(p.intensity, 200);
            }
        }
        EXPECT_TRUE(sawStart);
        EXPECT_TRUE(sawEnd);
    }
}

TEST(RadarRaster, SteppedLineOnTheCanvasBlendsTheStartInItsOwnColour)
{
    ImageView canvas = Black(6, 6);
    // The first colour is the line's and the second is the start point's. The low byte of a colour
    // is red, so 0x0000FF lights byte 0 and 0x00FF00 lights byte 1.
    DrawSteppedLine(0, 0, canvas, 1, 4, 1, 1, 0x0000FF, 0x00FF00, 255, 1.0f, 1.0f, false);
    EXPECT_EQ(canvas.Row(4)[1 * 3 + 1], 128);   // start (1, 4): green at 128
    EXPECT_EQ(canvas.Row(4)[1 * 3 + 0], 0);
    EXPECT_EQ(Red(canvas, 1, 1), 255);          // end (1, 1): red at 255
    EXPECT_EQ(Red(canvas, 1, 2), 255);
}

TEST(RadarRaster, PixelListPlotMergesClampsAndCounts)
{
    SysLogCapture log;
    OwnList own(1);
    // Stores intensity 200 * 0.5 = 100. The next plot on the same pixel brings 255 * 0.5 = 127,
    // which is larger and replaces it, while the coverages multiply to 0.25.
    PixelListPlot(own.list, 2, 3, 0.5f, 200);
    PixelListPlot(own.list, 2, 3, 0.5f, 255);      // merged: coverage multiplied, the larger intensity
    PixelListPlot(own.list, 4, 4, 1.0f, 255);      // over capacity: dropped and logged
    PixelListPlot(own.list, 5, 5, 0.001f, 255);    // intensity 0: nothing
    ASSERT_EQ(own.list.count, 1);
    EXPECT_EQ(own.points[0].x, 2);
    EXPECT_FLOAT_EQ(own.points[0].coverage, 0.25f);
    EXPECT_EQ(own.points[0].intensity, 127);
    // Every call counts as a plot, including the merged, the dropped and the invisible one, so
    // this can exceed both the capacity and the stored count.
    EXPECT_EQ(own.list.plots, 4);
    EXPECT_EQ(own.list.mostPlots, 4);
    EXPECT_EQ(log.Count("DrawPixelInit: not allocated enough points"), 1u);

    OwnList clamped(2);
    // Coverage is limited to 1 before it is multiplied, so the intensity stays 100 and doesn't
    // become 300.
    PixelListPlot(clamped.list, 0, 0, 3.0f, 100);
    EXPECT_EQ(clamped.points[0].intensity, 100);
    EXPECT_FLOAT_EQ(clamped.points[0].coverage, 1.0f);
}

TEST(RadarRaster, PixelListBlitModes)
{
    // Intensity 150 leaves 255 - 150 = 105 for the pixel underneath. Blended red is (40 * 105 +
    // 200 * 150) / 255 = 134, whereas the divided premultiplied mode ignores the grey and stores
    // 200 * 150 / 255 = 117.
    const struct { const char* name; uint8_t mode, divide; bool swap; int red, blue; } cases[] = {
        // Colour 0xC80000 would be red 0; the list colour is red 200, blue 100 over a grey 40 pixel.
        {"blend", PixelList::MODE_BLEND, 0, false, (40 * 105 + 200 * 150) / 255, (40 * 105 + 100 * 150) / 255},
        {"premultiplied, divided: stored", PixelList::MODE_PREMULTIPLIED, 1, false, 200 * 150 / 255,
         100 * 150 / 255},
        {"premultiplied over the pixel", PixelList::MODE_PREMULTIPLIED, 0, false, (200 * 150 + 40 * 105) / 255,
         (100 * 150 + 40 * 105) / 255},
        {"swapped canvas keeps the colours", PixelList::MODE_PREMULTIPLIED, 1, true, 200 * 150 / 255,
         100 * 150 / 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnList own(4, c.mode, c.divide);
        own.list.color = UiRgb(200, 0, 100);
        PixelListPlot(own.list, 1, 1, 1.0f, 150);
        ImageView canvas = Black(3, 3, c.swap);
        std::fill(canvas.Row(1), canvas.Row(1) + 9, uint8_t{40});
        PixelListBlit(own.list, 0, 0, canvas);
        const uint8_t* p = canvas.Row(1) + 3;
        // On a swapped canvas red sits in byte 2 and blue in byte 0, so the two reads trade
        // places.
        EXPECT_EQ(c.swap ? p[2] : p[0], c.red);
        EXPECT_EQ(c.swap ? p[0] : p[2], c.blue);
    }
}

TEST(RadarRaster, BlitAtANewOriginMovesThePointsOnce)
{
    OwnList own(4);
    own.list.color = 0xFFFFFF;
    PixelListPlot(own.list, 5, 6, 1.0f, 255);
    ImageView canvas = Black(8, 8);
    // Blitting rewrites the points relative to the given origin: (5, 6) less (3, 4) becomes (2,
    // 2). The list remembers that origin, so the second blit with the same one must not subtract
    // it again.
    PixelListBlit(own.list, 3, 4, canvas);
    EXPECT_EQ(own.points[0].x, 2);
    EXPECT_EQ(own.points[0].y, 2);
    EXPECT_EQ(Red(canvas, 2, 2), 255);
    PixelListBlit(own.list, 3, 4, canvas);
    EXPECT_EQ(own.points[0].x, 2);
    EXPECT_EQ(own.points[0].y, 2);
}

TEST(RadarRaster, RingCoverageByDistance)
{
    // With width 1 the coverage falls by the distance from the ring: at 3.75 that is 0.75 from
    // radius 3, leaving 0.25. With width 0.5, a distance of 0.6 is already beyond the edge and
    // gives 0. A filled disc has coverage 1 everywhere inside the radius.
    const struct { const char* name; double d, radius, width; bool fill; float coverage; } cases[] = {
        {"centre of a disc", 0, 3, 1, true, 1.0f},
        {"centre of a ring", 0, 3, 1, false, 0.0f},
        {"on the ring", 3, 3, 1, false, 1.0f},
        {"outer edge half way", 3.75, 3, 1, false, 0.25f},
        {"outer limit", 4.0, 3, 1, false, 0.0f},
        {"inner edge", 2.25, 3, 1, false, 0.25f},
        {"inner edge of a disc", 2.25, 3, 1, true, 1.0f},
        {"thin ring is fainter", 3.6, 3, 0.5, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function takes the squared distance, so the table's plain distance is squared here.
        EXPECT_NEAR(RingCoverage(c.d * c.d, c.radius, c.width, c.fill), c.coverage, 1e-6);
    }
}

TEST(RadarRaster, RingListBlitsWhatTheRingDraws)
{
    ImageView drawn = Black(16, 16), blitted = Black(16, 16);
    DrawRing(208, 0, 0, drawn, 8, 8, 5, 1, 0xFFFFFF, false);
    OwnList own(200);
    own.list.color = 0xFFFFFF;
    PixelListRing(own.list, 8, 8, 5, 1, 208);
    PixelListBlit(own.list, 0, 0, blitted);
    // Guards the comparison below, since two canvases that both stayed black would match as well.
    EXPECT_GT(own.list.count, 20);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Red(drawn, x, y), Red(blitted, x, y)) << x << "," << y;
    EXPECT_EQ(Red(drawn, 8, 8), 0);         // the ring's inside stays empty
    EXPECT_EQ(Red(drawn, 13, 8), 208);      // on the ring at full coverage
}

TEST(RadarRaster, DiscIsSymmetricAndSpansCopyOnlyTheDisc)
{
    ImageView disc;
    ASSERT_TRUE(disc.Create(false, 9, 9, false));
    std::vector<DiscSpan> spans;
    // Draws a disc of radius 4 into the 9 by 9 image and records, for each row, the byte range it
    // covers. Offsets and lengths are in bytes, so they come in multiples of 3, and the middle row
    // spans all 9 * 3 = 27.
    BuildDiscSpans(disc, 4, spans);
    ASSERT_EQ(spans.size(), 9u);
    for (int y = 0; y < 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(spans[static_cast<size_t>(y)].offset, spans[static_cast<size_t>(8 - y)].offset);
        EXPECT_EQ(spans[static_cast<size_t>(y)].offset % 3, 0);
        // Comparing each pixel with its mirror across the diagonal shows that rows and columns are
        // treated alike.
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Red(disc, x, y), Red(disc, y, x));
    }
    EXPECT_EQ(spans[4].offset, 0);
    EXPECT_EQ(spans[4].length, 27);
    EXPECT_EQ(Red(disc, 4, 4), 255);
    EXPECT_EQ(Red(disc, 0, 0), 0);

    ImageView canvas = Black(12, 12);
    std::fill(disc.Row(0), disc.Row(0) + 27, uint8_t{0});
    // The whole square is filled, corners included, so a copy that ignored the spans would also
    // bring 77 to the canvas corner.
    for (int y = 0; y < 9; ++y)
        std::fill(disc.Row(y), disc.Row(y) + 27, uint8_t{77});
    CopyDiscSpans(disc, canvas, 2, 1, spans, true);
    EXPECT_EQ(Red(canvas, 6, 5), 77);    // centre
    EXPECT_EQ(Red(canvas, 2, 1), 0);     // the corner lies outside the disc
    // And back: the canvas's pixels inside the disc into a cleared image.
    ImageView back = Black(9, 9);
    // The last argument sets the direction: true copies from the disc image to the canvas, false
    // from the canvas to the image. The position (2, 1) is the image's place on the canvas both
    // times, so image pixel (4, 4) pairs with canvas pixel (6, 5).
    CopyDiscSpans(back, canvas, 2, 1, spans, false);
    EXPECT_EQ(Red(back, 4, 4), 77);
    EXPECT_EQ(Red(back, 0, 0), 0);
}

// Adds nothing to the fixture but gives these tests their own suite name. The fixture has to
// provide the current host, which the sheet is loaded through.
class LampSheet : public KitTest {};

// The artwork and its seed table are made together; every lamp must be found where its seed says,
// alone, and within the list's capacity.
TEST_F(LampSheet, EveryLampIsCutFromItsOwnRegion)
{
    constexpr int R = 115, CX = 121 + 4, CY = 121 + 9;   // sheet top-left at (4, 9)
    // One block of points serves all lists, two lists to a lamp, each with its own stretch of
    // LAMP_MARK_MAX_PIXELS. The vector gets its full size here, because growing it later would
    // invalidate the pointers the lists hold.
    std::vector<PixelPoint> points(LAMP_MARK_COUNT * 2 * LAMP_MARK_MAX_PIXELS);
    std::vector<PixelList> lists(LAMP_MARK_COUNT * 2);
    for (size_t i = 0; i < lists.size(); ++i) {
        lists[i].points = &points[i * LAMP_MARK_MAX_PIXELS];
        PixelListInit(lists[i], LAMP_MARK_MAX_PIXELS, PixelList::MODE_BLEND, 0, 1);
    }
    SysLogCapture log;
    ASSERT_TRUE(BuildMarksFromImage(R, CY, lists.data(), CX, 2, 255));
    EXPECT_EQ(log.Count("not allocated"), 0u);
    std::set<std::pair<int, int>> taken;
    double lastAngle = -1;
    for (int mark = 0; mark < LAMP_MARK_COUNT; ++mark) {
        SCOPED_TRACE(mark);
        const PixelList& a = lists[static_cast<size_t>(mark * 2)];
        const PixelList& b = lists[static_cast<size_t>(mark * 2 + 1)];
        ASSERT_GT(a.count, 3);
        ASSERT_EQ(a.count, b.count);
        double sx = 0, sy = 0;
        bool seedFound = false;
        for (int k = 0; k < a.count; ++k) {
            // Only the first list of each pair goes into the set, which is shared by all lamps, so
            // a failed insert means a pixel was already taken.
            const PixelPoint& p = a.points[k];
            EXPECT_TRUE(taken.insert({p.x, p.y}).second) << "pixel of two lamps";
            // The seeds are in sheet coordinates and the points in canvas coordinates, so the
            // sheet's offset of (4, 9) is added.
            seedFound |= p.x == LAMP_SHEET_SEEDS[mark][0] + 4 && p.y == LAMP_SHEET_SEEDS[mark][1] + 9;
            sx += p.x;
            sy += p.y;
        }
        EXPECT_TRUE(seedFound);
        // Clockwise on screen from 6 o'clock: the angle from 3 o'clock grows from 90 to 360.
        double angle = std::atan2(sy / a.count - CY, sx / a.count - CX) * 180 / M_PI;
        if (angle < 45)
            angle += 360;
        EXPECT_GT(angle, lastAngle);
        lastAngle = angle;
    }
}

// The walk takes every lit pixel of a lamp: the lamp's whole 8-connected region of the sheet.
TEST_F(LampSheet, TheWalkTakesWholeLamps)
{
    ImageBuffer sheet;
    ASSERT_TRUE(UiHost::Current()->LoadImageFromResource(sheet, 220));
    // The bounds are tested first because PixelAt returns null outside the image, and the flood
    // fill below steps over the edges.
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < sheet.Width() && y < sheet.Height() && sheet.PixelAt(x, y)[1] != 0;
    };
    std::vector<PixelPoint> points(LAMP_MARK_COUNT * LAMP_MARK_MAX_PIXELS);
    std::vector<PixelList> lists(LAMP_MARK_COUNT);
    for (size_t i = 0; i < lists.size(); ++i) {
        lists[i].points = &points[i * LAMP_MARK_MAX_PIXELS];
        PixelListInit(lists[i], LAMP_MARK_MAX_PIXELS, PixelList::MODE_BLEND, 0, 1);
    }
    // Here the sheet lies at the origin and each lamp has a single list, so centre (121, 121) and
    // the seeds are used without a shift.
    ASSERT_TRUE(BuildMarksFromSheet(sheet, 115, 121, lists.data(), 121, 1, 255));
    for (int mark = 0; mark < LAMP_MARK_COUNT; ++mark) {
        SCOPED_TRACE(mark);
        // A flood fill from the seed, independent of the code under test. The pending pixels are
        // kept in a set, so they are taken in sorted order and not last in, first out, which
        // doesn't change the region found.
        std::set<std::pair<int, int>> region, stack{{LAMP_SHEET_SEEDS[mark][0], LAMP_SHEET_SEEDS[mark][1]}};
        while (!stack.empty()) {
            // Copied and not bound by reference, because the erase on the next line destroys the
            // element.
            const auto p = *stack.begin();
            stack.erase(stack.begin());
            // The lit test runs first, so dark pixels never enter the region. A pixel already in
            // it is skipped, which ends the loop even though each pixel puts itself and its
            // neighbours back on the stack.
            if (!lit(p.first, p.second) || !region.insert(p).second)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    stack.insert({p.first + dx, p.second + dy});
        }
        // Only the sizes are compared. A list that stopped at its capacity, or a walk that missed
        // a diagonal step, would come out smaller than the region.
        EXPECT_EQ(static_cast<size_t>(lists[static_cast<size_t>(mark)].count), region.size());
    }
}

TEST_F(LampSheet, AnotherImageIsRefused)
{
    ImageBuffer small;
    ASSERT_TRUE(small.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, 10, 10));
    // This list never gets any point storage, so the refusal has to come before anything is
    // plotted.
    PixelList list;
    EXPECT_FALSE(BuildMarksFromSheet(small, 115, 121, &list, 121, 1, 255));
}

}  // namespace

}  // namespace RadarRasterTestLocal
