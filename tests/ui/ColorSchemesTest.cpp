/*
 * Checks the colour scheme rules: which scheme numbers count, what the built-in sets hold, how
 * entries 6 to 9 follow from the base entries, which schemes are readable enough, and how a user
 * scheme is written to text and read back. The derivation test works out its expected values with
 * the HLS conversions themselves, so it tests the rules laid on top of them and not the
 * conversions.
 */
#include "ui/ColorSchemes.h"

#include "ui/ColorHls.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace ColorSchemesTestLocal {

TEST(ColorSchemes, SchemeNumbersOutOfRangeBecomeZero)
{
    // The accepted numbers are 0 to 7 and 1000 to 1005; the values just outside each range fall
    // back to 0.
    const struct { int in, out; } cases[] = {
        {0, 0}, {7, 7}, {8, 0}, {-1, 0}, {999, 0}, {1000, 1000}, {1005, 1005}, {1006, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ColorSchemes::Normalize(c.in), c.out);
    }
}

TEST(ColorSchemes, FirstGenerationHasItsOwnSet)
{
    EXPECT_STREQ(ColorSchemes::BuiltIns(true)[0].name, "Deep Space");
    EXPECT_STREQ(ColorSchemes::BuiltIns(false)[0].name, "Silver Helm");
    EXPECT_EQ(ColorSchemes::DefaultUserScheme(true)[0], 0x000000u);
    EXPECT_EQ(ColorSchemes::DefaultUserScheme(false)[0], 0x70706Cu);
}

// Entries 6..9 of every built-in scheme follow the derivation rules.
TEST(ColorSchemes, DerivedEntriesForEveryBuiltInScheme)
{
    for (bool firstGeneration : {false, true}) {
        for (int n = 0; n < ColorSchemes::BUILT_IN_COUNT; ++n) {
            const BuiltInScheme& scheme = ColorSchemes::BuiltIns(firstGeneration)[n];
            SCOPED_TRACE(scheme.name);
            const SchemeColors e = ColorSchemes::Derive(scheme.colors);
            // The base entries must come through unchanged, since the expected values below are
            // computed from them.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(e[static_cast<size_t>(i)], scheme.colors[static_cast<size_t>(i)]);
            const Hls h0 = RgbToHls(e[0]), h1 = RgbToHls(e[1]), h3 = RgbToHls(e[3]);
            // Black can't get darker: 0 - 5 is held at 0, which would make entry 6 equal to entry
            // 0, so a fixed dark grey is expected instead.
            if (e[0] == 0)
                EXPECT_EQ(e[6], 0x080808u);
            else
                EXPECT_EQ(e[6], HlsToRgb(h0.hue, std::max(0, h0.luminance - 5), h0.saturation));
            // Moves 80 towards the far side of the scale. Luminance 118 goes up to 198 and 119
            // goes down to 39, so the result stays in range without a clamp.
            EXPECT_EQ(e[7], HlsToRgb(h1.hue, h1.luminance < 119 ? h1.luminance + 80 : h1.luminance - 80, h1.saturation));
            // Adding 40 can overshoot, so it is capped: 220 would give 260 and becomes 239.
            EXPECT_EQ(e[8], HlsToRgb(h3.hue, std::min(239, h3.luminance + 40), h3.saturation));
            EXPECT_EQ(e[9], HlsToRgb(h3.hue, h3.luminance < 119 ? h3.luminance + 80 : h3.luminance - 80, h3.saturation));
        }
    }
    // Hand-worked: "Graphite" has a black entry 0.
    EXPECT_EQ(ColorSchemes::Derive(ColorSchemes::BuiltIns(false)[2].colors)[6], 0x080808u);
}

TEST(ColorSchemes, LuminanceRuleRefusesUnreadableSchemes)
{
    SchemeBase good = ColorSchemes::DefaultUserScheme(false);
    EXPECT_TRUE(ColorSchemes::PassesLuminanceRule(good));
    SchemeBase sameAsText = good;
    sameAsText[0] = sameAsText[5];   // background as dark as the black text
    EXPECT_FALSE(ColorSchemes::PassesLuminanceRule(sameAsText));
    SchemeBase close = good;
    close[2] = 0x101010;             // luminance 15 against black: just enough
    EXPECT_EQ(RgbToHls(close[2]).luminance, 15);
    EXPECT_TRUE(ColorSchemes::PassesLuminanceRule(close));
    // Two steps darker per channel already fails, which places the limit close to the value
    // accepted above.
    close[2] = 0x0E0E0E;
    EXPECT_FALSE(ColorSchemes::PassesLuminanceRule(close));
}

TEST(ColorSchemes, UserSchemeSettingRoundTripsWithBytesReversed)
{
    // Red sits in the low byte but is written first, so 0x123456 becomes 563412. 0x00FF00 and
    // 0x000000 read the same both ways and couldn't show a missing swap.
    const SchemeBase colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xABCDEF, 0x000000};
    const std::string text = ColorSchemes::FormatUserScheme(colors);
    EXPECT_EQ(text, "FF0000,00FF00,0000FF,563412,EFCDAB,000000");
    SchemeBase back{};
    ASSERT_TRUE(ColorSchemes::ParseUserScheme(text, back));
    EXPECT_EQ(back, colors);

    // In turn: one entry short, empty, a character that is not a hex digit, an empty last entry,
    // and the wrong separator.
    const char* bad[] = {"FF0000,00FF00,0000FF,563412,EFCDAB", "", "x,1,2,3,4,5", "1,2,3,4,5,", "1;2;3;4;5;6"};
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        // Filled with known colours so that a partial write shows. "1,2,3,4,5," breaks only at its
        // last field, and even then the earlier ones must not reach the output.
        SchemeBase untouched = colors;
        EXPECT_FALSE(ColorSchemes::ParseUserScheme(t, untouched));
        EXPECT_EQ(untouched, colors);
    }
}

}  // namespace ColorSchemesTestLocal
