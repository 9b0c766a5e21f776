#pragma once
#include "device/multiband/MultibandDynamicsGroup.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>

// The parameters of the Jet two-channel five-band dynamics processor (frame algorithm 38): 123
// rows, ids 0 to 124 without 4 and 111. Names carry a channel suffix by the configuration (2); the
// ratios read as steering in the "DXP" mode (20); the crossovers 5 to 8 stay between their
// neighbours' current values; the four EQ bands of each channel have one combined filter value.
// Any thread for the range queries; names and texts UI thread only.
class ParamGroupJet : public MultibandDynamicsGroup {
public:
    static constexpr int32_t ALGORITHM = 38;
    static constexpr int32_t LAST_ID = 124;
    enum Id : int32_t {
        IN_GAIN_A = 0, IN_GAIN_B = 1, CONFIGURATION = 2, DELAY_UNIT = 11, LOOK_AHEAD = 12, COMP_BYPASS = 19,
        COMP_MODE = 20, BANDS_A = 21, BANDS_B = 46, EQ_BYPASS = 71, EQ_FIRST = 72, TRIM_A = 104, TRIM_B = 105,
        PROFILE = 106, LIM_THRESHOLD_A = 107, LIM_THRESHOLD_B = 108, SOFT_CLIP_A = 109, SOFT_CLIP_B = 110,
        LIMIT_LINK = 112, FADER_A = 113, FADER_B = 114, ALL_A = 115, ALL_B = 120,
    };
    static constexpr int32_t COMP_MODE_DXP = 2;
    static constexpr int32_t MODE_DEPENDANT_COUNT = 98;

    ParamGroupJet(uint8_t type, uint8_t group);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
    // The static minimum (which 0) or maximum (1) of `id`; 0 for an id without a row.
    static int32_t GetStaticRange(int32_t id, int which);
    // The parameters whose names follow the configuration, in the device's order.
    static std::span<const ParamRef> JetModeDependents();
    // The EQ ids of band 0..3 (Lo, Mid1, Mid2, Hi) of channel 0..1: combined filter, frequency,
    // gain and notch depth follow one another.
    static constexpr int32_t EqBandBase(int32_t channel, int32_t band) { return EQ_FIRST + 16 * channel + 4 * band; }
};
