#pragma once
#include "algorithms/reverb/ParamGroupScape.h"

#include <cstdint>
#include <span>

// The parameters of the Kernite room reverb (frame algorithm 5, the Finch unit's id 2): two
// sources at front positions of one of the scape rooms. Range and list queries: any thread.
class ParamGroupKernite : public ParamGroupScape {
public:
    static constexpr int32_t ALGORITHM = 5;
    enum Id : int32_t {
        MASTER_DECAY = 0, REVERB_SIZE = 1, EARLY_START = 2, PRE_DELAY = 3, EARLY_LEVEL = 4, REVERB_LEVEL = 5,
        DRY_LEVEL = 6, IN_LEVEL = 7, OUT_LEVEL = 8, LOCATION_TYPE = 9, LISTENING_POS = 10, SOURCE_1 = 11,
        SOURCE_2 = 12, EARLY_STOP = 13, REVERB_DIFFUSE = 14, MOD_TYPE = 15, MOD_DEPTH = 16, MOD_RATE = 17,
        LO_COLOR = 18, HI_COLOR = 19, DECREASE = 20, REVERB_TYPE = 21, LO_CUT = 22, LO_DAMP = 23, HI_CUT = 24,
        HI_SOFTEN = 25, LO_DECAY = 26, LOMID_DECAY = 27, HIMID_DECAY = 28, HI_DECAY = 29, LO_XOVER = 30,
        MID_XOVER = 31, HI_XOVER = 32, DRY_PAN = 33, REVERB_WIDTH = 34, REVERB_DELAY = 35, REVERB_MUTE = 36,
        EARLY_MUTE = 37,
    };

    ParamGroupKernite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
