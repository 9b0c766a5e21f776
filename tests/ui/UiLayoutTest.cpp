/*
 * Checks how a layout word, its numbers and the size of the parent turn into a rectangle, and how
 * rectangles are intersected and joined. Each layout case fills a parameter block, passes it to
 * ComputeLayoutRect with the parent's width and height, and compares the whole result, so a change
 * to one axis that disturbs the other is noticed too. The cases share no state and can run in any
 * order.
 */
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace UiLayoutTestLocal {

TEST(UiLayout, PlacesByOriginSizeAndAnchor)
{
    // Each row gives the layout word, position and size, preferred size, parent size and the
    // expected left, top, right and bottom. Scaled values are ten-thousandths of the parent: 2500
    // of 640 is 160, and a width of 5000 adds 320, which ends at 480. A centre anchor takes off
    // half the size rounded down, so a width of 51 around 100 starts at 75. With an edge, that
    // anchor doubles the distance: 100 to 110 becomes 90 to 110.
    const struct {
        const char* name;
        UiLayout word;
        int32_t x, y, w, h, prefW, prefH, pw, ph;
        UiRect expect;
    } cases[] = {
        {"word 0: absolute, fixed", 0, 10, 20, 30, 40, 0, 0, 200, 100, {10, 20, 40, 60}},
        {"x from the right", LAYOUT_X_RIGHT, 50, 0, 20, 10, 0, 0, 200, 100, {150, 0, 170, 10}},
        {"x from the centre", LAYOUT_X_CENTER, -10, 0, 20, 10, 0, 0, 200, 100, {90, 0, 110, 10}},
        {"scaled x and width", LAYOUT_X_SCALED | LAYOUT_W_SCALED, 2500, 0, 5000, 10, 0, 0, 640, 100, {160, 0, 480, 10}},
        {"scaled truncates toward zero", LAYOUT_X_SCALED, -3333, 0, 5, 5, 0, 0, 100, 100, {-33, 0, -28, 5}},
        {"centre anchor", LAYOUT_X_CENTER | LAYOUT_ANCHOR_X_CENTER, 0, 0, 51, 10, 0, 0, 200, 100, {75, 0, 126, 10}},
        {"end anchor", LAYOUT_ANCHOR_X_END, 100, 0, 30, 10, 0, 0, 200, 100, {70, 0, 100, 10}},
        {"preferred width", LAYOUT_W_PREFERRED, 5, 0, 999, 10, 42, 0, 200, 100, {5, 0, 47, 10}},
        {"edge: second edge before the first", LAYOUT_W_TO_X, 50, 0, 20, 10, 0, 0, 200, 100, {20, 0, 50, 10}},
        {"edge: second edge after the first", LAYOUT_W_TO_X, 20, 0, 50, 10, 0, 0, 200, 100, {20, 0, 50, 10}},
        {"edge to the right, from the right", LAYOUT_X_RIGHT | LAYOUT_W_TO_RIGHT, 100, 0, 10, 10, 0, 0, 640, 100, {540, 0, 630, 10}},
        {"edge to the centre", LAYOUT_W_TO_CENTER, 10, 0, 20, 10, 0, 0, 200, 100, {10, 0, 120, 10}},
        {"edge, centre anchor doubles", LAYOUT_W_TO_X | LAYOUT_ANCHOR_X_CENTER, 100, 0, 110, 10, 0, 0, 200, 100, {90, 0, 110, 10}},
        {"edge, end anchor lies before both", LAYOUT_W_TO_X | LAYOUT_ANCHOR_X_END, 100, 0, 130, 10, 0, 0, 200, 100, {70, 0, 100, 10}},
        {"unknown codes act as 0", 0x00990F09u, 10, 20, 30, 40, 0, 0, 200, 100, {10, 20, 40, 60}},
        {"y from the bottom", LAYOUT_Y_BOTTOM, 0, 30, 10, 20, 0, 0, 200, 100, {0, 70, 10, 90}},
        {"y from the centre, centre anchor", LAYOUT_Y_CENTER | LAYOUT_ANCHOR_Y_CENTER, 0, 0, 10, 21, 0, 0, 200, 100, {0, 40, 10, 61}},
        {"scaled y and height", LAYOUT_Y_SCALED | LAYOUT_H_SCALED, 0, 1000, 10, 5000, 0, 0, 200, 480, {0, 48, 10, 288}},
        {"preferred height", LAYOUT_H_PREFERRED, 0, 3, 10, 999, 0, 17, 200, 100, {0, 3, 10, 20}},
        {"edge to y", LAYOUT_H_TO_Y, 0, 60, 10, 20, 0, 0, 200, 100, {0, 20, 10, 60}},
        {"edge to the bottom", LAYOUT_H_TO_BOTTOM, 0, 10, 10, 10, 0, 0, 200, 100, {0, 10, 10, 90}},
        {"edge to the vertical centre", LAYOUT_H_TO_CENTER, 0, 10, 10, 0, 0, 0, 200, 100, {0, 10, 10, 50}},
        {"bottom anchor", LAYOUT_Y_BOTTOM | LAYOUT_ANCHOR_Y_END, 0, 0, 10, 25, 0, 0, 200, 100, {0, 75, 10, 100}},
        {"edge, bottom anchor", LAYOUT_H_TO_Y | LAYOUT_ANCHOR_Y_END, 0, 50, 10, 60, 0, 0, 200, 100, {0, 40, 10, 50}},
        {"edge, vertical centre anchor", LAYOUT_H_TO_Y | LAYOUT_ANCHOR_Y_CENTER, 0, 50, 10, 60, 0, 0, 200, 100, {0, 40, 10, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are matched by position, so their order must follow the members of
        // UiLayoutParams.
        UiLayoutParams p{c.word, c.x, c.y, c.w, c.h, c.prefW, c.prefH};
        EXPECT_EQ(ComputeLayoutRect(p, c.pw, c.ph), c.expect);
    }
}

// The product 10000 times 1000000 is ten thousand million, far beyond the 32-bit limit of
// 2147483647, so it has to be formed in a wider type before the division brings it back to
// 1000000.
TEST(UiLayout, ScaledProductDoesNotOverflow)
{
    UiLayoutParams p{LAYOUT_X_SCALED | LAYOUT_W_SCALED, 10000, 0, 10000, 1, 0, 0};
    const UiRect r = ComputeLayoutRect(p, 1000000, 10);
    EXPECT_EQ(r.left, 1000000);
    EXPECT_EQ(r.Width(), 1000000);
}

// Right and bottom edges lie outside the rectangle, so two that merely touch at x = 10 have an
// empty intersection and the result is false. A union of two rectangles without width is false as
// well.
TEST(UiRect, IntersectAndUnion)
{
    UiRect r;
    EXPECT_TRUE(r.Intersect(UiRect(0, 0, 10, 10), UiRect(5, 5, 20, 20)));
    EXPECT_EQ(r, UiRect(5, 5, 10, 10));
    EXPECT_FALSE(r.Intersect(UiRect(0, 0, 10, 10), UiRect(10, 0, 20, 10)));
    EXPECT_EQ(r, UiRect(10, 0, 10, 10));   // stored even when empty
    EXPECT_TRUE(r.Union(UiRect(0, 0, 10, 10), UiRect(20, 5, 30, 15)));
    EXPECT_EQ(r, UiRect(0, 0, 30, 15));
    EXPECT_FALSE(r.Union(UiRect(0, 0, 0, 10), UiRect(0, 5, 0, 15)));
}

}  // namespace UiLayoutTestLocal
