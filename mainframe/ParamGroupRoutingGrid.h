#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The routing grid (preset type 5, group 1): 64 unnamed values that the routing page interprets.
class ParamGroupRoutingGrid : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 5;
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t CELLS = 64;

    ParamGroupRoutingGrid();

    static std::span<const ParamRow> Rows();
};
