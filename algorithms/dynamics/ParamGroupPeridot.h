#pragma once
#include "device/multiband/MultibandDynamicsGroup.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>

// The parameters of the Peridot multiband processor (frame algorithm 37): the Iolite rows without
// the soft clippers (110, 111) and the loudness measure, with "Emphasis" (123) and "HF Offset"
// (124), and the "All" sets one id higher (125 to 134); 124 rows, ids 0 to 134. Any thread for the
// range queries; names and texts UI thread only.
class ParamGroupPeridot : public MultibandDynamicsGroup {
public:
    static constexpr int32_t ALGORITHM = 37;
    static constexpr int32_t LAST_ID = 134;
    enum Id : int32_t {
        CHANNEL_MODE = 2, LIM_THRESHOLD_A = 108, LIM_THRESHOLD_B = 109, LIMIT_LINK = 113, DXP_MODE = 122,
        EMPHASIS = 123, HF_OFFSET = 124, ALL_A = 125, ALL_B = 130,
    };

    ParamGroupPeridot(uint8_t type, uint8_t group);

    // Made from the Iolite rows once, on the first call; any thread.
    static std::span<const ParamRow> Rows();
};
