/*
 * Rasterises the lines, rings, discs and lamp marks of a radar picture. Each shape has a walker
 * that computes pixels and passes them to a callback, so the same geometry can be drawn on a
 * canvas, collected as rectangles or plotted into a pixel list. A pixel list is initialised,
 * filled by plotting and then blitted as often as needed, with its colours multiplied out in
 * advance. Disc spans work in a similar way: they are built once and then used to copy just the
 * disc's part of each row.
 */
#include "ui/RadarRaster.h"

#include "platform/posix/SysLog.h"
#include "resources/LampSheetSeeds.h"
#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/UiHost.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t LAMP_SHEET_RESOURCE = 220;
constexpr int32_t LAMP_SHEET_SIZE = 243;
constexpr int32_t LAMP_SHEET_MARGIN = 6;   // the sheet's arc centre lies r + 6 from its top-left
// Exclusive upper bound for ring pixels in both directions, so a ring has no pixels at coordinate
// 499 or beyond.
constexpr int32_t RING_BOX_LIMIT = 499;

int32_t Sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

// Truncates towards zero: weight 0.5 at intensity 255 gives 127.
int32_t Opacity(float weight, int32_t intensity)
{
    return static_cast<int32_t>(weight * static_cast<float>(intensity));
}

// Recomputes the stored colour from the list colour and the point's intensity, so it must run
// again whenever the intensity changes. Channel 200 at intensity 128 gives 25600, or 100 when the
// list divides. The largest undivided product, 255 * 255 = 65025, still fits the 16-bit fields.
void Premultiply(const PixelList& list, PixelPoint& p)
{
    const int32_t channels[3] = {UiColorRed(list.color), UiColorGreen(list.color), UiColorBlue(list.color)};
    uint16_t out[3];
    for (int c = 0; c < 3; ++c) {
        int32_t v = channels[c] * p.intensity;
        if (list.divide)
            v /= 255;
        out[c] = static_cast<uint16_t>(v);
    }
    p.red = out[0];
    p.green = out[1];
    p.blue = out[2];
    p.inverse = static_cast<uint8_t>(255 - p.intensity);
}

// Squares of one colour and opacity, filled in batches so that the blend is prepared once per batch.
class SquareBatch {
public:
    SquareBatch(int32_t x0, int32_t y0, ImageView& canvas, int32_t size, UiColor color, int32_t opacity)
        : m_x0(x0), m_y0(y0), m_canvas(canvas), m_size(size), m_color(color), m_opacity(opacity)
    {
    }
    // Draws the squares still waiting, so the shape is complete only when the batch goes out of
    // scope. The canvas must outlive the batch.
    ~SquareBatch() { Flush(); }
    SquareBatch(const SquareBatch&) = delete;
    SquareBatch& operator=(const SquareBatch&) = delete;

    void Add(int32_t x, int32_t y)
    {
        m_rects[m_count++] = UiRect(x, y, x + m_size, y + m_size);
        // Flushing as soon as the array is full leaves room for the next square.
        if (m_count == BATCH)
            Flush();
    }

private:
    static constexpr int32_t BATCH = 64;
    void Flush()
    {
        UiFillRects(m_x0, m_y0, m_canvas, m_rects, m_count, m_color, m_opacity);
        m_count = 0;
    }

    int32_t m_x0, m_y0;
    ImageView& m_canvas;
    int32_t m_size;
    UiColor m_color;
    int32_t m_opacity;
    UiRect m_rects[BATCH];
    int32_t m_count = 0;
};

// Calls add(x, y) for each pixel of the one-pixel line, end point excluded.
template <typename Add>
void LineWalk(int32_t ax, int32_t ay, int32_t bx, int32_t by, Add add)
{
    // Steps one pixel at a time along the longer axis and rounds the other to the nearest pixel,
    // halves upwards. From (0,0) to (4,2) it visits (0,0), (1,1), (2,1) and (3,2). With equal end
    // points the second branch is taken with n = 0, so nothing is visited and nothing is divided.
    const int32_t dx = bx - ax, dy = by - ay;
    if (std::abs(dy) < std::abs(dx)) {
        const int32_t n = std::abs(dx), s = Sign(dx);
        for (int32_t i = 0; i < n; ++i)
            add(ax + i * s, ay + static_cast<int32_t>(std::floor(static_cast<double>(i) * dy / n + 0.5)));
    } else {
        const int32_t n = std::abs(dy), s = Sign(dy);
        for (int32_t i = 0; i < n; ++i)
            add(ax + static_cast<int32_t>(std::floor(static_cast<double>(i) * dx / n + 0.5)), ay + i * s);
    }
}

