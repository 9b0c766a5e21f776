#pragma once
#include "ui/UiColor.h"

#include <cstdint>

// Hue, luminance and saturation on a 0..239 scale, in integer arithmetic (divisions truncate
// toward zero), used for the derived scheme colours and the lighter and darker shades of widgets.
struct Hls {
    uint16_t hue = 0;
    uint16_t luminance = 0;
    uint16_t saturation = 0;
};

Hls RgbToHls(UiColor color);
UiColor HlsToRgb(int hue, int luminance, int saturation);
// One channel of HlsToRgb from its two intermediate values; `hue` is read as 16-bit unsigned.
int HueToRgb(int m1, int m2, int hue);
// The colour with its luminance moved by `amount` (limited to 0..239), hue and saturation kept.
UiColor AdjustLuminance(UiColor color, int amount);
