#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Selenite phaser (frame algorithm 19). Any thread for the range queries.
class ParamGroupSelenite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 19;
    enum Id : int32_t {
        MIX = 0, SPEED = 1, DEPTH = 2, IN_LEVEL = 3, OUT_LEVEL = 4, FEEDBACK = 5, ORDER = 6, FOCUS = 7,
    };

    ParamGroupSelenite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