// Calls add(x, y) with the top-left of each 2 x 2 block of the two-pixel line, end point excluded.
template <typename Add>
void ThickLineWalk(int32_t ax, int32_t ay, int32_t bx, int32_t by, Add add)
{
    // Starting one pixel up and to the left makes each block cover the line's pixel and its
    // neighbours above and to the left. The minor axis is truncated, not rounded: from (10,10) to
    // (14,12) the blocks start at (9,9), (10,9), (11,10) and (12,10).
    const int32_t dx = bx - ax, dy = by - ay;
    if (std::abs(dy) < std::abs(dx)) {
        const int32_t n = std::abs(dx), s = Sign(dx);
        const float slope = static_cast<float>(dy) / static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i)
            add(ax - 1 + i * s, static_cast<int32_t>(static_cast<float>(ay - 1) + static_cast<float>(i) * slope));
    } else {
        const int32_t n = std::abs(dy), s = Sign(dy);
        // The slope is computed before the loop, so a line of no length must leave here to avoid
        // dividing by zero.
        if (n == 0)
            return;
        const float slope = static_cast<float>(dx) / static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i)
            add(static_cast<int32_t>(static_cast<float>(ax - 1) + static_cast<float>(i) * slope), ay - 1 + i * s);
    }
}

// Where a stepped line's plot goes: the canvas with the two colours, or a pixel list.
struct StepTarget {
    ImageView* canvas = nullptr;
    int32_t x0 = 0, y0 = 0;
    UiColor color = 0, startColor = 0;
    // When set, the list receives every plot, and the canvas, its offset and both colours are not
    // used.
    PixelList* list = nullptr;
};

enum class PlotRole { START, END, OTHER };

// Sends one pixel to the list or the canvas. The start point has a fixed intensity of 128 and its
// own coverage, whatever the caller passes; the end point replaces only the coverage. In a list
// the start point takes the list's colour, as a list has just one.
void StepPlot(StepTarget& t, int32_t x, int32_t y, PlotRole role, float coverage, int32_t intensity,
              float startCoverage, float endCoverage)
{
    if (t.list) {
        if (role == PlotRole::START)
            PixelListPlot(*t.list, x, y, startCoverage, 128);
        else
            PixelListPlot(*t.list, x, y, role == PlotRole::END ? endCoverage : coverage, intensity);
        return;
    }
    if (role == PlotRole::START)
        UiBlendPixelAt(t.startColor, t.x0, t.y0, *t.canvas, x, y, Opacity(startCoverage, 128));
    else
        UiBlendPixelAt(t.color, t.x0, t.y0, *t.canvas, x, y,
                       Opacity(role == PlotRole::END ? endCoverage : coverage, intensity));
}

