/*
 * Tests how a Surface tracks its dirty area and copies its pixels, then how UiFillBackground fills
 * a canvas with a checkerboard, one colour or a tile. The random dirty-list test keeps a byte map
 * of the expected area beside the surface: Paint applies each change to the map, and Coverage
 * turns the surface's list into a second map to compare, checking order and overlap on the way.
 * Create leaves the whole area dirty, so tests that need an empty list start with MakeEmpty. The
 * copy and checkerboard tests loop over the swap and alpha flags, because those decide where each
 * colour byte lies.
 */
#include "ui/Surface.h"

#include "ui/ImageView.h"
#include "ui/UiBackground.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SurfaceTestLocal {

namespace {

// Checks the list's invariants and answers the covered pixels of a w x h area.
std::vector<uint8_t> Coverage(const Surface& surface, int w, int h)
{
    std::vector<uint8_t> bits(static_cast<size_t>(w) * h, 0);
    const auto& list = surface.DirtyList();
    for (size_t i = 0; i < list.size(); ++i) {
        const UiRect& r = list[i];
        EXPECT_FALSE(r.IsEmpty()) << "entry " << i;
        if (i > 0) {
            const UiRect& p = list[i - 1];
            // Equal corners pass this check; two non-empty rectangles with the same corner share a
            // pixel, so the overlap check below reports them.
            EXPECT_TRUE(p.top < r.top || (p.top == r.top && p.left <= r.left)) << "order at " << i;
        }
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // The byte is tested before it is set, so a pixel covered by two entries finds the
                // 1 of the first. Entries must lie inside w x h, as the index is not
                // range-checked.
                EXPECT_EQ(bits[y * w + x], 0) << "pixel " << x << "," << y << " listed twice";
                bits[y * w + x] = 1;
            }
    }
    return bits;
}

// Right and bottom are exclusive, as in Coverage, so an empty rectangle changes nothing.
void Paint(std::vector<uint8_t>& bits, int w, const UiRect& r, uint8_t value)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            bits[y * w + x] = value;
}

// Create marks the whole area dirty, and removing with a null rectangle then clears the list
// completely.
void MakeEmpty(Surface& s, int w, int h)
{
    EXPECT_TRUE(s.Create(w, h, false, false));
    s.RemoveDirtyRect(nullptr);
}

}  // namespace

TEST(Surface, CreateMarksEverythingDirty)
{
    Surface s;
    ASSERT_TRUE(s.Create(20, 10, false, true));
    ASSERT_EQ(s.DirtyList().size(), 1u);
    EXPECT_EQ(s.DirtyList()[0], UiRect(0, 0, 20, 10));
    EXPECT_TRUE(s.IsSwapped());
    // A Create that fails on a zero width must also drop the list left by the successful one
    // before it.
    EXPECT_FALSE(s.Create(0, 10, false, true));
    EXPECT_TRUE(s.DirtyList().empty());
}

TEST(Surface, RandomAddsAndCutsKeepTheAreaExact)
{
    constexpr int W = 64, H = 48;
    // The fixed seed repeats the same sequence in each run, so a reported round and step can be
    // reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Surface s;
        MakeEmpty(s, W, H);
        std::vector<uint8_t> want(W * H, 0);
        for (int step = 0; step < 60; ++step) {
            const int l = static_cast<int>(rng() % W), t = static_cast<int>(rng() % H);
            // The right edge falls in l + 1 to W and the bottom in t + 1 to H, so no rectangle is
            // empty or leaves the area. With l = 63 the remainder is 0 and r becomes 64.
            const int r = l + 1 + static_cast<int>(rng() % (W - l)), b = t + 1 + static_cast<int>(rng() % (H - t));
            const UiRect rect(l, t, r, b);
            if (rng() % 3 == 0) {
                s.RemoveDirtyRect(&rect);
                Paint(want, W, rect, 0);
            } else {
                s.AddDirtyRect(&rect);
                Paint(want, W, rect, 1);
            }
            ASSERT_EQ(Coverage(s, W, H), want) << "step " << step;
            // The expectations inside Coverage do not stop the test by themselves; this ends it at
            // the first bad step instead of repeating the failure.
            if (HasFailure())
                return;
        }
    }
}

