#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <string>

// The Egret's utility group (0, 2): the family's rows, with the analog input trims shown in
// hundredths of a dB with their sign ("+0.25 dB"; "0.00 dB" at 0). Constant after construction.
class EgretParamGroupSysUtil : public ParamTableGroup {
public:
    EgretParamGroupSysUtil();

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
};
