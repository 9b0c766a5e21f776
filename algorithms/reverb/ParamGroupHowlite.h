#pragma once
#include "algorithms/reverb/ParamGroupHalite.h"

#include <cstdint>
#include <span>

// The parameters of the Howlite surround reverb (frame algorithm 2, the Finch unit's id 5):
// Halite's group with front and rear decay, delay and level. Rev. Type's range stops at Fast Wide
// (4) while its list steps on to Alive Wide (5). Any thread for the range and list queries.
class ParamGroupHowlite : public ParamGroupHalite {
public:
    static constexpr int32_t ALGORITHM = 2;
    enum Id : int32_t {
        FRONT_LEVEL = 28, REAR_LEVEL = 30, FRONT_DECAY = 45, REAR_DECAY = 46, FRONT_DELAY = 47, REAR_DELAY = 48,
        REV_DEPTH = 50,
    };

    ParamGroupHowlite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
