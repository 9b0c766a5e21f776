#pragma once
#include "algorithms/reverb/ParamGroupScape.h"

#include <cstdint>
#include <span>

// The parameters of the Pumice 5.1 stem reverb (frame algorithm 4): a 5.1 input in one of the
// scape rooms, front and surround colours and a decay multiplier per channel. Id 19 does not
// exist. Range and list queries: any thread.
class ParamGroupPumice : public ParamGroupScape {
public:
    static constexpr int32_t ALGORITHM = 4;
    enum Id : int32_t {
        MASTER_DECAY = 0, REVERB_SIZE = 1, LO_COLOR = 2, HI_COLOR = 3, PRE_DELAY = 4, EARLY_START = 5,
        EARLY_LEVEL = 6, REVERB_LEVEL = 7, DRY_LEVEL = 8, FRONT_LEVEL = 9, CENTER_LEVEL = 10, SURR_LEVEL = 11,
        IN_LEVEL = 12, OUT_LEVEL = 13, LOCATION_TYPE = 14, VARIATION = 15, EARLY_SIZE = 16, OUTPUT_FORMAT = 17,
        CENTER_CHANNEL = 18, FR_ER_LO = 20, FR_ER_HI = 21, SR_ER_LO = 22, SR_ER_HI = 23, FR_REV_LO = 24,
        FR_REV_MID = 25, FR_REV_HI = 26, SR_REV_LO = 27, SR_REV_MID = 28, SR_REV_HI = 29, C_DECAY = 30,
        L_DECAY = 31, R_DECAY = 32, SL_DECAY = 33, SR_DECAY = 34, MOD_TYPE = 35, MOD_DEPTH = 36, MOD_RATE = 37,
    };

    ParamGroupPumice(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
