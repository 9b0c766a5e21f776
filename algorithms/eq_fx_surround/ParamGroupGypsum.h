#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Gypsum eight-channel pitch shifter (frame algorithm 12): channels 1-4 and
// 5-8 each have a pitch, a maximum delay and a splice size. Any thread for the range queries.
class ParamGroupGypsum : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 12;
    enum Id : int32_t {
        IN_LEVEL = 0, DRY_LEVEL = 1, WET_LEVEL = 2, MODE = 3, PITCH_1 = 4, PITCH_2 = 5, DELAY_1 = 6, DELAY_2 = 7,
        SPLICE_1 = 8, SPLICE_2 = 9, ADDITIONAL_DELAY = 10, PITCH_UNITS = 11, DELAY_UNITS = 12,
    };
    static constexpr int32_t MODE_LINK = 0;
    // Two semitones either way.
    static constexpr int32_t PITCH_MIN = -1365, PITCH_MAX = 1365;

    ParamGroupGypsum(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
