#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The frame's general system settings (preset type 6, group 0): clock, time code, scene recall and
// the power display. Several ranges and texts follow the card in slot 0 and the clock mode.
class ParamGroupSysGeneral : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 6;
    static constexpr uint8_t GROUP = 0;

    ParamGroupSysGeneral();

    static std::span<const ParamRow> Rows();
};
