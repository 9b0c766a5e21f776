/*
 * Checks that choosing a colour scheme carries through to everything a theme derives from it: the
 * colour table, the recoloured images and the prepared buttons. Most tests build a theme of their
 * own, select a scheme and compare the result with ColorSchemes::Derive, with a resource decoded
 * separately or with a second theme. Two things are shared beyond a single theme: the current
 * theme pointer, which tests that set it put back to null, and the toolkit's font cache, which
 * needs a living host.
 */
#include "ui/UiTheme.h"

#include "hosts/headless/UiHostHeadless.h"
#include "resources/ResourceTable.h"
#include "ui/UiToolkit.h"
#include "ui/ColorHls.h"
#include "ui/TgaReader.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace UiThemeTestLocal {

namespace {

// The colour of the first pixel with some alpha (images with alpha store alpha, red, green, blue).
UiColor FirstColour(const ImageBuffer& image)
{
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.PixelAt(x, y);
            // An image without alpha is never matched, since its bytes are not laid out with alpha
            // first.
            if (image.HasAlpha() && p[0] != 0)
                return UiRgb(p[1], p[2], p[3]);
        }
    // Reached when no pixel qualified; the value stands for no colour found.
    return 0xFFFFFFFF;
}

// Size and stride are compared first because std::equal reads as many bytes from the second image
// as the first one has. Two empty images can count as equal, so a caller that needs real content
// checks IsValid as well.
bool SamePixels(const ImageBuffer& a, const ImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Stride() != b.Stride())
        return false;
    return std::equal(a.Pixels(), a.Pixels() + a.Stride() * a.Height(), b.Pixels());
}

}  // namespace

TEST(UiTheme, SchemeNumbersOutOfRangeBecomeSchemeZero)
{
    UiTheme theme;
    // The valid numbers are 0 to 7 for built-in schemes and 1000 to 1005 for user schemes. The row
    // with 8 comes right after a valid 3, which shows that a bad number selects scheme 0 and does
    // not keep the previous choice.
    const struct { int32_t number, selected; } cases[] = {
        {3, 3}, {8, 0}, {-1, 0}, {999, 0}, {1000, 1000}, {1005, 1005}, {1006, 0}, {7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        theme.SetColorScheme(c.number);
        EXPECT_EQ(theme.SelectedScheme(), c.selected);
        // The expected colours come from the user table for numbers from 1000 up, otherwise from
        // the built-in table that matches a theme made without arguments.
        const SchemeBase& base = c.selected >= 1000 ? theme.UserScheme(c.selected)
                                                    : ColorSchemes::BuiltIns(false)[c.selected].colors;
        EXPECT_EQ(theme.Colors(), ColorSchemes::Derive(base));
    }
}

// Every built-in scheme of both tables reaches the colour table with its derived entries.
TEST(UiTheme, AllSixteenBuiltInSchemes)
{
    for (bool firstGeneration : {false, true}) {
        // One theme goes through all schemes of its table, so images still coloured for the
        // previous scheme would be noticed.
        UiTheme theme(firstGeneration);
        for (int n = 0; n < ColorSchemes::BUILT_IN_COUNT; ++n) {
            const BuiltInScheme& scheme = ColorSchemes::BuiltIns(firstGeneration)[n];
            SCOPED_TRACE(scheme.name);
            theme.SetColorScheme(n);
            EXPECT_EQ(theme.Colors(), ColorSchemes::Derive(scheme.colors));
            // Recoloured at every scheme change.
            EXPECT_EQ(FirstColour(theme.GetSkin(4).tab), theme.Color(0));
            EXPECT_EQ(FirstColour(theme.GetImage(UiTheme::IMAGE_201)), AdjustLuminance(theme.Color(2), -50));
            for (int i = UiTheme::IMAGE_208; i <= UiTheme::IMAGE_211; ++i)
                EXPECT_EQ(FirstColour(theme.GetImage(static_cast<UiTheme::Image>(i))), theme.Color(5));
        }
    }
    // Entry 6 lies beyond the six base entries, so it is a derived one; with a black entry 0 it
    // must still come out slightly lighter than black.
    UiTheme first(true);
    first.SetColorScheme(0);
    EXPECT_EQ(first.Color(0), 0x000000u);                        // "Deep Space"
    EXPECT_EQ(first.Color(6), 0x080808u);                        // black entry 0
}

// The table has ten entries, so -1 and 10 are the nearest indices outside it and 9 is the last one
// inside.
TEST(UiTheme, ColourIndexOutsideTheTableIsNoColour)
{
    UiTheme theme;
    theme.SetColorScheme(0);
    for (int32_t index : {-1, 10, 999, 1000})
        EXPECT_EQ(theme.Color(index), UiTheme::NO_COLOR) << index;
    EXPECT_EQ(theme.Color(9), theme.Colors()[9]);
}

// Prepared images are stored four to a style, at style * 4 + variant, and each is 10 pixels wider
// and higher than the face of its skin. PreparedButton maps state 3 without the flag to variant 0
// and state 1 with the flag to variant 3, while state 2 without it has no prepared image and gives
// null.
TEST(UiTheme, PreparedButtonsAreRebuiltOnEverySchemeChange)
{
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    for (int32_t style = 0; style < UiTheme::SKIN_COUNT; ++style) {
        SCOPED_TRACE(style);
        const ImageBuffer& face = theme.GetSkin(style).face;
        ASSERT_TRUE(face.IsValid());
        for (int variant = 0; variant < 4; ++variant) {
            EXPECT_EQ(theme.Prepared(style * 4 + variant).Width(), face.Width() + 10);
            EXPECT_EQ(theme.Prepared(style * 4 + variant).Height(), face.Height() + 10);
        }
        EXPECT_EQ(theme.PreparedButton(style, 3, false), &theme.Prepared(style * 4));
        EXPECT_EQ(theme.PreparedButton(style, 1, true), &theme.Prepared(style * 4 + 3));
        EXPECT_EQ(theme.PreparedButton(style, 2, false), nullptr);
    }
    // The pixels are copied into a separate buffer, because the theme replaces its prepared images
    // at the next scheme change and a reference would then show the new ones.
    ImageBuffer before;
    const ImageBuffer& prepared = theme.Prepared(4 * 4);
    before.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, prepared.Width(), prepared.Height());
    std::copy(prepared.Pixels(), prepared.Pixels() + prepared.Stride() * prepared.Height(), before.Pixels());
    theme.SetColorScheme(2);   // "Graphite": another entry 3
    EXPECT_FALSE(SamePixels(before, theme.Prepared(4 * 4)));
    // The theme is a local variable, so the shared pointer must be cleared before it goes out of
    // scope.
    UiTheme::SetCurrent(nullptr);
}

