#pragma once
#include "algorithms/eq_fx_surround/ToolboxRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Coral eight-channel toolbox (frame algorithm 28): Citrine's generator,
// bass, format and limiter rows 24 ids higher, eight channels' solo words, trims, delays and
// phase, and a fader, delay and mute for the 5.1 group and for channels 7 and 8. Any thread for
// the range queries.
class ParamGroupCoral : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 28;
    static constexpr int32_t PARAM_COUNT = 91;
    static constexpr int32_t ID_COUNT = 93;
    enum Id : int32_t {
        OUT_WORD_FIRST = 16, MS_DELAY_FIRST = 32, SAMPLE_DELAY_FIRST = 40, MUTE_51 = 79, FADER_51 = 80,
        DELAY_51 = 81, MUTE_78 = 82, FADER_78 = 83, DELAY_78 = 84, PHASE_FIRST = 85,
    };

    ParamGroupCoral(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
