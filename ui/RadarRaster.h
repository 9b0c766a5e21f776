#pragma once
#include "ui/UiColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ImageBuffer;
class ImageView;
struct UiRect;

// Raster routines of the round loudness displays (discs, rings, lamps and spokes) on top of the
// toolkit's pixel operations. Every routine takes the canvas and its origin: ball point (x, y)
// lands on canvas pixel (x - x0, y - y0); pixels outside the canvas are dropped. UI thread only.

// One point of a pixel list. The premultiplied channels are in logical red, green, blue order:
// the toolkit's pixel operations place them for a canvas with red and blue exchanged.
struct PixelPoint {
    float coverage = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t red = 0;      // channel x intensity (up to 65,025), divided by 255 when the list divides
    uint16_t green = 0;
    uint16_t blue = 0;
    uint8_t intensity = 0;
    uint8_t inverse = 0;   // 255 - intensity
};

// A prepared set of coloured points, rendered once and blitted many times. The points live in the
// caller's buffer; the list never allocates.
struct PixelList {
    enum : uint8_t { MODE_BLEND = 0, MODE_PREMULTIPLIED = 1 };

    UiColor color = 0;
    PixelPoint* points = nullptr;   // owned by the caller's buffer
    int16_t count = 0;
    int16_t plots = 0;              // plot calls received, merges included
    int16_t mostPlots = 0;
    int16_t capacity = 0;
    int16_t originX = 0;            // canvas origin for which the points are stored
    int16_t originY = 0;
    uint8_t mode = MODE_BLEND;
    uint8_t divide = 0;             // premultiplied channels divided by 255 and stored as the pixel
    uint8_t noMerge = 0;            // 1: a point plotted again at the same place is appended
};

// Per-row byte span of a disc image: the first non-zero byte and the length up to the last one.
struct DiscSpan {
    int32_t offset = 0;
    int32_t length = 0;
};

// Counts, origin 0; the caller sets colour and points.
void PixelListInit(PixelList& list, int16_t capacity, uint8_t mode, uint8_t divide, uint8_t noMerge);
void PixelListPlot(PixelList& list, int32_t x, int32_t y, float coverage, int32_t intensity);
void PixelListBlit(PixelList& list, int32_t x0, int32_t y0, ImageView& canvas);

// One-pixel line, end point excluded, each pixel filled at the opacity.
void DrawLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
              UiColor color, int32_t opacity);
// The same walk with 2 x 2 blocks whose top-left is one pixel up and left of the line's pixel.
void DrawThickLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                   UiColor color, int32_t opacity);
// The same walks as lists of rectangles (1 x 1 pixels, 2 x 2 blocks), appended in drawing order, so
// that a line that does not move is walked once and filled with FillRectList on every redraw.
void LinePixels(int32_t ax, int32_t ay, int32_t bx, int32_t by, std::vector<UiRect>& out);
void ThickLineBlocks(int32_t ax, int32_t ay, int32_t bx, int32_t by, std::vector<UiRect>& out);
// Rectangles from..to (exclusive, cut to the list) filled in order in one colour and opacity.
void FillRectList(int32_t x0, int32_t y0, ImageView& canvas, const std::vector<UiRect>& rects, size_t from,
                  size_t to, UiColor color, int32_t opacity);
// The pixel of the 3 x 3 around the rounded point (dx r, dy r) nearest to it, and 1 - distance.
void SnapPoint(double dx, double dy, double radius, int32_t& outX, int32_t& outY, float& coverage);
// A line stepped with a 16-bit accumulator: split between two neighbouring pixels, or (noSplit)
// both lit; (ax, ay) blended in `startColor` at 128 x startCoverage, (bx, by) at intensity x
// endCoverage.
void DrawSteppedLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                     UiColor color, UiColor startColor, int32_t intensity, float startCoverage, float endCoverage,
                     bool noSplit);
void PixelListSteppedLine(int32_t ax, int32_t ay, PixelList& list, int32_t bx, int32_t by, int32_t intensity,
                          float startCoverage, float endCoverage, bool noSplit);
// A ring of `width` around radius with anti-aliased edges, or a disc when `fill`; the examined box
// is kept within 0..499 in each axis.
void DrawRing(int32_t intensity, int32_t x0, int32_t y0, ImageView& canvas, double cx, double cy, double radius,
              double width, UiColor color, bool fill);
void PixelListRing(PixelList& list, double cx, double cy, double radius, double width, int32_t intensity);
// The coverage DrawRing gives a pixel at squared distance `d2` from the centre (0 when none).
float RingCoverage(double d2, double radius, double width, bool fill);

// Fills `image` (a 3-byte canvas at least 2r + 1 square) black, draws a white disc of radius r
// centred at (r, r) and records each row's span.
void BuildDiscSpans(ImageView& image, int32_t radius, std::vector<DiscSpan>& spans);
// Copies the disc's pixels, row by row over the smaller height, between the canvas at (x, y) and the
// image: into the canvas when `toCanvas`, else out of it.
void CopyDiscSpans(ImageView& image, ImageView& canvas, int32_t x, int32_t y, const std::vector<DiscSpan>& spans,
                   bool toCanvas);

// The lamp sheet: 100 lamps of at most 60 pixels, cut from `sheet` (image 220) by walking the lit
// region around each seed; each lamp is plotted with `intensity` into its `listsPerMark`
// consecutive lists of `lists` (100 x listsPerMark of them). The sheet's top-left lies at
// (cx - r - 6, cy - r - 6). False, plotting nothing, when the sheet is not the expected image.
constexpr int LAMP_MARK_COUNT = 100;
constexpr int LAMP_MARK_MAX_PIXELS = 60;
bool BuildMarksFromSheet(const ImageBuffer& sheet, int32_t radius, int32_t cy, PixelList* lists, int32_t cx,
                         int32_t listsPerMark, int32_t intensity);
// The same with image 220 loaded through the current host.
bool BuildMarksFromImage(int32_t radius, int32_t cy, PixelList* lists, int32_t cx, int32_t listsPerMark,
                         int32_t intensity);
