/*
 * Converts colours to hue, luminance and saturation and back, so that a shade can change by
 * luminance alone. Red sits at hue 0, green at 79 and blue at 159. Rounding makes the round trip
 * inexact: 255, 0, 0 gets luminance 120 and returns as 255, 1, 1.
 */
#include "ui/ColorHls.h"

#include <algorithm>

Hls RgbToHls(UiColor color)
{
    const int r = UiColorRed(color), g = UiColorGreen(color), b = UiColorBlue(color);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    Hls out;
    const int l = ((mx + mn) * 239 + 255) / 510;
    out.luminance = static_cast<uint16_t>(l);
    if (mx == mn) {
        out.saturation = 0;
        // A grey has no hue; HlsToRgb ignores this value when the saturation is 0.
        out.hue = 159;
        return out;
    }
    const int d = mx - mn;
    // Black and white have already returned, so neither divisor below can be zero.
    int s;
    if (l <= 119)
        s = (d * 239 + (mx + mn) / 2) / (mx + mn);
    else
        s = (d * 239 + (510 - mx - mn) / 2) / (510 - mx - mn);
    // Distance of each channel below the maximum, scaled to 0..39.
    const int rd = ((mx - r) * 39 + d / 2) / d;
    const int gd = ((mx - g) * 39 + d / 2) / d;
    const int bd = ((mx - b) * 39 + d / 2) / d;
    int h;
    if (r == mx)
        h = bd - gd;
    else if (g == mx)
        h = 79 + rd - bd;
    else
        h = 159 + gd - rd;
    if (h < 0)
        h += 239;
    if (h > 239)
        h -= 239;
    out.hue = static_cast<uint16_t>(h);
    out.saturation = static_cast<uint16_t>(s);
    return out;
}

int HueToRgb(int m1, int m2, int hue)
{
    // A hue of -79..-1, from HlsToRgb's blue channel, becomes a large unsigned value and ends at
    // m1, as adding 239 would give.
    unsigned h = static_cast<uint16_t>(hue);
    if (h > 239)
        h -= 239;
    const int hi = static_cast<int>(h);
    if (h < 39)
        return m1 + ((m2 - m1) * hi + 19) / 39;
    if (h < 119)
        return m2;
    if (h < 159)
        return m1 + ((m2 - m1) * (159 - hi) + 19) / 39;
    return m1;
}

UiColor HlsToRgb(int hue, int luminance, int saturation)
{
    const int l = std::min(luminance, 239);
    if (saturation == 0) {
        const int grey = l * 255 / 239;
        const auto v = static_cast<uint8_t>(std::clamp(grey, 0, 255));
        return UiRgb(v, v, v);
    }
    const int s = saturation;
    const int m2 = l <= 119 ? ((s + 239) * l + 119) / 239 : l + s - (s * l + 119) / 239;
    const int m1 = 2 * l - m2;
    auto channel = [&](int h) {
        const int v = (HueToRgb(m1, m2, h) * 255 + 119) / 239;
        return static_cast<uint8_t>(std::clamp(v, 0, 255));
    };
    return UiRgb(channel(hue + 79), channel(hue), channel(hue - 79));
}

UiColor AdjustLuminance(UiColor color, int amount)
{
    const Hls hls = RgbToHls(color);
    // Only the lower limit is applied here; HlsToRgb caps the luminance at 239.
    const int l = hls.luminance + amount > 0 ? hls.luminance + amount : 0;
    return HlsToRgb(hls.hue, l, hls.saturation);
}
