#pragma once
#include <array>
#include <cstdint>

// One row of the band-gain table: the compressor's ratio, the offset and the floor in dB.
struct IoliteFiveBandGainRow {
    float ratio;
    float offset;
    float floor;
};

// Two halves (DXP mode off, on) of 23 rows, indexed by the band's ratio value.
constexpr int32_t IOLITE_FIVE_BAND_GAIN_ROWS = 23;
extern const std::array<std::array<IoliteFiveBandGainRow, IOLITE_FIVE_BAND_GAIN_ROWS>, 2> IoliteFiveBandGainTable;

// The static gain of a compressor band in eighths of a dB from its gain and threshold in dB, its
// ratio value (0..22) and the DXP mode (0 off). A ratio value outside 0..22 gives 0.
float IoliteFiveBandGain(float gainDb, float thresholdDb, int32_t ratio, int32_t dxp);
