#pragma once
#include "units/gannet_egret/ParamGroupGannetAlgo.h"

#include <cstdint>
#include <span>

// The Gannet's engine group (1, 2): its engine rows and the unit's I/O rows 224 to 231, the
// digital input read "AES3-id" or "S/PDIF".
class GannetParamGroupAlgo : public ParamGroupGannetAlgo {
public:
    static constexpr uint8_t TYPE = 1;
    static constexpr uint8_t GROUP = 2;

    GannetParamGroupAlgo();

    static std::span<const ParamRow> Rows();
};
