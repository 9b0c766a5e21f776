#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <string>

// The Ibis's MADI channel router (routing preset type, group 0): the eight MADI input and output
// channels of each engine, "Off" or a MADI channel 1..64, and each engine's channel 0..7.
class IbisParamGroupRouter : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 2;
    static constexpr uint8_t GROUP = 0;
    static constexpr int32_t FIRST = 210;
    static constexpr int32_t ENGINE_CHANNEL_FIRST = 258, LAST = 260;
    static constexpr size_t ROWS = 51;

    IbisParamGroupRouter();

    Param* GetParam(int32_t id) override;
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // 7 for the engines' channels, 64 for any other id.
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
};
