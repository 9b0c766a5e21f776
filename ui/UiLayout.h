#pragma once
#include "ui/UiRect.h"

#include <cstdint>

// The 32-bit word that places a widget in its parent: per axis an origin code, a size code and an
// anchor, four bits each. A code a field does not know acts as code 0.
using UiLayout = uint32_t;

enum : UiLayout {
    LAYOUT_X_LEFT = 0x0, LAYOUT_X_RIGHT = 0x1, LAYOUT_X_CENTER = 0x2, LAYOUT_X_SCALED = 0x3,
    LAYOUT_Y_TOP = 0x00, LAYOUT_Y_BOTTOM = 0x10, LAYOUT_Y_CENTER = 0x20, LAYOUT_Y_SCALED = 0x30,
    LAYOUT_W_FIXED = 0x000, LAYOUT_W_SCALED = 0x100, LAYOUT_W_PREFERRED = 0x200,
    LAYOUT_W_TO_X = 0x300, LAYOUT_W_TO_RIGHT = 0x400, LAYOUT_W_TO_CENTER = 0x500,
    LAYOUT_H_FIXED = 0x0000, LAYOUT_H_SCALED = 0x1000, LAYOUT_H_PREFERRED = 0x2000,
    LAYOUT_H_TO_Y = 0x3000, LAYOUT_H_TO_BOTTOM = 0x4000, LAYOUT_H_TO_CENTER = 0x5000,
    LAYOUT_ANCHOR_X_START = 0x00000, LAYOUT_ANCHOR_X_END = 0x10000, LAYOUT_ANCHOR_X_CENTER = 0x20000,
    LAYOUT_ANCHOR_Y_START = 0x000000, LAYOUT_ANCHOR_Y_END = 0x100000, LAYOUT_ANCHOR_Y_CENTER = 0x200000,
};

// The placement inputs of one widget: its stored parameters and, for the preferred-size codes,
// what the widget answers for its preferred width and height.
struct UiLayoutParams {
    UiLayout layout = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t preferredWidth = 0, preferredHeight = 0;
};

// The widget's rectangle in parent coordinates for a parent of the given size.
UiRect ComputeLayoutRect(const UiLayoutParams& params, int32_t parentWidth, int32_t parentHeight);
