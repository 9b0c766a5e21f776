#pragma once
#include "algorithms/reverb/ParamGroupScape.h"

#include <cstdint>
#include <span>

// The parameters of the Olivine 5.1/6.1 effect reverb (frame algorithm 22): one room whose reverb
// feeds the front and the surround channels, with a filter block for each (front at 35, surround
// at 46) that Link ties together. Fr. Restriction tops out at "30 deg." with 6.1 output. Range and
// list queries: any thread.
class ParamGroupOlivine : public ParamGroupScape {
public:
    static constexpr int32_t ALGORITHM = 22;
    static constexpr int32_t FRONT_BLOCK = 35;
    static constexpr int32_t SURROUND_BLOCK = 46;
    enum Id : int32_t {
        MASTER_DECAY = 0, REVERB_SIZE = 1, EARLY_START = 2, PRE_DELAY = 3, EARLY_LEVEL = 4, REVERB_LEVEL = 5,
        DRY_LEVEL = 6, FR_LR_LEVEL = 7, CENTER_LEVEL = 8, SURR_LEVEL = 9, IN_LEVEL = 10, OUT_LEVEL = 11,
        LOCATION_TYPE = 12, VARIATION = 13, EARLY_STOP = 14, OUTPUT_FORMAT = 15, CENTER_CHANNEL = 16,
        REV_DIFFUSE = 17, C_DECAY = 18, L_DECAY = 19, R_DECAY = 20, SL_DECAY = 21, SR_DECAY = 22, MOD_TYPE = 23,
        MOD_DEPTH = 24, MOD_RATE = 25, ER_LO_COLOR = 26, ER_HI_COLOR = 27, ER_FR_LEVEL = 28, ER_SURR_LEVEL = 29,
        ER_DECREASE = 30, REVERB_TYPE = 31, FR_RESTRICTION = 32, SURR_RESTRICTION = 33, LINK = 34,
        CENTER_SURR = 57,
    };
    // Offsets in a filter block.
    enum BlockId : int32_t {
        B_LO_CUT = 0, B_LO_DAMP = 1, B_HI_CUT = 2, B_HI_SOFTEN = 3, B_LO_DECAY = 4, B_LOMID_DECAY = 5,
        B_HIMID_DECAY = 6, B_HI_DECAY = 7, B_LO_XOVER = 8, B_MID_XOVER = 9, B_HI_XOVER = 10,
    };
    static constexpr int32_t FORMAT_61 = 1;
    static constexpr int32_t LINKED = 1;

    ParamGroupOlivine(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
