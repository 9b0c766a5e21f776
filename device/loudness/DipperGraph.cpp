/*
 * Copies two runs of history meters into mirrored wings and draws them under a grid, with
 * arrowheads for the current levels. On device data Notify refreshes m_history when a run's stamp
 * moves; Draw works from those copies and reads only the level meters afresh. Geometry maps wings
 * and grid alike, so the two line up. Filled wings first pass through WingSegments, which merges
 * small steps; line wings go point to point. The arrowheads also need the scale set through
 * SetScale.
 */
#include "device/loudness/DipperGraph.h"

#include "device/DeviceBaseBall.h"
#include "ui/AntialiasedLine.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/RadarRaster.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t CELLS = 5;
constexpr int32_t TARGET_ROW = 2;
constexpr int32_t LEFT_WING_CELLS = 2, RIGHT_WING_CELLS = 3;
constexpr float WING_VALUE_TO_CELLS = -0.02f;   // 100.00 is two cells
constexpr float POINT_TO_ROWS = 0.01f * CELLS;
constexpr float THIRD = 0.666f;
constexpr int32_t ARROW_INSET = 5;
constexpr int32_t FILL_TOWARDS_LEFT = 0, FILL_TOWARDS_RIGHT = 1;
// A joined segment may reach at most this far sideways from its neighbours.
constexpr int32_t NEAR_STEP = 2;

// Halves go up for negative values too: -2.5 gives -2, where std::lround would give -3.
int32_t Round(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}  // namespace

// At 291 x 301 the cells are 58 by 60, the inner edges lie at 116 and 174, sx is -1.16 and sy 3.
// The row taken off the height is for the closing grid line.
DipperGraph::Geometry DipperGraph::Geometry::Of(int32_t width, int32_t height)
{
    Geometry g;
    g.cw = Round(width / static_cast<double>(CELLS));
    g.ch = Round((height - 1) / static_cast<double>(CELLS));
    g.leftOrigin = LEFT_WING_CELLS * g.cw;
    g.rightOrigin = RIGHT_WING_CELLS * g.cw;
    g.sx = WING_VALUE_TO_CELLS * static_cast<float>(g.cw);
    g.sy = POINT_TO_ROWS * static_cast<float>(g.ch);
    return g;
}

// A positive word is stored negated and sx is negative, so the product counts outwards: a word of
// 5000 is kept as -50, gives 58 pixels and lands at 58 on the left or 232 on the right.
int32_t DipperGraph::Geometry::PointX(int direction, float v) const
{
    const int32_t origin = direction < 0 ? leftOrigin : rightOrigin;
    // In single precision, as the scale is; the clamp keeps any word's product inside int range.
    const float product = sx * v;
    return origin + direction * Round(std::clamp(static_cast<double>(product), -1.0e6, 1.0e6));
}

int32_t DipperGraph::Geometry::PointY(int32_t height, int j) const
{
    return (height - 1) - Round(sy * static_cast<float>(j));
}

std::array<int32_t, 8> DipperGraph::Geometry::GridColumns() const
{
    const int32_t q = Round(THIRD * cw);
    return {0, q, 2 * q, leftOrigin, rightOrigin, rightOrigin + q, rightOrigin + 2 * q, CELLS * cw};
}

// Truncation puts points 0 to 19 in band 0; from 80 on the product reaches 4 and is held at the
// last band.
int DipperGraph::BandOf(int k)
{
    return std::min(BANDS - 1, static_cast<int>(BAND_STEP * static_cast<float>(k)));
}

// A division below 1 counts as 1, so nothing divides by zero. With 300 pixels, division 6 and top
// level -11, a meter of -230 gives (-11 + 23) * 10 = 120, two cells down.
int32_t DipperGraph::ScaleRow(int32_t pixels, int32_t division, double topLevel, int32_t meter)
{
    const float p = static_cast<float>(pixels) / static_cast<float>(CELLS * std::max(division, 1));
    return Round(std::clamp((topLevel - 0.1 * meter) * p, -1.0e6, 1.0e6));
}

