#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The general settings of one engine (preset type engine + 1, group 0): its name row and the
// ranges of its other ids (32 the algorithm number).
class ParamGroupEngGeneral : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 0;
    static constexpr int32_t ALGORITHM_ID = 32;

    explicit ParamGroupEngGeneral(int32_t engine);

    static std::span<const ParamRow> Rows();
};
