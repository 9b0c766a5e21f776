#pragma once
#include "algorithms/reverb/RoomReverbRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Amber room reverb (frame algorithm 13). Any thread for the range queries.
class ParamGroupAmber : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 13;
    using enum RoomReverb::Id;
    enum Id : int32_t { EARLY_DIFFUSE = 22, XFEED = 23 };

    ParamGroupAmber(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
