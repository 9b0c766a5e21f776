#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Onyx dual delay (frame algorithm 18). Any thread for the range queries.
class ParamGroupOnyx : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 18;
    enum Id : int32_t {
        MIX = 0, IN_LEVEL = 1, OUT_LEVEL = 2, DELAY_1 = 4, DELAY_2 = 5, HI_CUT_FREQ = 6, HI_CUT_ATT = 7, LEVEL_1 = 8,
        PAN_1 = 9, LEVEL_2 = 10, PAN_2 = 11, SPEED = 12, DEPTH = 13, LFO_PHASE = 14, PAN_INVERT = 15, FEEDBACK_1 = 16,
        FEEDBACK_2 = 17, X_FB_1_2 = 18, X_FB_2_1 = 19, LO_FB_ATT = 20, HI_FB_ATT = 21, LO_XOVER = 22, HI_XOVER = 23,
    };

    ParamGroupOnyx(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
