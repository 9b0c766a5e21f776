#pragma once
#include "ui/UiColor.h"

#include <cstdint>
#include <span>

class UiBall;

// How the parameter buttons of one parameter look on an editor's pages: their caption lines (null
// first line: the parameter's name stays) and the explicit colour they light in (0: the default).
struct ParamButtonLook {
    int32_t param;
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    UiColor lit = 0;

    // Gives every ParamButton under `within` (at any depth) the look of its parameter's id, if any.
    // UI thread only.
    static void Apply(UiBall* within, std::span<const ParamButtonLook> looks);
};