TEST(Surface, MergeAndCutShapes)
{
    Surface s;
    MakeEmpty(s, 100, 100);
    const UiRect a(10, 10, 20, 20), b(30, 10, 40, 20), big(0, 0, 50, 30);
    s.AddDirtyRect(&a);
    s.AddDirtyRect(&b);
    s.AddDirtyRect(&big);
    ASSERT_EQ(s.DirtyList(), std::vector<UiRect>{ big }) << "a covering rectangle replaces both";

    // Overlapping one rectangle adds only the remainder.
    const UiRect over(40, 20, 70, 40);
    s.AddDirtyRect(&over);
    // The new rectangle shares 40..50 x 20..30 with big. What remains is 50..70 x 20..40 on the
    // right and 40..50 x 30..40 below, listed by top: 0, 20, 30.
    EXPECT_EQ(s.DirtyList(), (std::vector<UiRect>{ big, { 50, 20, 70, 40 }, { 40, 30, 50, 40 } }));

    // A cut out of the middle leaves four rectangles around it, sorted by top then left.
    Surface t;
    MakeEmpty(t, 100, 100);
    const UiRect whole(0, 0, 30, 30), hole(10, 10, 20, 20);
    t.AddDirtyRect(&whole);
    t.RemoveDirtyRect(&hole);
    // The top strip takes the full width and the side pieces reach the bottom edge, so the last
    // piece is only as wide as the hole. The areas 300 + 200 + 200 + 100 give 900 - 100.
    EXPECT_EQ(t.DirtyList(), (std::vector<UiRect>{ { 0, 0, 30, 10 }, { 0, 10, 10, 30 }, { 20, 10, 30, 30 },
                                                    { 10, 20, 20, 30 } }));

    UiRect out;
    const UiRect far(50, 50, 60, 60);
    EXPECT_FALSE(t.TakeDirty(far, out)) << "a clip that meets nothing";
    const UiRect clip(5, 5, 15, 15);
    ASSERT_TRUE(t.TakeDirty(clip, out));
    // The clip also meets the left piece in 5..10 x 10..15, but one call answers only the first
    // entry it meets, cut to the clip.
    EXPECT_EQ(out, UiRect(5, 5, 15, 10));
    EXPECT_EQ(t.DirtyList().size(), 4u) << "taking does not remove";
    t.AddDirtyRect(nullptr);
    t.RemoveDirtyRect(nullptr);
    EXPECT_TRUE(t.DirtyList().empty());
}

TEST(Surface, CopyToKeepsOrReversesTheColourBytes)
{
    for (bool surfaceSwap : { false, true }) {
        for (bool canvasSwap : { false, true }) {
            for (bool alpha : { false, true }) {
                SCOPED_TRACE(testing::Message() << surfaceSwap << canvasSwap << alpha);
                Surface s;
                ASSERT_TRUE(s.Create(3, 2, alpha, surfaceSwap));
                ImageView all = s.View(UiRect(0, 0, 3, 2));
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 3; ++x) {
                        uint8_t* p = all.PixelAt(x, y);
                        if (alpha)
                            *p++ = 255;
                        // The outer bytes never share a value (0 to 21 against 200 to 202), so a
                        // reversed order shows. With alpha, p has already stepped past the leading
                        // alpha byte.
                        p[0] = static_cast<uint8_t>(10 * x + y), p[1] = 100, p[2] = static_cast<uint8_t>(200 + x);
                    }
                ImageView canvas;
                ASSERT_TRUE(canvas.Create(false, 2, 1, canvasSwap));
                // Copying starts at surface pixel (1, 1), so canvas pixel 0 must hold 11, 100,
                // 201. The canvas has no alpha, so a surface's alpha byte must be left out.
                ASSERT_TRUE(s.CopyTo(1, 1, canvas));
                const bool reverse = surfaceSwap != canvasSwap;
                for (int x = 0; x < 2; ++x) {
                    const uint8_t* p = canvas.PixelAt(x, 0);
                    const int first = 10 * (x + 1) + 1, third = 200 + x + 1;
                    EXPECT_EQ(p[0], reverse ? third : first);
                    EXPECT_EQ(p[1], 100);
                    EXPECT_EQ(p[2], reverse ? first : third);
                }
                // Draw keeps the meaning of the stored order: the logical colour arrives unchanged.
                ImageView target;
                ASSERT_TRUE(target.Create(false, 1, 1, canvasSwap));
                // Surface pixel (2, 0) holds 20 and 202. Its alpha and the opacity are both 255,
                // so no blending alters the bytes.
                s.Draw(2, 0, target, 255);
                const uint8_t* p = target.PixelAt(0, 0);
                const int first = 20, third = 202;
                const bool flip = surfaceSwap != canvasSwap;
                EXPECT_EQ(p[0], flip ? third : first);
                EXPECT_EQ(p[2], flip ? first : third);
            }
        }
    }
}

