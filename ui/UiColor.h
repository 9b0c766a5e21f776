#pragma once
#include <cstdint>

// A colour word: red in bits 0-7, green in bits 8-15, blue in bits 16-23. Bits 24-31 are ignored
// by the drawing primitives.
using UiColor = uint32_t;

constexpr UiColor UiRgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<UiColor>(red) | (static_cast<UiColor>(green) << 8) | (static_cast<UiColor>(blue) << 16);
}
constexpr uint8_t UiColorRed(UiColor color) { return static_cast<uint8_t>(color); }
constexpr uint8_t UiColorGreen(UiColor color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t UiColorBlue(UiColor color) { return static_cast<uint8_t>(color >> 16); }