// A theme builds its prepared buttons from its own skins and colours, whichever theme is current.
TEST(UiTheme, PreparedButtonsDoNotDependOnTheCurrentTheme)
{
    // The first theme is built while none is current, the third while one with another scheme is.
    // Equal pixels in both show that the current theme had no influence, and the difference from
    // the second shows that the comparison would have caught it.
    UiTheme alone;
    alone.SetColorScheme(0);
    UiTheme other;
    other.SetColorScheme(2);   // "Graphite": other colours for entries 1 and 3
    UiTheme::SetCurrent(&other);
    UiTheme beside;
    beside.SetColorScheme(0);
    UiTheme::SetCurrent(nullptr);
    for (int32_t n = 0; n < UiTheme::PREPARED_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(alone.Prepared(n).IsValid());
        EXPECT_TRUE(SamePixels(alone.Prepared(n), beside.Prepared(n)));
        EXPECT_FALSE(SamePixels(alone.Prepared(n), other.Prepared(n)));
    }
}

TEST(UiTheme, UserSchemeRefusedWithoutAnyChange)
{
    UiTheme theme;
    theme.SetColorScheme(2);
    // A copy, so that the later comparisons are not made between the theme's table and itself.
    const SchemeColors colours = theme.Colors();
    SchemeBase unreadable = ColorSchemes::DefaultUserScheme(false);
    // Giving the background the text's own colour leaves no difference in luminance between the
    // two.
    unreadable[0] = unreadable[5];   // background as dark as the text
    const struct { const char* name; int32_t number; SchemeBase colours; } cases[] = {
        {"luminance", 1001, unreadable},
        {"number below", 999, ColorSchemes::DefaultUserScheme(false)},
        {"number above", 1006, ColorSchemes::DefaultUserScheme(false)},
        {"built-in number", 3, ColorSchemes::DefaultUserScheme(false)},
    };
    // A refused call must leave three things as they were: the selected number, the colour table
    // and the stored user scheme.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(theme.SetUserColorScheme(c.number, c.colours));
        EXPECT_EQ(theme.SelectedScheme(), 2);
        EXPECT_EQ(theme.Colors(), colours);
        EXPECT_EQ(theme.UserScheme(1001), ColorSchemes::DefaultUserScheme(false));
    }
    const SchemeBase mine = {0x202020, 0x404040, 0x606060, 0x808080, 0x303030, 0xFFFFFF};
    // An accepted scheme is stored and selected in the same call, with no separate call of
    // SetColorScheme.
    EXPECT_TRUE(theme.SetUserColorScheme(1001, mine));
    EXPECT_EQ(theme.SelectedScheme(), 1001);
    EXPECT_EQ(theme.Colors(), ColorSchemes::Derive(mine));
}