TEST(UiBackground, CheckerboardCellsFollowBallCoordinates)
{
    const UiColor c1 = 0xFFFFFF, c2 = 0x8080FF;
    for (bool alpha : { false, true }) {
        for (bool swap : { false, true }) {
            SCOPED_TRACE(testing::Message() << alpha << swap);
            ImageView canvas;
            ASSERT_TRUE(canvas.Create(alpha, 40, 20, swap));
            UiFillBackground(8, 0, canvas, 16, c1, c2, nullptr, false);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x) {
                    // The offset 8 moves the pattern half a cell: x = 0 gives 8 / 16 = 0, x = 8
                    // gives 1 and x = 24 gives 2. From y = 16 on the colours change places.
                    const bool first = (((x + 8) / 16 + y / 16) & 1) == 0;
                    const UiColor c = first ? c1 : c2;
                    const uint8_t* p = canvas.PixelAt(x, y);
                    if (alpha) {
                        ASSERT_EQ(*p++, 255);
                    }
                    const unsigned red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
                    ASSERT_EQ(p[0], swap ? blue : red) << x << "," << y;
                    ASSERT_EQ(p[1], green);
                    ASSERT_EQ(p[2], swap ? red : blue);
                }
            // Half a cell of colour 1, then a full cell of colour 2.
            EXPECT_EQ(canvas.PixelAt(7, 0)[alpha ? 2 : 1], 0xFF);
            // Green is the middle colour byte in either order, so the index depends on alpha
            // alone.
            EXPECT_EQ(canvas.PixelAt(8, 0)[alpha ? 2 : 1], 0x80);
            EXPECT_EQ(canvas.PixelAt(23, 0)[alpha ? 2 : 1], 0x80);
            EXPECT_EQ(canvas.PixelAt(24, 0)[alpha ? 2 : 1], 0xFF);
        }
    }
}

TEST(UiBackground, CellSizeZeroDrawsNothingAndOneFillsOrTiles)
{
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, 4, 3, false));
    // 36 bytes are 4 x 3 pixels of three bytes; the value 7 shows whether a later call wrote
    // anything.
    std::memset(canvas.Pixels(), 7, 36);
    UiFillBackground(0, 0, canvas, 0, 0xFFFFFF, 0, nullptr, false);
    EXPECT_EQ(canvas.PixelAt(3, 2)[0], 7);
    UiFillBackground(0, 0, canvas, 1, 0x030201, 0, nullptr, false);
    EXPECT_EQ(canvas.PixelAt(3, 2)[0], 1);
    EXPECT_EQ(canvas.PixelAt(3, 2)[2], 3);

    ImageBuffer tile;
    ASSERT_TRUE(tile.Create(0, false, 2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            tile.PixelAt(x, y)[0] = static_cast<uint8_t>(10 * x + y);
    // Offset (3, 1) wraps within the 2 x 2 tile, so canvas pixel (0, 0) shows tile pixel (1, 1),
    // value 11. Only the first byte of each tile pixel was set, so only that byte is compared.
    UiFillBackground(3, 1, canvas, 1, 0, 0, &tile, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.PixelAt(x, y)[0], 10 * ((x + 3) % 2) + (y + 1) % 2) << x << "," << y;
}

}  // namespace SurfaceTestLocal
