#pragma once
#include "device/params/ParamRow.h"
#include "device/multiband/MultibandDynamicsGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Malachite down-mix and loudness processor (frame algorithm 47): 132 rows,
// ids 0 to 140. Names carry a channel suffix by the configuration (2); the ratios' names and
// texts follow the DXP mode (122); the crossovers 5 to 8 stay between their neighbours' current
// values. Any thread for the range queries; names and texts UI thread only.
class ParamGroupMalachite : public MultibandDynamicsGroup {
public:
    static constexpr int32_t ALGORITHM = 47;
    static constexpr int32_t LAST_ID = 140;
    enum Id : int32_t {
        CONFIGURATION = 2, XOVER_LO = 5, XOVER_LO_MID = 6, XOVER_HI_MID = 7, XOVER_HI = 8, DELAY_A = 9,
        DELAY_B = 10, LOOK_AHEAD = 11, BANDS_A = 14, BANDS_B = 39, EQ_BYPASS = 64, TRIM_A = 105, TRIM_B = 106,
        LIM_THRESHOLD_A = 108, LIM_THRESHOLD_B = 109, SOFT_CLIP_B = 111, LIMIT_LINK = 113, DELAY_UNIT = 120,
        DXP_MODE = 122, ALL_A = 131, ALL_B = 136,
    };

    ParamGroupMalachite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