// Walks up from point 0, one point at a time, or two or three where the wing shifts by a single
// pixel. Each segment starts where the last ended, so there are no gaps. Offsets are taken before
// mirroring, so equal histories join alike on both sides.
int DipperGraph::WingSegments(const Geometry& g, int32_t height, int direction, const History& v, SegmentList& out)
{
    // The wing's offsets from its inner edge, and the joins' neighbour rule on them.
    std::array<int32_t, POINTS + 1> dx{};
    for (int j = 0; j <= POINTS; ++j)
        dx[static_cast<size_t>(j)] = g.PointX(1, v[static_cast<size_t>(j)]) - g.rightOrigin;
    const auto at = [&dx](int j) { return dx[static_cast<size_t>(std::min(j, POINTS))]; };
    const auto d = [&at](int a, int b) { return std::abs(at(a) - at(b)); };
    // Past point 100 the point before stands in.
    const auto beyond = [](int j, int standIn) { return j > POINTS ? standIn : j; };
    const int32_t origin = direction < 0 ? g.leftOrigin : g.rightOrigin;
    const auto x = [&](int j) { return origin + direction * at(j); };
    int count = 0;
    int i = 0;
    int32_t sx = x(0), sy = g.PointY(height, 0);
    while (i < POINTS && count < static_cast<int>(out.size())) {
        int last = i + 1;
        // A join needs calm neighbours at both ends and a single colour.
        if (i >= 1 && i <= POINTS - 2 && d(i, i - 1) <= NEAR_STEP && d(beyond(i + 3, i + 2), i + 2) <= NEAR_STEP
            && BandOf(i + 1) == BandOf(i)) {
            if (d(i + 1, i) == 1 && d(i + 2, i + 1) == 0) {
                last = i + 2;
            } else if (d(i + 1, i) == 0 && d(i + 2, i + 1) == 1) {
                last = i + 2;
                // Offsets 5, 5, 6, 6 thus make one segment; the index test keeps last within point
                // 100.
                if (i + 1 < POINTS - 1 && d(i + 3, i + 2) == 0 && d(beyond(i + 4, i + 3), i + 3) <= NEAR_STEP
                    && BandOf(i + 2) == BandOf(i))
                    last = i + 3;
            }
        }
        // A joined end truncates where a single step rounds: with g.sy at 2.25, point 3 lies 6
        // rows up, not 7. The next segment starts from this ey, so the ends still meet.
        const int32_t ey = last == i + 1 ? g.PointY(height, last)
                                         : (height - 1) - static_cast<int32_t>(static_cast<float>(last) * g.sy);
        out[static_cast<size_t>(count++)] = Segment{i, last, sx, sy, x(last), ey, BandOf(i)};
        sx = x(last);
        sy = ey;
        i = last;
    }
    return count;
}

// Columns grow from the tip at s = 0 to the widest at the graph's edge: from ARROW_INSET on the
// left, x runs 5 down to 0.
UiRect DipperGraph::ArrowRect(int32_t startX, int32_t step, int32_t y, int s)
{
    const int32_t x = startX + s * step;
    return UiRect(x, y - 1 - s, x + 1, y + s);
}

DipperGraph::DipperGraph() = default;
DipperGraph::~DipperGraph() = default;

bool DipperGraph::Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent,
                         const Meters& meters)
{
    m_meters = meters;
    m_geometry = Geometry::Of(width, height);
    // Zero maps to the origin, so both wings lie flat on their inner edges until a history is
    // read.
    for (auto& wing : m_history)
        wing.fill(0.0f);
    m_levelStamp = 0;
    m_historyStamp = {};
    return CreateScaled(x, y, width, height, module, parent);
}

// Words of hundredths are stored negated, the sign sx expects. Index 100 repeats 99, so the top
// step of a filled wing runs straight up.
void DipperGraph::ReadHistory(int wing, int firstMeter)
{
    auto& history = m_history[static_cast<size_t>(wing)];
    for (int j = 0; j < POINTS; ++j)
        history[static_cast<size_t>(j)] = -static_cast<float>(MeterValue(firstMeter + j)) * 0.01f;
    history[POINTS] = history[POINTS - 1];
}

bool DipperGraph::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_DEVICE_DATA && m_device) {
        bool redraw = StampMoved(m_meters.leftLevel, m_levelStamp);
        const int firsts[2] = {m_meters.leftHistory, m_meters.rightHistory};
        for (int wing = 0; wing < 2; ++wing) {
            if (StampMoved(firsts[wing], m_historyStamp[static_cast<size_t>(wing)])) {
                ReadHistory(wing, firsts[wing]);
                redraw = true;
            }
        }
        if (redraw)
            Invalidate();
    }
    return UiBall::Notify(code, sender, argument);
}

