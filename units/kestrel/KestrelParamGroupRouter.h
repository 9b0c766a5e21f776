#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The Kestrel's MADI router (routing preset type, group 0): the router's channel and, for each of
// the 24 router channels, the MADI input channel it takes; every value shown counted from 1.
class KestrelParamGroupRouter : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 2;
    static constexpr uint8_t GROUP = 0;
    static constexpr int32_t CHANNEL = 331;
    static constexpr int32_t IN_FIRST = 332, IN_LAST = 355;
    static constexpr size_t ROWS = 25;

    KestrelParamGroupRouter();

    // "%i" of the value + 1.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
};
