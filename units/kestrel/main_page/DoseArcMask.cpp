/*
 * Cuts a picture of a 270-degree arc down to a given angle by lowering the first byte of its
 * pixels. Angles start straight down and grow clockwise through left and top to the right.
 * MaskDoseArc clears whole areas outright and leaves the quadrant where the angle ends to
 * MaskHalfPlane, which describes the dividing line; MaskEdgeLine then walks that line, blending
 * the pixel it crosses in each row or column and clearing those past it. Cleared values cannot be
 * brought back, so a larger angle needs an unmasked copy of the picture.
 */
#include "units/kestrel/main_page/DoseArcMask.h"

#include "ui/ImageBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int32_t FRACTION_BITS = 16;

// Rounded, halves away from zero.
int32_t Near(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

double Tan(double degrees)
{
    return std::tan(degrees * PI / 180.0);
}

}  // namespace

// The major axis is the one along which the line is longer: y for a steep line, x for a flat one.
// The step is therefore at most 1.0 (65536). The struct does not record which axis was chosen.
struct DoseArcMask::Line {
    int32_t left, top, right, bottom;   // the rectangle masked
    int32_t cx, cy, ex, ey;
    int64_t step;                       // minor offset per major step, 16.16
    int32_t minorDirection;             // +1 or -1
    bool clearIncreasing;               // the cleared side lies towards larger minor coordinates
};

// Scales rather than overwrites, so soft edges already in the picture survive: coverage 191 turns
// 200 into 200 * 64 / 255 = 50. Pixels outside the picture are ignored.
void DoseArcMask::ScaleMaskPixel(ImageBuffer& image, int32_t x, int32_t y, int32_t coverage)
{
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height() || coverage <= 0)
        return;
    uint8_t* p = image.PixelAt(x, y);
    if (!p || p[0] == 0)
        return;
    p[0] = static_cast<uint8_t>(p[0] * (255 - std::min(coverage, 255)) / 255);
}

// Right and bottom are exclusive. The run is clipped to the picture, and an empty one writes
// nothing.
void DoseArcMask::ClearMaskRun(ImageBuffer& image, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.Width());
    bottom = std::min(bottom, image.Height());
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            image.PixelAt(x, y)[0] = 0;
}

// Clears what lies past the crossed pixel but not that pixel, which MaskEdgeRowCore blends: the
// run starts at crossed + 1 on one side or ends before crossed on the other. The rectangle's
// limits turn a line that passes outside it into a whole row or none.
void DoseArcMask::MaskEdgeRowRest(ImageBuffer& image, const Line& line, int32_t major, int32_t crossed, bool steep)
{
    const int32_t lo = steep ? line.left : line.top;
    const int32_t hi = steep ? line.right : line.bottom;
    const int32_t from = line.clearIncreasing ? std::max(crossed + 1, lo) : lo;
    const int32_t to = line.clearIncreasing ? hi : std::min(crossed, hi);
    if (from >= to)
        return;
    if (steep)
        ClearMaskRun(image, from, major, to, major + 1);
    else
        ClearMaskRun(image, major, from, major + 1, to);
}

void DoseArcMask::MaskEdgeRowCore(ImageBuffer& image, const Line& line, int32_t major, int64_t position, bool steep)
{
    const int32_t crossed = static_cast<int32_t>(position >> FRACTION_BITS);
    const int32_t upper = static_cast<int32_t>((position >> 8) & 0xFF);
    // The part of the crossed pixel past the line, on the cleared side.
    const int32_t coverage = line.clearIncreasing ? 255 - upper : upper;
    const int32_t lo = steep ? line.left : line.top;
    const int32_t hi = steep ? line.right : line.bottom;
    // The line may cross outside the rectangle; then there is no pixel to blend, but the rest of
    // the row may still need clearing.
    if (crossed >= lo && crossed < hi) {
        if (steep)
            ScaleMaskPixel(image, crossed, major, coverage);
        else
            ScaleMaskPixel(image, major, crossed, coverage);
    }
    MaskEdgeRowRest(image, line, major, crossed, steep);
}

void DoseArcMask::MaskEdgeRowStep(ImageBuffer& image, const Line& line, int32_t major, bool steep)
{
    const int32_t origin = steep ? line.cy : line.cx;
    const int32_t minor = steep ? line.cx : line.cy;
    const int64_t i = std::abs(major - origin);
    // Worked out from the centre for each row rather than added up, so rows do not depend on one
    // another.
    const int64_t position = (static_cast<int64_t>(minor) << FRACTION_BITS) + line.minorDirection * i * line.step;
    // A line left of or above the picture counts as crossing at 0. That clears the whole row when
    // the cleared side is the increasing one (coverage 255 plus the rest) and nothing otherwise.
    MaskEdgeRowCore(image, line, major, std::max<int64_t>(position, 0), steep);
}

void DoseArcMask::MaskEdgeRowSteep(ImageBuffer& image, const Line& line, int32_t y)
{
    MaskEdgeRowStep(image, line, y, true);
}

void DoseArcMask::MaskEdgeRowFlat(ImageBuffer& image, const Line& line, int32_t x)
{
    MaskEdgeRowStep(image, line, x, false);
}

