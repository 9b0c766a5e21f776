#pragma once
#include <cstdint>

// The screens as the start-up needs them: the primary screen's size, the rectangle around all
// screens (the virtual screen) and the colour depth in bits per pixel.
struct ScreenInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t virtualLeft = 0;
    int32_t virtualTop = 0;
    int32_t virtualWidth = 0;
    int32_t virtualHeight = 0;
    int32_t depth = 0;
};
