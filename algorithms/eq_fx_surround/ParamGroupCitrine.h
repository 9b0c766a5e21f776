#pragma once
#include "algorithms/eq_fx_surround/ToolboxRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Citrine 5.1 toolbox (frame algorithm 8): per input and output channel a
// mute/solo word and a trim, input delays and phase, bass management, output format with its
// mix levels and limiter, the output level control and the calibration generator. Any thread for
// the range queries.
class ParamGroupCitrine : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 8;
    static constexpr int32_t PARAM_COUNT = 77;
    static constexpr int32_t ID_COUNT = 79;
    enum Id : int32_t {
        REF_SELECT = 55, FADER = 56, REF_LEVEL_1 = 57, PHASE_FIRST = 60, SAMPLE_DELAY_FIRST = 66,
        DELAY_FIRST = 72, BYPASS_DISABLE = 78,
    };
    static constexpr int32_t REF_MUTED = 4;

    ParamGroupCitrine(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