// Plots both end points exactly and fills the pixels between them, usually as pairs that share the
// coverage. The ends are plotted outside the loops because their colour, intensity or coverage can
// differ from the rest.
void SteppedWalk(StepTarget& t, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t intensity,
                 float startCoverage, float endCoverage, bool noSplit)
{
    // The walk runs downwards; the caller's start keeps its role whichever end the walk begins with.
    const bool swapped = by < ay;
    int32_t x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (swapped) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // A line from (5,9) up to (5,2) is walked from (5,2), so the first pixel plotted gets the END
    // role and the last one START.
    const PlotRole firstRole = swapped ? PlotRole::END : PlotRole::START;
    const PlotRole lastRole = swapped ? PlotRole::START : PlotRole::END;
    auto plot = [&](int32_t x, int32_t y, PlotRole role, float c) {
        StepPlot(t, x, y, role, c, intensity, startCoverage, endCoverage);
    };

    plot(x0, y0, firstRole, 1.0f);
    const int32_t i = std::abs(x1 - x0);
    const int32_t n = y1 - y0;
    const int32_t s = Sign(x1 - x0);
    // The special directions walk the pixels between the ends; the last one is plotted below.
    if (n == 0) {
        for (int32_t k = 1; k < i; ++k)
            plot(x0 + k * s, y0, PlotRole::OTHER, 1.0f);
    } else if (i == 0) {
        for (int32_t k = 1; k < n; ++k)
            plot(x0, y0 + k, PlotRole::OTHER, 1.0f);
    } else if (i == n) {
        for (int32_t k = 1; k < n; ++k)
            plot(x0 + k * s, y0 + k, PlotRole::OTHER, 1.0f);
    } else {
        const bool yMajor = i < n;
        // The minor-axis advance per step as a 16-bit fraction: 1 across in 4 down gives 65536 / 4
        // = 16384. The fraction stays below 65536 because equal lengths were handled as a diagonal
        // above; here they would be cut to 0.
        const uint16_t step = static_cast<uint16_t>(yMajor ? (static_cast<int64_t>(i) * 65536 / n)
                                                           : (static_cast<int64_t>(n) * 65536 / i));
        uint16_t acc = 0;
        int32_t x = x0, y = y0;
        const int32_t steps = yMajor ? n : i;
        for (int32_t k = 1; k < steps; ++k) {
            const uint16_t before = acc;
            acc = static_cast<uint16_t>(acc + step);
            // The sum overflows 16 bits on purpose: a result smaller than before means a whole
            // pixel was passed on the minor axis.
            const bool wrapped = acc < before;
            if (yMajor) {
                if (wrapped)
                    x += s;
                ++y;
            } else {
                // For flat lines the minor axis is y, which can only grow because the ends were
                // ordered, so the neighbour is the pixel below.
                if (wrapped)
                    ++y;
                x += s;
            }
            // The top 8 bits say how far the line lies towards the neighbouring pixel. A fraction
            // of 16384 gives b = 64, so this pixel gets about 0.75 and the neighbour about 0.25;
            // the pair adds up to 1. With noSplit both get full coverage, which makes the line two
            // pixels wide.
            const int32_t b = acc >> 8;
            const float c1 = noSplit ? 1.0f : 1.0f - static_cast<float>(b) / 255.0f;
            const float c2 = noSplit ? 1.0f : 1.0f - static_cast<float>(b ^ 255) / 255.0f;
            plot(x, y, PlotRole::OTHER, c1);
            if (yMajor)
                plot(x + s, y, PlotRole::OTHER, c2);
            else
                plot(x, y + 1, PlotRole::OTHER, c2);
        }
    }
    // Uses the given end point instead of the accumulated position, so rounding in the fraction
    // cannot shift it.
    plot(x1, y1, lastRole, 1.0f);
}

// Calls visit(x, y, coverage) for every pixel of the ring with a coverage above 0.
template <typename Visit>
void RingWalk(double cx, double cy, double radius, double width, bool fill, Visit visit)
{
    // Coverage reaches 0 half a pixel outside the outer edge, so the box extends that far. Centre
    // 100, radius 50 and width 2 give outer = 51 and a range from 48 up to, but not including,
    // 152. Parts at negative coordinates are cut off.
    const double outer = radius + width / 2;
    const auto range = [&](double c, int32_t& from, int32_t& to) {
        from = std::max(0, static_cast<int32_t>(std::floor(c - (outer + 0.5))));
        to = std::min(RING_BOX_LIMIT, static_cast<int32_t>(std::ceil(c + (outer + 0.5))));
    };
    int32_t xFrom, xTo, yFrom, yTo;
    range(cx, xFrom, xTo);
    range(cy, yFrom, yTo);
    for (int32_t y = yFrom; y < yTo; ++y)
        for (int32_t x = xFrom; x < xTo; ++x) {
            const double dx = x - cx, dy = y - cy;
            const float c = RingCoverage(dx * dx + dy * dy, radius, width, fill);
            if (c > 0)
                visit(x, y, c);
        }
}

// Points outside the sheet count as dark, which is what stops the run and region walks at its
// edges. With alpha the first byte is skipped, so brightness decides and not opacity.
bool Lit(const ImageBuffer& sheet, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= sheet.Width() || y >= sheet.Height())
        return false;
    const uint8_t* p = sheet.PixelAt(x, y);
    return p && p[sheet.HasAlpha() ? 1 : 0] != 0;
}

