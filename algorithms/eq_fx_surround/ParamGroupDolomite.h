#pragma once
#include "algorithms/eq_fx_surround/UpmixRows.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Dolomite up-mixer (frame algorithm 25): stereo in, 5.1 out, with input
// trims, output levels, LFE filter, centre and surround contour styles and EQs, decorrelation,
// output delays and mute/solo states.
class ParamGroupDolomite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 25;
    static constexpr int32_t PARAM_COUNT = UpmixIds::ID_COUNT;

    ParamGroupDolomite(uint8_t type, uint8_t group);

    // The LFE slope and the decorrelation read the one shared list; the rest as the rows say.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
