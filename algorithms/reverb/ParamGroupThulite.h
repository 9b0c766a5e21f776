#pragma once
#include "algorithms/reverb/RoomReverbRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Thulite room reverb (frame algorithm 15): Amber's, with a signed reverb
// diffusion and a high cut of the reverb's own. Any thread for the range queries.
class ParamGroupThulite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 15;
    using enum RoomReverb::Id;
    enum Id : int32_t { XFEED = 20, REV_HI_CUT_FREQ = 21, REV_HI_CUT_ATT = 22 };

    ParamGroupThulite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
