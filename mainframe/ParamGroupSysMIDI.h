#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The frame's MIDI settings (preset type 6, group 1).
class ParamGroupSysMIDI : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 6;
    static constexpr uint8_t GROUP = 1;

    ParamGroupSysMIDI();

    static std::span<const ParamRow> Rows();
};
