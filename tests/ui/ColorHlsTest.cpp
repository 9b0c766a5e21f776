/*
 * Pins the colour conversions to fixed values and to properties that must hold whatever the
 * rounding. Colours keep red in the lowest byte, and hue, luminance and saturation are whole
 * numbers with 239 as full luminance and saturation. The conversions are checked one way, then
 * there and back for greys, then through the luminance adjustment built on the same scale.
 */
#include "ui/ColorHls.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace ColorHlsTestLocal {

TEST(ColorHls, RgbToHlsVectors)
{
    const struct { const char* name; UiColor c; int h, l, s; } cases[] = {
        {"black", 0x000000, 159, 0, 0},
        {"white", 0xFFFFFF, 159, 239, 0},
        {"mid grey", 0x808080, 159, 120, 0},
        {"red", 0x0000FF, 0, 120, 239},
        {"green", 0x00FF00, 79, 120, 239},
        {"blue", 0xFF0000, 159, 120, 239},
        {"dark orange", 0x0080FF, 20, 120, 239},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Hls hls = RgbToHls(c.c);
        EXPECT_EQ(hls.hue, c.h);
        EXPECT_EQ(hls.luminance, c.l);
        EXPECT_EQ(hls.saturation, c.s);
    }
}

TEST(ColorHls, GreysKeepHue159AndRoundTrip)
{
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        const UiColor grey = UiRgb(v, v, v);
        const Hls hls = RgbToHls(grey);
        EXPECT_EQ(hls.hue, 159);
        EXPECT_EQ(hls.saturation, 0);
        const UiColor back = HlsToRgb(hls.hue, hls.luminance, hls.saturation);
        // Within 1 is the best to ask for: 256 greys share 240 luminance steps, so some neighbours
        // get the same luminance and can't both come back exactly.
        EXPECT_NEAR(UiColorRed(back), v, 1);
    }
}

TEST(ColorHls, AdjustLuminanceLimits)
{
    const struct { const char* name; UiColor c; int amount; UiColor expect; } cases[] = {
        {"white brighter stays white", 0xFFFFFF, 50, 0xFFFFFF},
        {"black darker stays black", 0x000000, -50, 0x000000},
        {"grey by 0 stays", 0x808080, 0, 0x808080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdjustLuminance(c.c, c.amount), c.expect);
    }
    // Darkening never brightens and brightening never darkens.
    for (UiColor c : {0x70706Cu, 0xB7B6B0u, 0x2828FFu, 0x00B8E0u, 0xFF4632u}) {
        SCOPED_TRACE(c);
        // Equality is allowed because a colour near an end of the scale may have no room left to
        // move.
        EXPECT_LE(RgbToHls(AdjustLuminance(c, -40)).luminance, RgbToHls(c).luminance);
        EXPECT_GE(RgbToHls(AdjustLuminance(c, 40)).luminance, RgbToHls(c).luminance);
    }
}

TEST(ColorHls, HueToRgbReadsHueAsUnsigned16)
{
    // As an unsigned 16-bit number, -5 is 65531.
    EXPECT_EQ(HueToRgb(10, 100, -5), 10);     // a large unsigned value gives m1
    EXPECT_EQ(HueToRgb(10, 100, 0), 10);
    EXPECT_EQ(HueToRgb(10, 100, 39), 100);
    EXPECT_EQ(HueToRgb(10, 100, 118), 100);
    EXPECT_EQ(HueToRgb(10, 100, 159), 10);
    // Hue 1 lies on the rising stretch between 0 and 39.
    EXPECT_EQ(HueToRgb(10, 100, 240), HueToRgb(10, 100, 1));   // 239 subtracted
}

}  // namespace ColorHlsTestLocal
