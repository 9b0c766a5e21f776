#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Mica high-resolution stereo equaliser (frame algorithm 29): the relative and
// absolute channel links, the graph's zoom, and per channel an input and output gain and five bands
// (switch, curve, fine frequency, gain). While the absolute link is off the channel names carry
// " L"/" R" or "L "/"R ". Any thread for the range queries.
class ParamGroupMica : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 29;
    static constexpr int32_t PARAM_COUNT = 47;
    static constexpr int32_t RELATIVE_LINK = 0;
    static constexpr int32_t ABSOLUTE_LINK = 1;
    static constexpr int32_t ZOOM = 2;
    static constexpr int32_t IN_GAIN = 3;          // left; the right channel's ids are 22 higher
    static constexpr int32_t OUT_GAIN = 4;
    static constexpr int32_t FIRST_BAND = 5;
    static constexpr int32_t CHANNEL_SIZE = 22;
    static constexpr int32_t CHANNEL_COUNT = 2;
    static constexpr int32_t BAND_COUNT = 5;
    // A band's four ids in order, from its switch.
    enum BandRole : int32_t { SWITCH = 0, CURVE = 1, FREQ = 2, GAIN = 3 };
    // Curve values: shelves, the sixteen bells, then the filters (band 1 also has the 24 dB kinds).
    static constexpr int32_t CURVE_LOW_SHELF = 0;
    static constexpr int32_t CURVE_HIGH_SHELF = 1;
    static constexpr int32_t CURVE_FIRST_BELL = 2;
    static constexpr int32_t CURVE_LAST_BELL = 17;

    static constexpr int32_t BandId(int32_t channel, int32_t band, BandRole role)
    {
        return FIRST_BAND + CHANNEL_SIZE * channel + 4 * band + role;
    }
    static constexpr int32_t ChannelId(int32_t leftId, int32_t channel) { return leftId + CHANNEL_SIZE * channel; }

    ParamGroupMica(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