// Does no range check of its own, so call it only for a pixel that Lit has accepted.
uint8_t Grey(const ImageBuffer& sheet, int32_t x, int32_t y)
{
    return sheet.PixelAt(x, y)[sheet.HasAlpha() ? 1 : 0];
}

// The left end of the lit run through (x, y).
int32_t RunLeft(const ImageBuffer& sheet, int32_t x, int32_t y)
{
    while (Lit(sheet, x - 1, y))
        --x;
    return x;
}

}  // namespace

// Empties the list and resets its origin and counters, but leaves its colour and point array as
// they are. Capacity must not exceed the length of that array.
void PixelListInit(PixelList& list, int16_t capacity, uint8_t mode, uint8_t divide, uint8_t noMerge)
{
    list.count = 0;
    list.plots = 0;
    list.mostPlots = 0;
    list.originX = 0;
    list.originY = 0;
    list.capacity = capacity;
    list.mode = mode;
    list.divide = divide;
    list.noMerge = noMerge;
}

void PixelListPlot(PixelList& list, int32_t x, int32_t y, float coverage, int32_t intensity)
{
    // Counts each call, including those that merge or add nothing, and stops at the 16-bit maximum
    // instead of wrapping.
    if (list.plots < INT16_MAX)
        ++list.plots;
    list.mostPlots = std::max(list.mostPlots, list.plots);
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    const int32_t c = std::clamp(Opacity(coverage, intensity), 0, 255);
    // Pixels too faint to reach intensity 1 take up no place in the list.
    if (c == 0)
        return;
    // A pixel plotted twice keeps one entry with the stronger intensity, so crossing lines do not
    // add up. Coverages 0.5 and 0.25 at intensity 200 leave intensity 100 and coverage 0.125. The
    // search is linear, so each plot costs more as the list grows; noMerge skips it and allows
    // duplicates.
    if (!list.noMerge)
        for (int32_t k = 0; k < list.count; ++k) {
            PixelPoint& p = list.points[k];
            if (p.x == x && p.y == y) {
                p.coverage *= coverage;
                p.intensity = static_cast<uint8_t>(std::max<int32_t>(p.intensity, c));
                Premultiply(list, p);
                return;
            }
        }
    // A full list drops the new pixel and logs it, though plots on pixels already stored still
    // merge above.
    if (!list.points || list.count >= list.capacity) {
        SysLog::Write("DrawPixelInit: not allocated enough points");
        return;
    }
    PixelPoint& p = list.points[list.count++];
    p.coverage = coverage;
    p.x = static_cast<int16_t>(x);
    p.y = static_cast<int16_t>(y);
    p.intensity = static_cast<uint8_t>(c);
    Premultiply(list, p);
}

void PixelListBlit(PixelList& list, int32_t x0, int32_t y0, ImageView& canvas)
{
    // Points are kept relative to the last origin and move only when it changes. Going from origin
    // 0 to 10 turns x = 25 into 15, and then to 12 into 13. PixelListPlot stores coordinates
    // without this shift, so fill the list before blitting it at another origin.
    if (x0 != list.originX || y0 != list.originY) {
        const int32_t mx = list.originX - x0, my = list.originY - y0;
        for (int32_t k = 0; k < list.count; ++k) {
            list.points[k].x = static_cast<int16_t>(list.points[k].x + mx);
            list.points[k].y = static_cast<int16_t>(list.points[k].y + my);
        }
        list.originX = static_cast<int16_t>(x0);
        list.originY = static_cast<int16_t>(y0);
    }
    for (int32_t k = 0; k < list.count; ++k) {
        const PixelPoint& p = list.points[k];
        // Blend mode uses the list's current colour, so a later colour change shows at once. The
        // other two modes use the products stored when the points were plotted, and a new colour
        // does not affect them.
        if (list.mode == PixelList::MODE_BLEND)
            UiBlendPixel(list.color, canvas, p.x, p.y, p.intensity);
        else if (list.divide)
            UiSetPixel(canvas, p.x, p.y, static_cast<uint8_t>(std::min<int32_t>(p.red, 255)),
                       static_cast<uint8_t>(std::min<int32_t>(p.green, 255)),
                       static_cast<uint8_t>(std::min<int32_t>(p.blue, 255)));
        else
            UiBlendPixelRgb(canvas, p.x, p.y, p.red, p.green, p.blue, p.inverse);
    }
}

void DrawLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
              UiColor color, int32_t opacity)
{
    // The pixels still in the batch are drawn when it is destroyed at the end of the function.
    SquareBatch pixels(x0, y0, canvas, 1, color, opacity);
    LineWalk(ax, ay, bx, by, [&](int32_t x, int32_t y) { pixels.Add(x, y); });
}

void DrawThickLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                   UiColor color, int32_t opacity)
{
    SquareBatch blocks(x0, y0, canvas, 2, color, opacity);
    ThickLineWalk(ax, ay, bx, by, [&](int32_t x, int32_t y) { blocks.Add(x, y); });
}

// Appends without clearing, so several lines can share one vector and be drawn later by index
// range with FillRectList.
void LinePixels(int32_t ax, int32_t ay, int32_t bx, int32_t by, std::vector<UiRect>& out)
{
    LineWalk(ax, ay, bx, by, [&](int32_t x, int32_t y) { out.emplace_back(x, y, x + 1, y + 1); });
}

void ThickLineBlocks(int32_t ax, int32_t ay, int32_t bx, int32_t by, std::vector<UiRect>& out)
{
    ThickLineWalk(ax, ay, bx, by, [&](int32_t x, int32_t y) { out.emplace_back(x, y, x + 2, y + 2); });
}

void FillRectList(int32_t x0, int32_t y0, ImageView& canvas, const std::vector<UiRect>& rects, size_t from,
                  size_t to, UiColor color, int32_t opacity)
{
    // The range is half-open, and an end past the vector is cut back; a start at or past the end
    // draws nothing.
    to = std::min(to, rects.size());
    if (from < to)
        UiFillRects(x0, y0, canvas, rects.data() + from, static_cast<int32_t>(to - from), color, opacity);
}

// Scales the direction by the radius and finds the pixel nearest to the exact point. The coverage
// falls with the distance between them: the point (3.3, 4.0) snaps to (3, 4) at distance 0.3 and
// gives 0.7.
void SnapPoint(double dx, double dy, double radius, int32_t& outX, int32_t& outY, float& coverage)
{
    const double ex = dx * radius, ey = dy * radius;
    const auto rx = static_cast<int32_t>(std::floor(ex + 0.5));
    const auto ry = static_cast<int32_t>(std::floor(ey + 0.5));
    double best = -1;
    for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i) {
            const double d = std::hypot(rx + i - ex, ry + j - ey);
            // The negative start value makes the first candidate count, so the outputs are set for
            // finite input. On equal distances the earlier candidate, further up or left, stays.
            if (best < 0 || d < best) {
                best = d;
                outX = rx + i;
                outY = ry + j;
            }
        }
    coverage = static_cast<float>(std::clamp(1.0 - best, 0.0, 1.0));
}

void DrawSteppedLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                     UiColor color, UiColor startColor, int32_t intensity, float startCoverage, float endCoverage,
                     bool noSplit)
{
    StepTarget t;
    t.canvas = &canvas;
    t.x0 = x0;
    t.y0 = y0;
    t.color = color;
    t.startColor = startColor;
    SteppedWalk(t, ax, ay, bx, by, intensity, startCoverage, endCoverage, noSplit);
}

void PixelListSteppedLine(int32_t ax, int32_t ay, PixelList& list, int32_t bx, int32_t by, int32_t intensity,
                          float startCoverage, float endCoverage, bool noSplit)
{
    StepTarget t;
    // The canvas pointer stays null here, which works because StepPlot returns before using it
    // when a list is set.
    t.list = &list;
    SteppedWalk(t, ax, ay, bx, by, intensity, startCoverage, endCoverage, noSplit);
}

