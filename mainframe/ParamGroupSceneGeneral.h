#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The scene's name and the engines' bypass switches (preset type 0, group 0).
class ParamGroupSceneGeneral : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 0;

    ParamGroupSceneGeneral();

    static std::span<const ParamRow> Rows();
};
