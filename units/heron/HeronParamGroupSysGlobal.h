#pragma once
#include "device/avocet/AvocetParamGroupSysGlobal.h"

#include <cstdint>
#include <string>

// The Heron's global system parameters: the four-engine units' system group with the Heron's rows,
// and "Current Processing" marking the functions that neither engine's algorithm runs.
class HeronParamGroupSysGlobal : public AvocetParamGroupSysGlobal {
public:
    HeronParamGroupSysGlobal();

protected:
    std::string ProcessingText(DeviceBaseBall* device, const Param* param, int32_t value) override;
};
