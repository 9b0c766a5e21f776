/*
 * Computes a compressor band's static gain as the sum of two amplitudes, converted back to dB: a
 * fixed floor from the table, and the band's gain shifted by an offset and a threshold term. DXP
 * mode picks the table half and the ratio value picks the row. The table is constant and no state
 * is kept between calls.
 */
#include "device/multiband/IoliteFiveBandGain.h"

#include <cmath>

namespace {

constexpr float OFF_OFFSET = 0.0f;
constexpr float OFF_FLOOR = -200.0f;   // 10^-10: the floor term vanishes

constexpr float OFF_RATIOS[IOLITE_FIVE_BAND_GAIN_ROWS] = {1.0f,  1.03f, 1.06f, 1.12f, 1.18f, 1.25f,
                                                          1.32f, 1.4f,  1.5f,  1.6f,  1.7f,  1.8f,
                                                          1.9f,  2.0f,  2.5f,  3.2f,  4.0f,  5.6f,
                                                          8.0f,  16.0f, 32.0f, 64.0f, 128.0f};

constexpr std::array<IoliteFiveBandGainRow, IOLITE_FIVE_BAND_GAIN_ROWS> MakeOffHalf()
{
    std::array<IoliteFiveBandGainRow, IOLITE_FIVE_BAND_GAIN_ROWS> rows{};
    for (int32_t r = 0; r < IOLITE_FIVE_BAND_GAIN_ROWS; ++r)
        rows[static_cast<size_t>(r)] = {OFF_RATIOS[r], OFF_OFFSET, OFF_FLOOR};
    return rows;
}

}  // namespace

// The header's extern declaration gives this const array external linkage. In the DXP half several
// rows share ratio 4 and differ in offset and floor, so a row is identified by its index, not its
// ratio.
const std::array<std::array<IoliteFiveBandGainRow, IOLITE_FIVE_BAND_GAIN_ROWS>, 2> IoliteFiveBandGainTable{{
    MakeOffHalf(),
    {{
        {1.0f, -200.0f, 0.0f},
        {1.06f, -13.74f, -2.0f},
        {1.18f, -13.74f, -2.0f},
        {1.32f, -13.74f, -2.0f},
        {1.5f, -13.74f, -2.0f},
        {1.7f, -13.74f, -2.0f},
        {2.0f, -13.74f, -2.0f},
        {2.5f, -13.74f, -2.0f},
        {3.2f, -13.74f, -2.0f},
        {4.0f, -13.74f, -2.0f},
        {4.0f, -12.04f, -2.5f},
        {4.0f, -10.69f, -3.0f},
        {4.0f, -9.59f, -3.5f},
        {4.0f, -8.66f, -4.0f},
        {4.0f, -7.87f, -4.5f},
        {4.0f, -7.18f, -5.0f},
        {5.6f, -7.18f, -5.0f},
        {8.0f, -7.18f, -5.0f},
        {16.0f, -7.18f, -5.0f},
        {32.0f, -7.18f, -5.0f},
        {128.0f, -7.18f, -5.0f},
        {128.0f, -6.57f, -5.5f},
        {128.0f, -6.02f, -6.02f},
    }},
}};

float IoliteFiveBandGain(float gainDb, float thresholdDb, int32_t ratio, int32_t dxp)
{
    if (ratio < 0 || ratio >= IOLITE_FIVE_BAND_GAIN_ROWS)
        return 0.0f;
    const IoliteFiveBandGainRow& row = IoliteFiveBandGainTable[dxp != 0 ? 1 : 0][static_cast<size_t>(ratio)];
    const double a = gainDb;
    const double b = thresholdDb;
    // With ratio 4 and a threshold of -20 dB this is (0.25 - 1) * -20 = 15 dB; with DXP off the
    // threshold has no effect.
    const double h = dxp != 0 ? (1.0 / static_cast<double>(row.ratio) - 1.0) * b : 0.0;
    const double sum = std::pow(10.0, static_cast<double>(row.floor) * 0.05) +
                       std::pow(10.0, (h + a + static_cast<double>(row.offset)) * 0.05);
    // 20 * log10 returns to dB and 8 scales to eighths: with DXP off a gain of 6 dB gives about
    // 48.
    return static_cast<float>(8.0 * 20.0 * std::log10(sum));
}
