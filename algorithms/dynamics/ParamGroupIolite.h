#pragma once
#include "device/multiband/MultibandDynamicsGroup.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>

// The parameters of the Iolite multiband dynamics processor (frame algorithm 26): 125 rows, ids 0
// to 133. Names carry a channel suffix by the channel mode (2); the ratios' names and texts follow
// the DXP mode (122); the crossovers 5 to 8 stay between their neighbours' current values. Any
// thread for the range queries; names and texts UI thread only.
class ParamGroupIolite : public MultibandDynamicsGroup {
public:
    static constexpr int32_t ALGORITHM = 26;
    static constexpr int32_t LAST_ID = 133;
    enum Id : int32_t {
        CHANNEL_MODE = 2, HI_CUT = 4, XOVER_LO = 5, XOVER_LO_MID = 6, XOVER_HI_MID = 7, XOVER_HI = 8, DELAY_A = 9,
        DELAY_B = 10, LOOK_AHEAD = 11, LIM_THRESHOLD_A = 108, LIM_THRESHOLD_B = 109, LIMIT_LINK = 113,
        DELAY_UNIT = 120, DXP_MODE = 122,
    };

    ParamGroupIolite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
    static const MultibandCompBlock& Block();
    static const MultibandGroupLayout& Layout();
};