// Takes the squared distance, so a square root is needed only in the narrow bands at the two
// edges. The width must be above 0 because it becomes a divisor for thin rings.
float RingCoverage(double d2, double radius, double width, bool fill)
{
    const double half = width / 2;
    const double outer = radius + half, inner = radius - half;
    const double w = width < 1 ? width : 1.0;
    if (d2 < (inner - 0.5) * (inner - 0.5))
        return fill ? 1.0f : 0.0f;
    if (d2 >= (outer + 0.5) * (outer + 0.5))
        return 0.0f;
    // Coverage is 0.5 exactly on the edge and changes over half a pixel to either side. With
    // radius 10 and width 2 the outer edge is 11: distance 10.75 gives 0.75 and 11.5 gives 0.
    // Rings thinner than 1 get a steeper ramp through w, and where their two bands overlap this
    // outer one decides.
    if (d2 >= (outer - 0.5) * (outer - 0.5))
        return static_cast<float>(std::clamp(((outer - std::sqrt(d2)) * 2 / w * 127.5 + 127.5) / 255, 0.0, 1.0));
    if (d2 < (inner + 0.5) * (inner + 0.5))
        return fill ? 1.0f
                    : static_cast<float>(std::clamp(((std::sqrt(d2) - inner) * 2 / w * 127.5 + 127.5) / 255, 0.0, 1.0));
    return 1.0f;
}

void DrawRing(int32_t intensity, int32_t x0, int32_t y0, ImageView& canvas, double cx, double cy, double radius,
              double width, UiColor color, bool fill)
{
    RingWalk(cx, cy, radius, width, fill, [&](int32_t x, int32_t y, float c) {
        UiBlendPixelAt(color, x0, y0, canvas, x, y, Opacity(c, intensity));
    });
}

void PixelListRing(PixelList& list, double cx, double cy, double radius, double width, int32_t intensity)
{
    // Fill is off, so a list receives only the ring itself and not its inside.
    RingWalk(cx, cy, radius, width, false, [&](int32_t x, int32_t y, float c) {
        PixelListPlot(list, x, y, c, intensity);
    });
}

// Uses the image as a scratch surface: its content is overwritten with a white disc on black, and
// the spans are read back from that. There is one span per image row, with offset and length in
// bytes, so they fit only images of the same pixel step.
void BuildDiscSpans(ImageView& image, int32_t radius, std::vector<DiscSpan>& spans)
{
    spans.assign(static_cast<size_t>(std::max(0, image.Height())), DiscSpan{});
    if (image.IsEmpty())
        return;
    const UiRect all(0, 0, image.Width(), image.Height());
    UiFillRect(0, 0, image, &all, 0, 255);
    DrawRing(255, 0, 0, image, radius, radius, radius, 1, 0xFFFFFF, true);
    const int32_t step = image.PixelStep();
    const int32_t bytes = image.Width() * step;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = image.Row(y);
        int32_t first = -1, last = -1;
        for (int32_t b = 0; b < bytes; ++b) {
            // Alpha bytes are skipped because a black pixel may have a non-zero alpha and would
            // count as part of the disc.
            if (image.HasAlpha() && b % step == 0)
                continue;
            if (row[b]) {
                if (first < 0)
                    first = b;
                last = b;
            }
        }
        // Widens the byte range to whole pixels. With 3 bytes per pixel, first = 7 and last = 16
        // give offset 6 and length 15 + 3 - 6 = 12, which is pixels 2 to 5.
        if (first >= 0)
            spans[static_cast<size_t>(y)] = {first - first % step, last - last % step + step - (first - first % step)};
    }
}

// Copies the disc's pixels from the image to the canvas or back, with the image's top-left at (x,
// y) on the canvas. The bytes move unconverted, so both need the same colour order as well as the
// same pixel step.
void CopyDiscSpans(ImageView& image, ImageView& canvas, int32_t x, int32_t y, const std::vector<DiscSpan>& spans,
                   bool toCanvas)
{
    if (image.IsEmpty() || canvas.IsEmpty() || image.PixelStep() != canvas.PixelStep())
        return;
    const int32_t step = image.PixelStep();
    const int32_t rows = std::min({image.Height(), canvas.Height() - y, static_cast<int32_t>(spans.size())});
    // A negative y skips the image rows above the canvas, so the canvas row r + y is never below
    // 0.
    for (int32_t r = std::max(0, -y); r < rows; ++r) {
        const DiscSpan& s = spans[static_cast<size_t>(r)];
        // Clip the span to both images, in whole pixels.
        int32_t from = s.offset / step, to = (s.offset + s.length) / step;
        // With x = -4 the copy starts at image pixel 4 or later, which lands on canvas pixel 0 or
        // later.
        from = std::max({from, 0, -x});
        to = std::min({to, image.Width(), canvas.Width() - x});
        if (to <= from)
            continue;
        uint8_t* a = image.Row(r) + from * step;
        uint8_t* b = canvas.Row(r + y) + (from + x) * step;
        const size_t n = static_cast<size_t>(to - from) * static_cast<size_t>(step);
        if (toCanvas)
            std::memcpy(b, a, n);
        else
            std::memcpy(a, b, n);
    }
}

