#pragma once
#include "device/eq/EqBandList.h"
#include "device/multiband/EqSplitBands.h"

#include <cstdint>
#include <span>

// The Jade equaliser's four bands (Lo, Mid1, Mid2, Hi) of either channel for the EQ view.
class JadeEqBands {
public:
    static std::span<const EqSplitBand> Bands();
    // The switched-on bands of channel 0 or 1 (another channel reads as 0).
    static EqBandList Build(const EqSplitBands::Reader& read, int32_t channel);
};
