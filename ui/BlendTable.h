#pragma once
#include <cstdint>

// The lookup tables of one opacity (0 to 255), built once per drawing call, never per pixel.
// K = floor(256 x opacity / 255); T[i] = floor(i x K / 256) approximates i x opacity / 255;
// D[x] = sign(x) x floor(|x| x K / 256) for x = -255..255 moves an opaque pixel towards its source.
class BlendTable {
public:
    explicit BlendTable(int32_t opacity);

    // T[i] of one opacity without building the table (a fill needs only T[255]).
    static uint8_t TOf(int32_t opacity, int32_t i);

    int32_t Opacity() const { return m_opacity; }
    int32_t K() const { return m_k; }
    uint8_t T(int32_t i) const { return m_t[i]; }
    int32_t D(int32_t x) const { return m_d[x + 255]; }
    const uint8_t* TTable() const { return m_t; }
    const int16_t* DTable() const { return m_d + 255; }   // index -255..255

private:
    int32_t m_opacity;
    int32_t m_k;
    uint8_t m_t[256];
    int16_t m_d[511];
};
