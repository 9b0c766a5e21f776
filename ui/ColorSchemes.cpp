/*
 * Supplies the built-in colour schemes, expands a scheme's six base colours into the full set, and
 * converts user schemes to and from text. Derived colours keep the hue and saturation of a base
 * colour and move only its luminance, through the HLS functions. The base colours fill the first
 * entries of the full set, so the same indices work on both.
 */
#include "ui/ColorSchemes.h"

#include "ui/ColorHls.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr BuiltInScheme OTHER_MODES[ColorSchemes::BUILT_IN_COUNT] = {
    {"Silver Helm", {0x70706C, 0xB7B6B0, 0x9F9D9B, 0xB7B6B0, 0x92928D, 0x000000}},
    {"Alpine", {0xA3A19E, 0xB7B6B4, 0xC5C4C1, 0xCECCC8, 0x93918E, 0x000000}},
    {"Graphite", {0x000000, 0x7B827B, 0x564B45, 0x606060, 0x38383A, 0xFFFFFF}},
    {"Lago Verde", {0x000000, 0x6C6E64, 0x5B574B, 0x60605E, 0x383838, 0xFFFFFF}},
    {"Ingolstadt", {0x221D19, 0x796C5F, 0x534B45, 0x6C665F, 0x47413E, 0xFFFFFF}},
    {"Black Ice", {0x212121, 0x9B8C79, 0x444444, 0x666666, 0x4B4C4C, 0xFFFFFF}},
    {"Deep Space", {0x000000, 0x806060, 0x604040, 0x606060, 0x383838, 0xFFFFFF}},
    {"Gold", {0x767367, 0x80C5E6, 0x6AA2C5, 0xC3C1BB, 0x99968B, 0x000000}},
};

// The order differs from OTHER_MODES, so a scheme number has a meaning only together with the
// table: Deep Space is 0 here and 6 there.
constexpr BuiltInScheme FIRST_GENERATION[ColorSchemes::BUILT_IN_COUNT] = {
    {"Deep Space", {0x000000, 0x806060, 0x604040, 0x606060, 0x383838, 0xFFFFFF}},
    {"Stone Violets", {0x2E2024, 0xA46A88, 0x7C405C, 0x7E7478, 0x64565A, 0xFFFFFF}},
    {"Graphite", {0x000000, 0x7B827B, 0x564B45, 0x606060, 0x38383A, 0xFFFFFF}},
    {"Green & Blue", {0x402E22, 0x848268, 0x666222, 0xAA6D42, 0x70482B, 0xFFFFFF}},
    {"Gold & Platinum", {0x767367, 0x80C5E6, 0x6AA2C5, 0xC3C1BB, 0x99968B, 0x000000}},
    {"Sand", {0x707569, 0x88A5A3, 0x809B9D, 0xC3C1BB, 0x92968B, 0x000000}},
    {"Greyscale", {0x606060, 0x918F73, 0x7D7B62, 0xA0A0A0, 0x808080, 0x000000}},
    {"Deep Ocean", {0x644848, 0x806464, 0x785454, 0x9A7C78, 0x865C54, 0x000000}},
};

// Each default user scheme equals entry 0 of its own table, and has to be edited along with it to
// stay so.
constexpr SchemeBase DEFAULT_USER_FIRST_GENERATION = {0x000000, 0x806060, 0x604040, 0x606060, 0x383838, 0xFFFFFF};
constexpr SchemeBase DEFAULT_USER_OTHER = {0x70706C, 0xB7B6B0, 0x9F9D9B, 0xB7B6B0, 0x92928D, 0x000000};

UiColor WithLuminance(UiColor color, int luminance)
{
    const Hls hls = RgbToHls(color);
    return HlsToRgb(hls.hue, luminance < 0 ? 0 : luminance, hls.saturation);
}

// Raised by 80 when below 119, else lowered by 80 (not below 0).
UiColor Contrast80(UiColor color)
{
    // The result is always 80 away from the input: 118 rises to 198, while 119 falls to 39.
    const int l = RgbToHls(color).luminance;
    return WithLuminance(color, l < 119 ? l + 80 : l - 80);
}

