#include "ui/BlendTable.h"

BlendTable::BlendTable(int32_t opacity)
{
    m_opacity = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
    m_k = 256 * m_opacity / 255;
    for (int32_t i = 0; i < 256; ++i)
        m_t[i] = static_cast<uint8_t>((i * m_k) >> 8);
    for (int32_t x = -255; x <= 255; ++x) {
        const int32_t magnitude = ((x < 0 ? -x : x) * m_k) >> 8;
        m_d[x + 255] = static_cast<int16_t>(x < 0 ? -magnitude : magnitude);
    }
}
