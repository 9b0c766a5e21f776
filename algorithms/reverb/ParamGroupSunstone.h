#pragma once
#include "algorithms/reverb/EarlyReflectionGroup.h"

#include <array>
#include <cstdint>
#include <span>

// The parameters of the Sunstone early-reflection generator (frame algorithm 35), Sodalite over six
// outputs: X and Y of the dry source with Bleed and Focus, the shade EQ from id 12 and 24 taps
// from id 22 panned over the full circle. Any thread for the range queries.
class ParamGroupSunstone : public EarlyReflectionGroup {
public:
    static constexpr int32_t ALGORITHM = 35;
    enum Id : int32_t { X_POS = 8, Y_POS = 9, BLEED = 10, FOCUS = 11, SHADE_EQ = 12, APPLY = 21, FIRST_TAP = 22 };
    static constexpr int32_t PARAM_COUNT = 166;
    static constexpr int32_t PAN_MAX = 63;
    static constexpr int32_t FIRST_FORMAT = 4;

    ParamGroupSunstone(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
    static const Layout LAYOUT;
    // The degrees of a pan magnitude 0..63 (63: behind).
    static const std::array<int16_t, PAN_MAX + 1> PAN_DEGREES;
};