// Traces one lit region of the sheet per seed and plots its pixels into that mark's lists. The
// lists must be initialised and number LAMP_MARK_COUNT * listsPerMark. A true result means the
// sheet was usable, not that each mark was found.
bool BuildMarksFromSheet(const ImageBuffer& sheet, int32_t radius, int32_t cy, PixelList* lists, int32_t cx,
                         int32_t listsPerMark, int32_t intensity)
{
    if (!lists || listsPerMark < 1 || sheet.IsPaletted() || sheet.Width() != LAMP_SHEET_SIZE ||
        sheet.Height() != LAMP_SHEET_SIZE)
        return false;
    // Places the sheet so that its arc centre falls on (cx, cy): centre 200 and radius 100 put its
    // left edge at 94.
    const int32_t left = cx - radius - LAMP_SHEET_MARGIN, top = cy - radius - LAMP_SHEET_MARGIN;
    for (int mark = 0; mark < LAMP_MARK_COUNT; ++mark) {
        int32_t x = LAMP_SHEET_SEEDS[mark][0], y = LAMP_SHEET_SEEDS[mark][1];
        // A seed on a dark pixel leaves its lists as they were.
        if (!Lit(sheet, x, y))
            continue;
        // Climb to the top row of the region: up while a lit pixel lies above the current run.
        for (bool climbed = true; climbed;) {
            climbed = false;
            // Scans the whole run for a lit pixel directly above and starts again from there. Each
            // climb lowers y and rows above the sheet are dark, so the loop ends.
            for (int32_t rx = RunLeft(sheet, x, y); Lit(sheet, rx, y); ++rx)
                if (Lit(sheet, rx, y - 1)) {
                    x = rx;
                    --y;
                    climbed = true;
                    break;
                }
        }
        x = RunLeft(sheet, x, y);
        // Counts sheet pixels, not plots, so the limit is the same for any number of lists per
        // mark.
        int taken = 0;
        while (taken < LAMP_MARK_MAX_PIXELS) {
            int32_t below = -1;
            for (int32_t rx = x; Lit(sheet, rx, y) && taken < LAMP_MARK_MAX_PIXELS; ++rx, ++taken) {
                // The gain of 1.2 lets greys from 213 upwards reach full coverage, since
                // PixelListPlot clamps anything above 1.
                const float coverage = 1.2f * static_cast<float>(Grey(sheet, rx, y)) / 255.0f;
                // Each list of the mark gets the same pixels; with 3 lists per mark, mark 2 fills
                // lists 6, 7 and 8.
                for (int32_t k = 0; k < listsPerMark; ++k)
                    PixelListPlot(lists[mark * listsPerMark + k], rx + left, y + top, coverage, intensity);
                // Remembers the first lit pixel under this run, from which the next row's run is
                // found. One run is followed per row, so a mark should not split on its way down.
                if (below < 0 && Lit(sheet, rx, y + 1))
                    below = rx;
            }
            if (below < 0)
                break;
            ++y;
            x = RunLeft(sheet, below, y);
        }
    }
    return true;
}

bool BuildMarksFromImage(int32_t radius, int32_t cy, PixelList* lists, int32_t cx, int32_t listsPerMark,
                         int32_t intensity)
{
    // Loading needs a current host; without one the call logs the failure and leaves the lists
    // alone. The sheet is freed on return, which is fine because the lists hold their own pixel
    // values.
    UiHost* host = UiHost::Current();
    ImageBuffer sheet;
    if (!host || !host->LoadImageFromResource(sheet, LAMP_SHEET_RESOURCE)) {
        SysLog::Write("ERROR: BuildMarksFromImage(): no image %d", LAMP_SHEET_RESOURCE);
        return false;
    }
    return BuildMarksFromSheet(sheet, radius, cy, lists, cx, listsPerMark, intensity);
}
