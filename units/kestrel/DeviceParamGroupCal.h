#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The calibration settings of the Kestrel's three speaker sets (calibration preset type, group 0):
// per set s its switch (1665 + s), method (1669 + s) and acoustical level (1673 + s).
class DeviceParamGroupCal : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 7;
    static constexpr uint8_t GROUP = 0;
    static constexpr int32_t ON_FIRST = 1665, METHOD_FIRST = 1669, LEVEL_FIRST = 1673;

    DeviceParamGroupCal();
};

namespace kestrel {

extern const std::span<const ParamRow> kCalTable;

}  // namespace kestrel
