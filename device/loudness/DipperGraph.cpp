#include "device/loudness/DipperGraph.h"

#include "device/DeviceBaseBall.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/RadarRaster.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t CELLS = 5;
constexpr int32_t TARGET_ROW = 2;
constexpr int32_t LEFT_WING_CELLS = 2, RIGHT_WING_CELLS = 3;
constexpr float WING_VALUE_TO_CELLS = -0.02f;   // 100.00 is two cells
constexpr float POINT_TO_ROWS = 0.01f * CELLS;
constexpr float THIRD = 0.666f;
constexpr int32_t ARROW_INSET = 5;

int32_t Round(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}  // namespace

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

int DipperGraph::BandOf(int k)
{
    return std::min(BANDS - 1, static_cast<int>(BAND_STEP * static_cast<float>(k)));
}

int32_t DipperGraph::ScaleRow(int32_t pixels, int32_t division, double topLevel, int32_t meter)
{
    const float p = static_cast<float>(pixels) / static_cast<float>(CELLS * std::max(division, 1));
    return Round(std::clamp((topLevel - 0.1 * meter) * p, -1.0e6, 1.0e6));
}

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
    for (auto& wing : m_history)
        wing.fill(0.0f);
    m_levelStamp = 0;
    m_historyStamp = {};
    return CreateScaled(x, y, width, height, module, parent);
}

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

bool DipperGraph::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t w = Width(), h = Height();
    const UiRect all(0, 0, w, h);
    UiFillRect(x, y, canvas, &all, 0, 255);
    DrawWing(x, y, canvas, 0);
    DrawWing(x, y, canvas, 1);

    const Geometry& g = m_geometry;
    for (int32_t column : g.GridColumns())
        DrawLine(x, y, canvas, column, 0, column, CELLS * g.ch + 1, GRID_COLOR, GRID_OPACITY);
    for (int32_t j = 0; g.ch > 0 && j * g.ch <= CELLS * g.ch; ++j) {
        const int32_t row = j * g.ch;
        const int32_t opacity = j == TARGET_ROW ? TARGET_OPACITY : GRID_OPACITY;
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
