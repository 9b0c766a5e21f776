#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Azurite reverb with three-band decay and modulation (frame algorithm 14).
// Any thread for the range queries.
class ParamGroupAzurite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 14;
    enum Id : int32_t {
        IN_LEVEL = 1, OUT_LEVEL = 2, DECAY = 4, LO_DECAY = 5, MID_DECAY = 6, HI_DECAY = 7, DIFFUSE = 8, LO_XOVER = 9,
        MID_XOVER = 10, HI_XOVER = 11, HI_CUT_ATT = 12, HI_CUT_FREQ = 13, DISTANCE = 14, PRE_DELAY = 15, RATE = 16,
        DEPTH = 17, DIFFUSE_TYPE = 18,
    };

    ParamGroupAzurite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