// Joins points 0 to 99, each step in its lower point's colour, so 19 to 20 is still band 0; the
// copied point 100 is left out.
void DipperGraph::DrawWing(int32_t x, int32_t y, ImageView& canvas, int wing)
{
    const int direction = wing == 0 ? -1 : 1;
    const int32_t h = Height();
    const auto& v = m_history[static_cast<size_t>(wing)];
    for (int k = 0; k < POINTS - 1; ++k) {
        const UiColor color = BAND_COLORS[BandOf(k)];
        const int32_t ax = m_geometry.PointX(direction, v[static_cast<size_t>(k)]);
        const int32_t bx = m_geometry.PointX(direction, v[static_cast<size_t>(k + 1)]);
        // The walk clips each pixel to the canvas; a point far off the graph is kept within a
        // span the walk can cover, so a wild value costs no more than a full-width line.
        const int32_t limit = 4 * Width();
        DrawSteppedLine(x, y, canvas, std::clamp(ax, -limit, limit), m_geometry.PointY(h, k), std::clamp(bx, -limit, limit),
                        m_geometry.PointY(h, k + 1), color, color, LINE_OPACITY, 1.0f, 1.0f, false);
    }
}

void DipperGraph::DrawFilledWing(int32_t x, int32_t y, ImageView& canvas, int wing)
{
    const int direction = wing == 0 ? -1 : 1;
    const int32_t origin = direction < 0 ? m_geometry.leftOrigin : m_geometry.rightOrigin;
    // The left wing fills rightwards up to its inner edge, the right wing leftwards.
    const int32_t side = direction < 0 ? FILL_TOWARDS_RIGHT : FILL_TOWARDS_LEFT;
    SegmentList segments;
    const int n = WingSegments(m_geometry, Height(), direction, m_history[static_cast<size_t>(wing)], segments);
    // A wild value's point is kept within a span the walk can cover.
    const int32_t limit = 4 * Width();
    for (int k = 0; k < n; ++k) {
        const Segment& s = segments[static_cast<size_t>(k)];
        const UiColor color = BAND_COLORS[s.band];
        DrawAntialiasedLine(x, y, canvas, std::clamp(s.x1, -limit, limit), s.y1, std::clamp(s.x0, -limit, limit), s.y0,
                            color, LINE_OPACITY, side, origin, 1.0f, 0.0f, 0, false);
    }
}

bool DipperGraph::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t w = Width(), h = Height();
    const UiRect all(0, 0, w, h);
    UiFillRect(x, y, canvas, &all, 0, 255);
    for (int wing = 0; wing < 2; ++wing) {
        if (m_meters.filledWings)
            DrawFilledWing(x, y, canvas, wing);
        else
            DrawWing(x, y, canvas, wing);
    }

    const Geometry& g = m_geometry;
    for (int32_t column : g.GridColumns())
        DrawLine(x, y, canvas, column, 0, column, CELLS * g.ch + 1, GRID_COLOR, GRID_OPACITY);
    // A height under 4 rounds ch to 0, and j * g.ch would never pass the limit; the test on ch
    // prevents that endless loop.
    for (int32_t j = 0; g.ch > 0 && j * g.ch <= CELLS * g.ch; ++j) {
        const int32_t row = j * g.ch;
        const int32_t opacity = j == TARGET_ROW ? TARGET_OPACITY : GRID_OPACITY;
        // Rows stop at the inner edges, leaving the centre column free.
        DrawLine(x, y, canvas, 0, row, g.leftOrigin + 1, row, GRID_COLOR, opacity);
        DrawLine(x, y, canvas, g.rightOrigin, row, CELLS * g.cw + 1, row, GRID_COLOR, opacity);
    }

    if (m_device) {
        const struct { int meter; int32_t startX; int32_t step; } sides[] = {
            {m_meters.leftLevel, ARROW_INSET, -1},
            {m_meters.rightLevel, w - 1 - ARROW_INSET, 1},
        };
        for (const auto& side : sides) {
            const int32_t ay = ArrowY(h, Division(), TopLevel(), MeterValue(side.meter));
            for (int s = 0; s < ARROW_STEPS; ++s) {
                const UiRect r = ArrowRect(side.startX, side.step, ay, s);
                UiFillRect(x, y, canvas, &r, ARROW_COLOR, 255);
            }
        }
    }
    return true;
}
