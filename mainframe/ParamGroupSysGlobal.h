#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The frame's GPI thresholds and voltage (preset type 6, group 127), in thousandths of a volt.
class ParamGroupSysGlobal : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 6;
    static constexpr uint8_t GROUP = 127;

    ParamGroupSysGlobal();

    static std::span<const ParamRow> Rows();
};
