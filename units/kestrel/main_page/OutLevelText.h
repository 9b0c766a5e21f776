#pragma once
#include <array>
#include <cstdint>
#include <string>

// The level text of the main page's output strip, from the unit's values the strip hands in.
namespace kestrel {

// Level step to dB: 0 is off (-120), 1..84 whole dB from -119, from 85 half dB from -35.5.
double FaderStepToDb(int32_t step);
// "%.1f dB", or "Off" at -120.
std::string FormatFaderDb(double db);

struct OutLevelValues {
    int32_t set = 0;              // input 597: 0..2, 3 the headphones
    int32_t masterStep = 0;       // input 585
    int32_t referenceSelect = 0;  // input 589: 0 the master level, 1..3 reference level 1..3
    std::array<int32_t, 3> referenceSteps{};   // input 590..592
    int32_t dimOn = 0;            // input 587
    int32_t dimStep = 0;          // input 588
    int32_t absoluteDisplay = 0;  // output 691: 1 absolute
    int32_t setReady = 0;         // output 697 + 302 s
    int32_t acousticDb = 0;       // calibration 1673 + s
};
constexpr int32_t DIM_OFF_STEP = 156;   // 0 dB
// The output strip's level text (the cut state is shown apart): the dimmed level relative in dB,
// or "%.1f dB SPL" over the set's acoustical level ("-.- dB SPL" at 0 and below).
std::string OutLevelText(const OutLevelValues& v);

}  // namespace kestrel
