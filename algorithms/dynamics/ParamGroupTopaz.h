#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Topaz brick-wall limiter (frame algorithm 30): the input gains and delays
// per side, named by the link switch, the limiter section and the output fader. Any thread for the
// range queries.
class ParamGroupTopaz : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 30;
    enum Id : int32_t {
        LINK = 0, FADER = 1, ADAPTIVE = 2, PROFILE = 3, RELEASE = 4, SOFT_CLIP = 5, THRESHOLD = 6, UPSAMPLE = 7,
        DELAY_UNIT = 8, GAIN_L = 9, DELAY_L = 10, DELAY_FINE_L = 11, PHASE_L = 12, GAIN_R = 13, DELAY_R = 14,
        DELAY_FINE_R = 15, PHASE_R = 16,
    };

    ParamGroupTopaz(uint8_t type, uint8_t group);

    // The threshold's "Off" and the delays by the delay unit; the rest as the rows say.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
