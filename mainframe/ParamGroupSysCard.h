#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The settings of one I/O card slot (preset type 6, group 11 + slot); the card type (id 0) says
// which rows apply. The channel-group ranges read card slot 0 (92..95) and slot 2 (113..116).
class ParamGroupSysCard : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 6;
    static constexpr uint8_t FIRST_GROUP = 11;
    static constexpr int32_t SLOTS = 4;

    explicit ParamGroupSysCard(int32_t slot);

    static std::span<const ParamRow> Rows();
};
