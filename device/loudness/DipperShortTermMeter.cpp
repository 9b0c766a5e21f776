/*
 * Draws two level bars with a tick scale at the outer edges and two range brackets near the
 * centre. Create stores the meter numbers and clears the stamp; a device-data notification then
 * invalidates the ball when the left bar's stamp has moved, and Draw reads the current values
 * afresh. The static helpers turn sizes and rows into rectangles, and Draw uses the same ones.
 */
#include "device/loudness/DipperShortTermMeter.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/DipperGraph.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t CELLS = 5;
constexpr int32_t TICKS_PER_CELL = 2;
constexpr int32_t LONG_TICK = 8, SHORT_TICK = 4;

}  // namespace

int32_t DipperShortTermMeter::LevelY(int32_t height, int32_t division, double topLevel, int32_t meter)
{
    // The whole height here, where the graph uses one row less.
    return DipperGraph::ScaleRow(height, division, topLevel, meter);
}

UiRect DipperShortTermMeter::LeftBar(int32_t, int32_t height, int32_t y)
{
    // The bar hangs from row y to the bottom edge, so a smaller y gives a taller bar.
    return UiRect(0, y, SCALE_WIDTH, height);
}

UiRect DipperShortTermMeter::RightBar(int32_t width, int32_t height, int32_t y)
{
    return UiRect(width - SCALE_WIDTH, y, width, height);
}

std::array<UiRect, 3> DipperShortTermMeter::Bracket(bool left, int32_t width, int32_t ya, int32_t yb)
{
    if (left) {
        // At width 60 the left bracket spans x 24 to 28 and the right one 32 to 36. Their upright
        // strokes are at 27 and 32, so the open sides face the bars.
        const int32_t x = static_cast<int32_t>(width / 2.0 - 6);
        return {UiRect(x, ya, x + 4, ya + 1), UiRect(x + 3, ya + 1, x + 4, yb - 2), UiRect(x, yb - 2, x + 4, yb - 1)};
    }
    const int32_t x = static_cast<int32_t>(width / 2.0 + 2);
    return {UiRect(x, ya, x + 4, ya + 1), UiRect(x, ya + 1, x + 1, yb - 2), UiRect(x, yb - 2, x + 4, yb - 1)};
}

DipperShortTermMeter::DipperShortTermMeter() = default;
DipperShortTermMeter::~DipperShortTermMeter() = default;

bool DipperShortTermMeter::Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent,
                                  const Meters& meters)
{
    m_meters = meters;
    m_stamp = 0;
    return CreateScaled(x, y, width, height, module, parent);
}

bool DipperShortTermMeter::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // One stamp stands for all six meters: a change in another meter alone does not cause a redraw
    // here.
    if (code == NOTIFY_DEVICE_DATA && StampMoved(m_meters.leftBar, m_stamp))
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

void DipperShortTermMeter::DrawScale(int32_t x, int32_t y, ImageView& canvas, int32_t left)
{
    // A tick every half division, the longer ones on the division lines.
    const int32_t h = Height();
    for (int32_t t = 0; t <= CELLS * TICKS_PER_CELL; ++t) {
        // The last tick would fall just below the ball: at height 100, t = 10 gives row 100, which
        // is held to 99.
        const int32_t row = std::min(h - 1, t * h / (CELLS * TICKS_PER_CELL));
        const int32_t length = t % TICKS_PER_CELL == 0 ? LONG_TICK : SHORT_TICK;
        // A left of 0 also selects the side: those ticks grow from the left edge, the others end
        // at the right edge of their strip.
        const UiRect tick = left == 0 ? UiRect(0, row, length, row + 1) : UiRect(left + SCALE_WIDTH - length, row, left + SCALE_WIDTH, row + 1);
        UiFillRect(x, y, canvas, &tick, SCALE_COLOR, 255);
    }
}

bool DipperShortTermMeter::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t w = Width(), h = Height();
    const UiRect all(0, 0, w, h);
    UiFillRect(x, y, canvas, &all, 0, 255);
    DrawScale(x, y, canvas, 0);
    DrawScale(x, y, canvas, w - SCALE_WIDTH);
    // Background and scales are drawn without a device too, so the meter looks empty and not
    // missing.
    if (!m_device)
        return true;
    const auto level = [this, h](int meter) {
        return LevelY(h, Division(), TopLevel(), MeterValue(meter));
    };
    const UiRect bars[] = {LeftBar(w, h, level(m_meters.leftBar)), RightBar(w, h, level(m_meters.rightBar))};
    // The bars cover the same strips as the ticks, so they are drawn afterwards and with partial
    // opacity.
    for (const UiRect& r : bars)
        UiFillRect(x, y, canvas, &r, BAR_COLOR, BAR_OPACITY);
    const auto left = Bracket(true, w, level(m_meters.leftLow), level(m_meters.leftHigh));
    const auto right = Bracket(false, w, level(m_meters.rightLow), level(m_meters.rightHigh));
    for (const auto* rects : {&left, &right})
        for (const UiRect& r : *rects)
            UiFillRect(x, y, canvas, &r, m_meters.bracketColor, BRACKET_OPACITY);
    return true;
}