TEST(UiTheme, ImagesComeFromTheirResources)
{
    const struct { const char* name; bool firstGeneration; int resource; } cases[] = {
        {"emblem", false, 188}, {"first-generation emblem", true, 187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiTheme theme(c.firstGeneration);
        const uint8_t* data = nullptr;
        size_t size = 0;
        // The expected image is decoded here straight from the resource bytes, independently of
        // the theme, and then compared pixel by pixel.
        ASSERT_TRUE(FindRawResource(c.resource, data, size));
        ImageBuffer expected;
        ASSERT_TRUE(ReadTgaMemory(&expected, data, size));
        EXPECT_TRUE(SamePixels(theme.ListImage(1), expected));
        EXPECT_FALSE(theme.ListImage(0).IsValid());
        EXPECT_FALSE(theme.ListImage(20).IsValid());
    }
    // No scheme is selected on this theme, so the dots show the colours they have in their own
    // images. Red is in the lowest byte: 0x2828FF is red 0xFF with green and blue 0x28.
    UiTheme theme;
    EXPECT_EQ(FirstColour(theme.GetImage(UiTheme::IMAGE_STATUS_DOT_RED)), 0x2828FFu);
    EXPECT_EQ(FirstColour(theme.GetImage(UiTheme::IMAGE_STATUS_DOT_AMBER)), 0x00B8E0u);
    EXPECT_EQ(FirstColour(theme.GetImage(UiTheme::IMAGE_STATUS_DOT_BLUE)), 0xFF4632u);
    // Only skins 3, 4 and 7 have a tab image; the others must leave it empty.
    for (int s = 0; s < UiTheme::SKIN_COUNT; ++s)
        EXPECT_EQ(theme.GetSkin(s).tab.IsValid(), s == 3 || s == 4 || s == 7) << s;
    EXPECT_FALSE(theme.GetSkin(0).shadow.IsValid());
}

// The eighteen fonts come from the host's font cache and go back to it with the theme.
TEST(UiTheme, EighteenFontsFromTheHost)
{
    const struct { UiTheme::FontId id; const char* face; int32_t size; bool bold; bool smoothed; } cases[] = {
        {UiTheme::FONT_COURIER_11_BOLD, "Courier New", 11, true, false},
        {UiTheme::FONT_PLAIN_9, "Helvetica", 9, false, false},
        {UiTheme::FONT_PLAIN_13, "Helvetica", 13, false, false},
        {UiTheme::FONT_BOLD_9, "Helvetica", 9, true, true},
        {UiTheme::FONT_BUTTON, "Helvetica", 12, true, true},
        {UiTheme::FONT_BOLD_16, "Helvetica", 16, true, true},
        {UiTheme::FONT_DIALOG, "Helvetica", 18, true, true},
        {UiTheme::FONT_BOLD_70, "Helvetica", 70, true, true},
    };
    // The host has to exist before the theme, since the theme gets its fonts while it is being
    // constructed.
    UiHostHeadless host(64, 64);
    // Counted before the theme exists, so the test does not depend on fonts that are already in
    // the cache.
    const size_t cached = UiToolkit::Get().fonts.Count();
    {
        // The inner block ends the theme's life before the host's, so the last check can see that
        // its fonts have left the cache.
        UiTheme theme;
        EXPECT_EQ(UiToolkit::Get().fonts.Count(), cached + UiTheme::FONT_COUNT);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            const Font* font = theme.GetFont(c.id);
            EXPECT_TRUE(font->IsValid());
            EXPECT_STREQ(font->Face(), c.face);
            EXPECT_EQ(font->Size(), c.size);
            EXPECT_EQ((font->Style() & Font::STYLE_BOLD) != 0, c.bold);
            EXPECT_EQ(font->IsSmoothed(), c.smoothed);
        }
        for (int32_t size : {9, 12, 16, 18, 70})
            EXPECT_EQ(theme.GetBoldFont(size)->Size(), size);
        // A size without a bold font gives null, not the nearest size.
        EXPECT_EQ(theme.GetBoldFont(17), nullptr);
        // There are two bold fonts of size 11; the lookup by size must give this one and not the
        // Courier one.
        EXPECT_EQ(theme.GetBoldFont(11), theme.GetFont(UiTheme::FONT_BOLD_11));
    }
    EXPECT_EQ(UiToolkit::Get().fonts.Count(), cached);
}

// Without a host GetFont still returns an object, so a caller can ask it for IsValid without
// testing for null first.
TEST(UiTheme, WithoutAHostTheFontsStayEmpty)
{
    UiTheme theme;
    EXPECT_FALSE(theme.GetFont(UiTheme::FONT_DIALOG)->IsValid());
}

}  // namespace UiThemeTestLocal
