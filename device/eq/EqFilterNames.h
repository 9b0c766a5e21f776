#pragma once
#include <span>

// The texts of a combined EQ filter value: 0..16 notches, 17..33 bells, 34..37 shelves, 38..39 cuts;
// the index within a class picks the width, the slope or the cut's characteristic.
inline constexpr const char* const kEqCombinedFilterNames[] = {
    "Notch: 0.02 oct", "Notch: 0.03 oct", "Notch: 0.04 oct", "Notch: 0.05 oct", "Notch: 0.06 oct",
    "Notch: 0.08 oct", "Notch: 0.10 oct", "Notch: 0.12 oct", "Notch: 0.16 oct", "Notch: 0.20 oct",
    "Notch: 0.25 oct", "Notch: 0.32 oct", "Notch: 0.40 oct", "Notch: 0.50 oct", "Notch: 0.60 oct",
    "Notch: 0.80 oct", "Notch: 1.00 oct", "Param: 0.10 oct", "Param: 0.12 oct", "Param: 0.16 oct",
    "Param: 0.20 oct", "Param: 0.25 oct", "Param: 0.32 oct", "Param: 0.40 oct", "Param: 0.50 oct",
    "Param: 0.63 oct", "Param: 0.80 oct", "Param: 1.00 oct", "Param: 1.25 oct", "Param: 1.60 oct",
    "Param: 2.00 oct", "Param: 2.50 oct", "Param: 3.20 oct", "Param: 4.00 oct", "Shelve: 3 dB/oct",
    "Shelve: 6 dB/oct", "Shelve: 9 dB/oct", "Shelve: 12 dB/oct", "Cut: Bessel", "Cut: Butterworth"};
// A mid band has no shelves and no cuts.
inline constexpr std::span<const char* const> kEqMidFilterNames{kEqCombinedFilterNames, 34};

// The split form of the same: the filter type, then the width parameter each type uses.
inline constexpr const char* const kEqFilterTypeNames[] = {"Param.", "Notch", "Shelve", "Cut"};
inline constexpr const char* const kEqBellWidthNames[] = {
    "0.1 oct", "0.12 oct", "0.16 oct", "0.2 oct", "0.25 oct", "0.32 oct", "0.4 oct", "0.5 oct", "0.63 oct",
    "0.8 oct", "1.0 oct", "1.25 oct", "1.6 oct", "2.0 oct", "2.5 oct", "3.2 oct", "4.0 oct"};
inline constexpr const char* const kEqNotchWidthNames[] = {
    "0.02 oct", "0.03 oct", "0.04 oct", "0.05 oct", "0.06 oct", "0.08 oct", "0.1 oct", "0.12 oct", "0.16 oct",
    "0.2 oct", "0.25 oct", "0.32 oct", "0.4 oct", "0.5 oct", "0.6 oct", "0.8 oct", "1.0 oct"};
inline constexpr const char* const kEqShelfSlopeNames[] = {"3 dB/oct", "6 dB/oct", "9 dB/oct", "12 dB/oct"};
inline constexpr const char* const kEqCutNames[] = {"Bessel", "Butterworth"};
