#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Obsidian stereo delay (frame algorithm 17). Any thread for the range queries.
class ParamGroupObsidian : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 17;
    enum Id : int32_t {
        IN_LEVEL = 1, OUT_LEVEL = 2, LEFT_DELAY = 4, RIGHT_DELAY = 5, FEEDBACK = 6, FB_LO_CUT = 7, FB_HI_CUT = 8,
        HI_CUT_FREQ = 9, HI_CUT_ATT = 10,
    };

    ParamGroupObsidian(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
