#pragma once
#include <cstdint>

class ImageBuffer;

// Hides the part of the dose gauge's ring beyond an angle. The ring is revealed clockwise from
// straight down (0 down, 90 left, 180 up, 270 right); every pixel past the angle has its alpha
// scaled down by how much of it lies past, and the pixels the boundary line crosses get a partial
// coverage from the line's 16-bit fractional stepping. Works on a true-colour image with alpha;
// any other image is left alone.
class DoseArcMask {
public:
    static void MaskDoseArc(ImageBuffer& image, int32_t angle);

    // Clears, within the rectangle [left, right) x [top, bottom), the side of the line from
    // (cx, cy) to (ex, ey) that lies clockwise of it (its cross product with the line positive).
    static void MaskHalfPlane(ImageBuffer& image, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cx,
                              int32_t cy, int32_t ex, int32_t ey);
    // Clears the rectangle whole.
    static void ClearMaskRun(ImageBuffer& image, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Alpha times (255 - coverage) / 255; a fully transparent pixel stays as it is.
    static void ScaleMaskPixel(ImageBuffer& image, int32_t x, int32_t y, int32_t coverage);

private:
    struct Line;
    static void MaskEdgeLine(ImageBuffer& image, const Line& line);
    // One row (steep lines) or column (flat lines) of the line: the crossed pixel gets its partial
    // coverage, the pixels past it on the clockwise side are cleared.
    static void MaskEdgeRowSteep(ImageBuffer& image, const Line& line, int32_t y);
    static void MaskEdgeRowFlat(ImageBuffer& image, const Line& line, int32_t x);
    static void MaskEdgeRowStep(ImageBuffer& image, const Line& line, int32_t major, bool steep);
    static void MaskEdgeRowCore(ImageBuffer& image, const Line& line, int32_t major, int64_t position, bool steep);
    static void MaskEdgeRowRest(ImageBuffer& image, const Line& line, int32_t major, int32_t crossed, bool steep);
};
