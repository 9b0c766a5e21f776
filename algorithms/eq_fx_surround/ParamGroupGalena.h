#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Galena stereo pitch shifter (frame algorithm 10). Any thread for the range queries.
class ParamGroupGalena : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 10;
    enum Id : int32_t {
        FEEDBACK_L = 0, FEEDBACK_R = 1, CROSS_L_TO_R = 2, CROSS_R_TO_L = 3, DELAY_L = 4, DELAY_R = 5,
        FB_HI_CUT_L = 6, FB_HI_CUT_R = 7, FB_HI_ATT_L = 8, FB_HI_ATT_R = 9, MAX_DELAY_L = 10, MAX_DELAY_R = 11,
        SPLICE_L = 12, SPLICE_R = 13, PITCH_L = 14, PITCH_R = 15, IN_LEVEL_L = 18, IN_LEVEL_R = 19,
        DRY_LEVEL_L = 20, DRY_LEVEL_R = 21, WET_LEVEL_L = 22, WET_LEVEL_R = 23, PITCH_MODE = 24, EFFECT_MODE = 25,
        PITCH_UNIT = 26,
    };
    // "Pitch Mode" values; "Effect Mode" is enabled at 0.
    static constexpr int32_t MODE_DUAL = 63, MODE_LINKED = 64;
    static constexpr int32_t EFFECT_ENABLED = 0;
    static constexpr int32_t PITCH_MIN = -8192, PITCH_MAX = 8191;

    ParamGroupGalena(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