// Swaps the outer two of three bytes and drops the top one, so 0x80C5E6 becomes 0xE6C580; applying
// it twice restores a 24-bit value.
UiColor ReverseBytes(UiColor c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

const BuiltInScheme* ColorSchemes::BuiltIns(bool firstGeneration)
{
    return firstGeneration ? FIRST_GENERATION : OTHER_MODES;
}

const SchemeBase& ColorSchemes::DefaultUserScheme(bool firstGeneration)
{
    return firstGeneration ? DEFAULT_USER_FIRST_GENERATION : DEFAULT_USER_OTHER;
}

// Any number that is neither built in nor a user scheme falls back to scheme 0.
int ColorSchemes::Normalize(int schemeNumber)
{
    if ((schemeNumber >= 0 && schemeNumber < BUILT_IN_COUNT) || IsUserScheme(schemeNumber))
        return schemeNumber;
    return 0;
}

SchemeColors ColorSchemes::Derive(const SchemeBase& base)
{
    SchemeColors out{};
    for (size_t i = 0; i < base.size(); ++i)
        out[i] = base[i] & 0xFFFFFF;
    const UiColor background = out[COLOR_BACKGROUND];
    // Lowering black would give black again, so it gets a fixed dark grey. Otherwise the shade is
    // 5 darker: 0x212121 has luminance 31, and 26 gives 0x1B1B1B.
    out[COLOR_BACKGROUND_SHADE] =
        background == 0 ? 0x080808 : WithLuminance(background, RgbToHls(background).luminance - 5);
    out[COLOR_ACCENT_TEXT] = Contrast80(out[COLOR_ACCENT]);
    const UiColor face = out[COLOR_FACE];
    // A face of 0x606060 has luminance 90, so the selected colour gets 130, which is 0x8A8A8A, and
    // the face text gets 170, which is 0xB5B5B5.
    out[COLOR_SELECTED] = WithLuminance(face, RgbToHls(face).luminance + 40);   // HlsToRgb limits to 239
    out[COLOR_FACE_TEXT] = Contrast80(face);
    return out;
}

bool ColorSchemes::PassesLuminanceRule(const SchemeBase& colors)
{
    const int text = RgbToHls(colors[COLOR_TEXT]).luminance;
    // Compares each base colour before COLOR_TEXT with the text colour; a luminance difference of
    // 15 passes, 14 does not.
    for (int i = 0; i < COLOR_TEXT; ++i)
        if (std::abs(RgbToHls(colors[static_cast<size_t>(i)]).luminance - text) < 15)
            return false;
    return true;
}

std::string ColorSchemes::FormatUserScheme(const SchemeBase& colors)
{
    // Needs 42 bytes: six groups of six digits, five commas and the terminator. ReverseBytes keeps
    // each value to 24 bits, so no group grows longer.
    char text[64];
    snprintf(text, sizeof text, "%06X,%06X,%06X,%06X,%06X,%06X",
             ReverseBytes(colors[0]), ReverseBytes(colors[1]), ReverseBytes(colors[2]),
             ReverseBytes(colors[3]), ReverseBytes(colors[4]), ReverseBytes(colors[5]));
    return text;
}

bool ColorSchemes::ParseUserScheme(std::string_view text, SchemeBase& out)
{
    // Values are collected here first, so `out` stays untouched when parsing fails.
    SchemeBase parsed{};
    size_t pos = 0;
    for (size_t i = 0; i < parsed.size(); ++i) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        uint32_t value = 0;
        size_t digits = 0;
        // Eight digits are the most that fit in 32 bits without overflow. Fewer than six are
        // accepted as a small number, and digits above the low six are masked off below.
        while (pos < text.size() && digits < 8) {
            const char c = text[pos];
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else
                break;
            value = value * 16 + static_cast<uint32_t>(v);
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return false;
        parsed[i] = ReverseBytes(value & 0xFFFFFF);
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        // A comma is required between values but not after the sixth, where parsing stops without
        // looking at the rest of the text.
        if (i + 1 < parsed.size()) {
            if (pos >= text.size() || text[pos] != ',')
                return false;
            ++pos;
        }
    }
    out = parsed;
    return true;
}
