#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

// The parameters of the Sard eight-channel equaliser and delay (frame algorithm 27): the link mode
// and five link switches, then eight channel blocks of 21 ids (bypass, levels, delay, samples and
// four bands of filter, frequency, gain and notch depth). Names carry the channel or pair the link
// state gives them (SardLinkState), so every link switch marks all the other parameters changed.
// Any thread for the range queries; names are UI thread only.
class ParamGroupSard : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 27;
    static constexpr int32_t PARAM_COUNT = 174;
    static constexpr int32_t FIRST_CHANNEL_ID = 6;
    static constexpr int32_t CHANNEL_SIZE = 21;
    static constexpr int32_t BAND_COUNT = 4;   // Lo, Mid1, Mid2, Hi
    // Offsets within a channel block.
    enum Offset : int32_t { BYPASS = 0, IN_LEVEL = 1, OUT_LEVEL = 2, DELAY = 3, SAMPLES = 4, FIRST_BAND = 5 };
    // A band's four ids in order, from its filter.
    enum BandRole : int32_t { FILTER = 0, FREQ = 1, GAIN = 2, DEPTH = 3 };

    static constexpr int32_t ChannelId(int32_t channel, int32_t offset)
    {
        return FIRST_CHANNEL_ID + CHANNEL_SIZE * channel + offset;
    }
    static constexpr int32_t BandId(int32_t channel, int32_t band, BandRole role)
    {
        return ChannelId(channel, FIRST_BAND + 4 * band + role);
    }

    ParamGroupSard(uint8_t type, uint8_t group);

    // The row's name after the prefix of the current link state (read through `device`).
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;

    static std::span<const ParamRow> Rows();

private:
    // Joined names by (id, prefix), made on first use; their texts stay put.
    std::unordered_map<std::string, std::string> m_names;
};
