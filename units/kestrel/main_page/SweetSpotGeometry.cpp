#include "units/kestrel/main_page/SweetSpotGeometry.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

constexpr int32_t SPAN = 1999;        // position steps over the view's 217 pixels
constexpr int32_t VIEW_SPAN = 217;
constexpr int32_t SPOT_EDGE = 13;     // centre of a spot at -1000
constexpr int32_t SPOT_BOTTOM = 229;  // centre of a spot at Y -1000
constexpr int32_t DRAG_SPAN = 216;
constexpr int32_t DRAG_RADIUS = 108;
constexpr int32_t CIRCLE_LIMIT = 122;

int32_t Near(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}  // namespace

ViewPoint SpotCentre(int32_t x, int32_t y)
{
    const int32_t cx = std::clamp(x, -1000, 1000) + 1000;
    const int32_t cy = std::clamp(y, -1000, 1000) + 1000;
    return {cx * VIEW_SPAN / SPAN + SPOT_EDGE, SPOT_BOTTOM - cy * VIEW_SPAN / SPAN};
}

bool IsInSweetSpotCircle(int32_t x, int32_t y)
{
    const double dx = x - SPOT_CIRCLE_CENTRE, dy = SPOT_CIRCLE_CENTRE - y;
    return Near(std::sqrt(dx * dx + dy * dy)) < CIRCLE_LIMIT;
}

ViewPoint DragPosition(int32_t px, int32_t py)
{
    int32_t e = std::clamp(px - SPOT_EDGE, 0, DRAG_SPAN);
    int32_t f = std::clamp(py - SPOT_EDGE, 0, SPOT_DRAG_LIMIT_Y);
    const double de = e - DRAG_RADIUS, df = DRAG_RADIUS - f;
    if (Near(std::sqrt(de * de + df * df)) > DRAG_RADIUS) {
        // Onto the circle, in single precision as the unit's own panel does it.
        const float t = std::atan(static_cast<float>(DRAG_RADIUS - f) / static_cast<float>(e - DRAG_RADIUS));
        const double c = DRAG_RADIUS * std::cos(t), s = DRAG_RADIUS * std::sin(t);
        if (e < DRAG_RADIUS) {
            e = DRAG_RADIUS - Near(c);
            f = DRAG_RADIUS + Near(s);
        } else {
            e = Near(DRAG_RADIUS + c);
            f = DRAG_RADIUS - Near(s);
        }
    }
    return {e * SPAN / DRAG_SPAN - 1000, (DRAG_SPAN - f) * SPAN / DRAG_SPAN - 1000};
}

}  // namespace kestrel
