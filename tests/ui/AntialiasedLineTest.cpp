/*
 * Draws single white segments on a black canvas and compares the grey levels with hand-worked rows
 * or with rules that hold for every direction. Draw makes a fresh canvas, draws one Seg and
 * returns it; At and Rows turn it back into numbers. Many expectations rest on the two end
 * weights: by default the start pixel is drawn in full and the end row stays empty, so that
 * chained segments meet without a double blend.
 */
#include "ui/AntialiasedLine.h"

#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AntialiasedLineTestLocal {

namespace {

constexpr UiColor WHITE = 0xFFFFFF;

ImageView Black(int32_t w, int32_t h)
{
    ImageView canvas;
    canvas.Create(false, w, h, false);
    for (int32_t y = 0; y < h; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + w * 3, uint8_t{0});
    return canvas;
}

// One byte stands for the pixel, since white blended over black gives all three channels the same
// value.
int At(const ImageView& canvas, int32_t x, int32_t y)
{
    return canvas.Row(y)[x * 3];
}

// The canvas as rows of numbers, for readable failures.
std::vector<std::vector<int>> Rows(const ImageView& canvas)
{
    std::vector<std::vector<int>> rows(static_cast<size_t>(canvas.Height()));
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            rows[static_cast<size_t>(y)].push_back(At(canvas, x, y));
    return rows;
}

// Side 0 fills towards smaller x, side 1 towards larger x. The fill stops short of the baseline
// column: from x 5 with baseline 2 on side 0 it covers columns 3 to 5.
struct Seg {
    int ax, ay, bx, by, side, baseline;
};

ImageView Draw(const Seg& s, int w, int h, int opacity = 255, float start = 1.0f, float end = 0.0f,
               bool solid = false)
{
    ImageView canvas = Black(w, h);
    DrawAntialiasedLine(0, 0, canvas, s.ax, s.ay, s.bx, s.by, WHITE, opacity, s.side, s.baseline, start, end, 1,
                        solid);
    return canvas;
}

// Hand-worked: the Wu pair's weights come from the accumulator's top byte (64, 128, 192 over four
// rows); the fill covers the pair's fill-side pixel and runs to the baseline; the end row is left
// to the next segment.
TEST(AntialiasedLine, HandWorkedSegments)
{
    using R = std::vector<std::vector<int>>;
    // From (5, 0) to (6, 4) the line moves one column in four rows, a quarter of 256 per row.
    // Filled on the left, column 5 is full and column 6 gets 64, 128, 192; filled on the right,
    // column 6 is full and column 5 gets the remainder, 191, 127, 63.
    const struct { const char* name; Seg seg; R rows; } cases[] = {
        {"steep, fill left", {5, 0, 6, 4, 0, 2}, {
             {0, 0, 0, 255, 255, 255, 0, 0, 0, 0},
             {0, 0, 0, 255, 255, 255, 64, 0, 0, 0},
             {0, 0, 0, 255, 255, 255, 128, 0, 0, 0},
             {0, 0, 0, 255, 255, 255, 192, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"steep, fill right", {5, 0, 6, 4, 1, 9}, {
             {0, 0, 0, 0, 0, 255, 255, 255, 255, 0},
             {0, 0, 0, 0, 0, 191, 255, 255, 255, 0},
             {0, 0, 0, 0, 0, 127, 255, 255, 255, 0},
             {0, 0, 0, 0, 0, 63, 255, 255, 255, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"flat, fill left", {4, 0, 8, 1, 0, 1}, {
             {0, 0, 255, 255, 255, 191, 127, 63, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"vertical", {4, 0, 4, 2, 1, 7}, {
             {0, 0, 0, 0, 255, 255, 255, 0, 0, 0},
             {0, 0, 0, 0, 255, 255, 255, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"horizontal", {5, 1, 7, 1, 0, 3}, {
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 255, 255, 255, 0, 0, 0}}},
        {"diagonal", {3, 0, 5, 2, 0, 0}, {
             {0, 255, 255, 255, 0, 0, 0, 0, 0, 0},
             {0, 255, 255, 255, 255, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageView canvas = Draw(c.seg, 10, static_cast<int>(c.rows.size()));
        const R got = Rows(canvas);
        // One level of difference is accepted, so the table fixes the shape and the weights but
        // not the last bit of rounding.
        for (size_t y = 0; y < got.size(); ++y)
            for (size_t x = 0; x < got[y].size(); ++x)
                EXPECT_NEAR(got[y][x], c.rows[y][x], 1) << "at " << x << "," << y;
    }
}

TEST(AntialiasedLine, DrawsNothingOnTheWrongSideOrWithAnUnknownSide)
{
    // Baseline 0 would suit a left fill and baseline 9 a right fill, so side 2 taken for left or
    // side -1 taken for right would leave pixels. In the last case the start lies exactly on the
    // baseline, which also draws nothing.
    const struct { const char* name; Seg seg; } cases[] = {
        {"fill side 2", {5, 0, 6, 4, 2, 0}},
        {"fill side -1", {5, 0, 6, 4, -1, 9}},
        {"left fill, segment left of the baseline", {2, 0, 4, 5, 0, 6}},
        {"right fill, segment right of the baseline", {5, 0, 8, 3, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageView canvas = Draw(c.seg, 10, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(At(canvas, x, y), 0) << x << "," << y;
    }
}

// Whatever the direction and side: every pixel is blended at most once (at opacity 128 a second
// blend would show above 128), the baseline column and the far side of it stay empty, and every
// row but the lower end's is filled up to the baseline.
TEST(AntialiasedLine, EveryPixelOnceAndRowsFilledToTheBaseline)
{
    const Seg segments[] = {
        {10, 0, 13, 9, 0, 3}, {13, 0, 10, 9, 0, 3}, {10, 0, 13, 9, 1, 18}, {13, 0, 10, 9, 1, 18},
        {6, 2, 15, 5, 0, 2}, {15, 2, 6, 5, 0, 2}, {6, 2, 15, 5, 1, 18}, {15, 2, 6, 5, 1, 18},
        {8, 1, 8, 7, 0, 4}, {8, 7, 12, 3, 1, 16}, {9, 0, 14, 5, 0, 5}, {14, 0, 9, 5, 1, 17},
        {7, 0, 16, 1, 0, 3}, {7, 4, 16, 4, 1, 18},
    };
    for (const Seg& s : segments) {
        SCOPED_TRACE(std::to_string(s.ax) + "," + std::to_string(s.ay) + " -> " + std::to_string(s.bx) + "," +
                     std::to_string(s.by) + " side " + std::to_string(s.side));
        // Both end weights are 1, so neither end is left out. One blend of white at opacity 128
        // gives 128; a second would land near 192.
        const ImageView canvas = Draw(s, 20, 10, 128, 1.0f, 1.0f);
        const int top = std::min(s.ay, s.by), bottom = std::max(s.ay, s.by);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                EXPECT_LE(At(canvas, x, y), 128) << x << "," << y;
                const bool outside = (s.side == 0 ? x <= s.baseline : x >= s.baseline) || y < top || y > bottom;
                if (outside) {
                    EXPECT_EQ(At(canvas, x, y), 0) << x << "," << y;
                }
            }
        // The column beside the baseline is the last one the fill reaches, so a full 128 there
        // shows that the row has no early stop. A horizontal segment has top equal to bottom and
        // skips this loop.
        for (int y = top; y < bottom; ++y)
            EXPECT_EQ(At(canvas, s.side == 0 ? s.baseline + 1 : s.baseline - 1, y), 128) << "row " << y;
    }
}

TEST(AntialiasedLine, ChainedSegmentsBlendTheSharedRowOnce)
{
    // The first segment ends where the second starts, at (8, 4). Its end weight 0 must keep it out
    // of row 4 altogether, fill included; otherwise that row would be blended by both.
    const Seg first{6, 0, 8, 4, 0, 1}, second{8, 4, 5, 8, 0, 1};
    ImageView chain = Black(12, 10);
    for (const Seg& s : {first, second})
        DrawAntialiasedLine(0, 0, chain, s.ax, s.ay, s.bx, s.by, WHITE, 128, s.side, s.baseline, 1.0f, 0.0f, 1, false);
    const ImageView alone = Draw(second, 12, 10, 128);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(At(chain, x, 4), At(alone, x, 4)) << x;
    EXPECT_EQ(At(chain, 8, 4), 128);
    const ImageView firstAlone = Draw(first, 12, 10, 128);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(At(firstAlone, x, 4), 0) << x;
}

TEST(AntialiasedLine, ReversedSegmentKeepsItsPixelsAndMovesTheWeights)
{
    const Seg down{5, 1, 8, 9, 0, 2}, up{8, 9, 5, 1, 0, 2};
    // With equal weights the direction must not change a single pixel, so swapping the ends is
    // exact and not merely close.
    EXPECT_EQ(Rows(Draw(down, 12, 11, 255, 1, 1)), Rows(Draw(up, 12, 11, 255, 1, 1)));
    // With the graphs' weights the start pixel is drawn where P0 lies, whichever end that is.
    const ImageView a = Draw(down, 12, 11, 255, 1, 0);
    const ImageView b = Draw(up, 12, 11, 255, 1, 0);
    EXPECT_EQ(At(a, 5, 1), 255);
    EXPECT_EQ(At(b, 8, 9), 255);
    EXPECT_EQ(At(a, 8, 9), 0);
}

TEST(AntialiasedLine, WeightScalesTheOpacity)
{
    const struct { const char* name; float start; int expected; } cases[] = {
        {"weight 1 at 240", 1.0f, 240},
        {"weight 0.5 at 240", 0.5f, 120},
        {"weight 0 draws nothing", 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageView canvas = Draw({5, 0, 6, 4, 0, 2}, 10, 5, 240, c.start, 0.0f);
        // The weight acts on the start pixel alone: 240 * 0.5 = 120 at (5, 0), while its fill
        // neighbour at (4, 0) keeps the full 240 even with weight 0.
        EXPECT_EQ(At(canvas, 5, 0), c.expected);
        EXPECT_EQ(At(canvas, 4, 0), 240);
    }
}

TEST(AntialiasedLine, SolidDrawsBothPixelsOfAPair)
{
    // Without `solid`, column 6 would hold 64, 128 and 192 in rows 1 to 3. Row 0 has only the
    // start pixel and row 4 is the end row, so neither is checked.
    const ImageView canvas = Draw({5, 0, 6, 4, 0, 2}, 10, 5, 255, 1, 0, true);
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(At(canvas, 6, y), 255) << y;
}

TEST(AntialiasedLine, OriginAndClipping)
{
    // The line itself lies to the right of the canvas and the baseline just left of it, so what
    // shows is only the clipped fill between them.
    ImageView canvas = Black(4, 3);
    DrawAntialiasedLine(4, 0, canvas, 9, 0, 10, 2, WHITE, 255, 0, 3, 1.0f, 0.0f, 1, false);   // ball x 4..7 shown
    EXPECT_EQ(At(canvas, 0, 0), 255);   // ball (4, 0): filled
    EXPECT_EQ(At(canvas, 3, 1), 255);
}

}  // namespace

}  // namespace AntialiasedLineTestLocal
