/*
 * Turns a clamped opacity into integer scaling tables; 255 gives K = 256, which leaves every value
 * unchanged.
 */
#include "ui/BlendTable.h"

namespace {

int32_t ClampOpacity(int32_t opacity)
{
    return opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
}

}  // namespace

uint8_t BlendTable::TOf(int32_t opacity, int32_t i)
{
    return static_cast<uint8_t>((i * (256 * ClampOpacity(opacity) / 255)) >> 8);
}

BlendTable::BlendTable(int32_t opacity)
{
    m_opacity = ClampOpacity(opacity);
    m_k = 256 * m_opacity / 255;
    for (int32_t i = 0; i < 256; ++i)
        m_t[i] = static_cast<uint8_t>((i * m_k) >> 8);
    for (int32_t x = -255; x <= 255; ++x) {
        // Shifting the magnitude rounds towards zero for both signs; shifting a negative product
        // would round it away from zero.
        const int32_t magnitude = ((x < 0 ? -x : x) * m_k) >> 8;
        m_d[x + 255] = static_cast<int16_t>(x < 0 ? -magnitude : magnitude);
    }
}
