#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Lazuli chorus (frame algorithm 16). Any thread for the range queries.
class ParamGroupLazuli : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 16;
    enum Id : int32_t {
        MIX = 2, SPEED = 3, DEPTH = 4, GOLDEN_RATIO = 5, DELAY = 6, OUT_LEVEL = 7, PHASE_INVERT = 8, FEEDBACK = 10,
        FB_HI_CUT = 11, FB_LO_CUT = 12, HI_CUT_ATT = 13, HI_CUT_FREQ = 14, LFO_PHASE = 15, IN_LEVEL = 16,
    };

    ParamGroupLazuli(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
