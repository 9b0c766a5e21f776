#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Moonstone high-resolution six-channel equaliser (frame algorithm 32): the
// graph's scale, and per channel (L, R, C, LFE, SL, SR) an input and output gain, a link group
// (0 none, 1..3 "Link A".."Link C") and five bands (switch, curve, fine frequency, gain). Names
// carry no channel decoration. Any thread for the range queries.
class ParamGroupMoonstone : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 32;
    static constexpr int32_t PARAM_COUNT = 139;
    static constexpr int32_t SCALE = 0;
    static constexpr int32_t IN_GAIN = 1;         // channel 1's; each further channel's are 23 higher
    static constexpr int32_t OUT_GAIN = 2;
    static constexpr int32_t LINK = 3;
    static constexpr int32_t FIRST_BAND = 4;
    static constexpr int32_t CHANNEL_SIZE = 23;
    static constexpr int32_t CHANNEL_COUNT = 6;
    static constexpr int32_t BAND_COUNT = 5;
    static constexpr int32_t LINK_GROUPS = 3;
    static constexpr int32_t BAND_PARAMS = CHANNEL_COUNT * 4 * BAND_COUNT;   // the links' dependants
    // A band's four ids in order, from its switch.
    enum BandRole : int32_t { SWITCH = 0, CURVE = 1, FREQ = 2, GAIN = 3 };

    static constexpr int32_t ChannelId(int32_t firstChannelId, int32_t channel)
    {
        return firstChannelId + CHANNEL_SIZE * channel;
    }
    static constexpr int32_t BandId(int32_t channel, int32_t band, BandRole role)
    {
        return FIRST_BAND + CHANNEL_SIZE * channel + 4 * band + role;
    }

    ParamGroupMoonstone(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
