#pragma once
#include "ui/UiColor.h"

#include <cstdint>

class ImageView;

// One segment of a filled curve: a Wu line with a 16-bit accumulator from (ax, ay) to (bx, by) and
// the area between it and the baseline column on the fill side (0: towards smaller x, 1: towards
// larger x; any other value draws nothing). The segment draws its rows from the upper end down to,
// not including, the lower end's row, so that a chain of segments blends every row once. The
// weights of the caller's start and end pixels are its own (a chain passes 1 and 0); `solid` draws
// every line pixel at weight 1. A pixel of weight w is blended at trunc(w x opacity); pixels on or
// beyond the baseline are never drawn. Integer walk, nothing allocated.
void DrawAntialiasedLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                         UiColor color, int32_t opacity, int32_t fillSide, int32_t baseline, float startWeight,
                         float endWeight, int32_t reserved, bool solid);
