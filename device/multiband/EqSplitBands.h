#pragma once
#include "device/eq/EqBandList.h"

#include <cstdint>
#include <functional>
#include <span>

// The ids of an EQ band whose filter is a parameter of its own (0 "Param.", 1 "Notch", 2 "Shelve",
// 3 "Cut") and whose width in use is the parameter first width + filter: the bell width, the notch
// width, the shelf slope or the cut's characteristic (0 Bessel, 1 Butterworth).
struct EqSplitBand {
    int32_t on;           // -1: a band that is always on
    int32_t filter;
    int32_t gain;         // 0..240: (v - 120) / 10 dB
    int32_t depth;        // 0..100: GainParamToDb (v - 100)
    int32_t frequency;    // grid point v, 2v - 240 above 240
    int32_t firstWidth;
    int32_t filterMax;    // the band's highest filter value
    bool low;             // its shelf is a low shelf and its cut a high-pass
};

// The band list of split-filter bands for the EQ view (96 kHz, 266 points). UI thread only.
class EqSplitBands {
public:
    using Reader = std::function<int32_t(int32_t id)>;

    // Every band that is switched on, its ids moved by `offset`. A filter outside 0..filterMax or a
    // width outside its table draws the band as unity; no id past the band's own widths is read.
    static EqBandList Build(const Reader& read, std::span<const EqSplitBand> bands, int32_t offset);
};
