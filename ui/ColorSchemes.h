#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"

#include <array>
#include <string>
#include <string_view>

// The colour-scheme table every widget draws with: entries 0..5 from the chosen scheme, 6..9
// derived from them. Index 999 names "no colour".
using SchemeColors = std::array<UiColor, 10>;
using SchemeBase = std::array<UiColor, 6>;

struct BuiltInScheme {
    const char* name;
    SchemeBase colors;
};

class ColorSchemes {
public:
    static constexpr int BUILT_IN_COUNT = 8;
    static constexpr int USER_FIRST = 1000;
    static constexpr int USER_COUNT = 6;
    static constexpr int NO_COLOR = COLOR_NONE;

    // The eight built-in schemes: the first-generation controller has its own set.
    static const BuiltInScheme* BuiltIns(bool firstGeneration);
    static const SchemeBase& DefaultUserScheme(bool firstGeneration);

    // 0..7 and 1000..1005 stand; anything else is scheme 0.
    static int Normalize(int schemeNumber);
    static bool IsUserScheme(int schemeNumber) { return schemeNumber >= USER_FIRST && schemeNumber < USER_FIRST + USER_COUNT; }

    // Entries 6..9 from entries 0..5.
    static SchemeColors Derive(const SchemeBase& base);

    // A user scheme is readable when each of its first five colours differs in luminance from the
    // sixth (the text colour) by at least 15.
    static bool PassesLuminanceRule(const SchemeBase& colors);

    // The settings form: six "%06X" values separated by commas, each colour's bytes reversed
    // (red as the first two digits). Parse is false, leaving `out` untouched, unless it finds six.
    static std::string FormatUserScheme(const SchemeBase& colors);
    static bool ParseUserScheme(std::string_view text, SchemeBase& out);
};
