#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The Kestrel's listener-dose measurement switch (dose preset type, group 0).
class DeviceParamGroupDose : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 8;
    static constexpr uint8_t GROUP = 0;
    static constexpr int32_t ENABLE = 1721;

    DeviceParamGroupDose();
};

namespace kestrel {

extern const std::span<const ParamRow> kDoseTable;

}  // namespace kestrel
