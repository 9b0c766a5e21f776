#pragma once
#include "algorithms/reverb/EarlyReflectionGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Sodalite early-reflection generator (frame algorithm 34): the globals, the
// shade EQ from id 9 and 24 taps from id 19, panned over L C R. Any thread for the range queries.
class ParamGroupSodalite : public EarlyReflectionGroup {
public:
    static constexpr int32_t ALGORITHM = 34;
    enum Id : int32_t { POSITION = 8, SHADE_EQ = 9, APPLY = 18, FIRST_TAP = 19 };
    static constexpr int32_t PARAM_COUNT = 163;
    static constexpr int32_t PAN_MAX = 30;

    ParamGroupSodalite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
    static const Layout LAYOUT;
};