void DoseArcMask::MaskEdgeLine(ImageBuffer& image, const Line& line)
{
    // Only the rows (columns) between the centre and the line's end: the line says nothing beyond.
    const int32_t dx = line.ex - line.cx, dy = line.ey - line.cy;
    // Must be the same test as in MaskHalfPlane, with ties counted as steep, because step and
    // direction were computed for that axis.
    if (std::abs(dy) >= std::abs(dx)) {
        // A line going up includes row ey + 1 and leaves out the centre row, so an end at -1 is
        // what makes the walk reach row 0.
        const int32_t from = std::max(line.top, dy > 0 ? line.cy : line.ey + 1);
        const int32_t to = std::min(line.bottom, dy > 0 ? line.ey : line.cy);
        for (int32_t y = from; y < to; ++y)
            MaskEdgeRowSteep(image, line, y);
    } else {
        const int32_t from = std::max(line.left, dx > 0 ? line.cx : line.ex);
        const int32_t to = std::min(line.right, dx > 0 ? line.ex : line.cx);
        for (int32_t x = from; x < to; ++x)
            MaskEdgeRowFlat(image, line, x);
    }
}

void DoseArcMask::MaskHalfPlane(ImageBuffer& image, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                int32_t cx, int32_t cy, int32_t ex, int32_t ey)
{
    const int32_t dx = ex - cx, dy = ey - cy;
    // A line without length has no direction, and majorLength would be 0 in the division below.
    if (dx == 0 && dy == 0)
        return;
    Line line{left, top, right, bottom, cx, cy, ex, ey, 0, 1, true};
    const bool steep = std::abs(dy) >= std::abs(dx);
    const int32_t majorLength = std::abs(steep ? dy : dx);
    const int32_t minorLength = std::abs(steep ? dx : dy);
    // In a 100 by 100 picture at 30 degrees the line runs from (50, 50) to (21, 100): the step is
    // 29/50, about 0.58, towards smaller x, and the left side is cleared.
    line.step = (static_cast<int64_t>(minorLength) << FRACTION_BITS) / majorLength;
    line.minorDirection = (steep ? dx : dy) < 0 ? -1 : 1;
    // The cross product (d x unit step along the minor axis): -dy for x, dx for y.
    line.clearIncreasing = steep ? -dy > 0 : dx > 0;
    MaskEdgeLine(image, line);
}

// Pictures that are invalid, paletted or without alpha stay unchanged, as does any picture from
// 270 degrees on.
void DoseArcMask::MaskDoseArc(ImageBuffer& image, int32_t angle)
{
    if (!image.IsValid() || image.IsPaletted() || !image.HasAlpha() || angle >= 270)
        return;
    // Half the width also stands for the vertical distance in the tangents below, so the angles
    // hold for a square picture.
    const int32_t w = image.Width(), h = image.Height();
    const int32_t cx = w / 2, cy = h / 2;
    // Needs its own case, since the branches below never clear the lower right quadrant.
    if (angle <= 0) {
        ClearMaskRun(image, 0, 0, w, h);
        return;
    }
    if (angle <= 90) {
        ClearMaskRun(image, 0, 0, w, cy);
        // At exactly 90 clearing the upper half is enough, and the tangent is not needed where it
        // has no usable value.
        if (angle < 90) {
            // Towards the bottom edge, or the left edge once the bottom one lies beyond it.
            const double off = Tan(angle) * cx;
            // With a 100 by 100 picture, 30 degrees gives an offset of 29 and the end (21, 100).
            // At 60 the offset of 87 would pass the left edge, so the line ends at (0, 79)
            // instead.
            if (cx - Near(off) >= 0)
                MaskHalfPlane(image, 0, cy, w, h, cx, cy, cx - Near(off), h);
            else
                MaskHalfPlane(image, 0, cy, w, h, cx, cy, 0, cy + Near(cx / Tan(angle)));
        }
        return;
    }
    if (angle <= 180) {
        // The lower half now stays whole and the upper right goes; the line divides only the upper
        // left, up to 180 where all of that is kept.
        ClearMaskRun(image, cx, 0, w, cy);
        if (angle < 180) {
            const double off = Tan(180 - angle) * cx;
            if (cx - Near(off) >= 0)
                MaskHalfPlane(image, 0, 0, w, cy, cx, cy, cx - Near(off), -1);
            else
                MaskHalfPlane(image, 0, 0, w, cy, cx, cy, 0, std::max(cy - Near(cx / Tan(180 - angle)), 0));
        }
        return;
    }
    // Past 180 only the upper right quadrant is touched. At 240 in a 100 by 100 picture l is 87,
    // beyond the right edge, so the line ends at x 100 and y (1 - 50/87) * 50, rounded to 21. That
    // branch has l greater than w - cx, so it never divides by 0.
    const int32_t l = Near(Tan(angle - 180) * cx);
    if (cx + l <= w)
        MaskHalfPlane(image, cx, 0, w, cy, cx, cy, cx + l, -1);
    else
        MaskHalfPlane(image, cx, 0, w, cy, cx, cy, w, std::max(Near((1.0 - static_cast<double>(cx) / l) * cy), 0));
}
