#pragma once
#include "units/sysex_common/SysExTwinAlgoGroup.h"

#include <cstdint>
#include <span>

// The Wren's engine group (1, 2): the Iolite multiband rows (ids 0 to 133) and the unit's I/O rows
// 224 to 231. The loudness measure reads "ITU BS.1770-3" and "ITU BS.1770" above firmware 346.
class WrenParamGroupAlgo : public SysExTwinAlgoGroup {
public:
    static constexpr uint8_t TYPE = 1;
    static constexpr uint8_t GROUP = 2;
    static constexpr int32_t NEW_MEASURE_ABOVE = 346;

    WrenParamGroupAlgo();

    static std::span<const ParamRow> Rows();
};
