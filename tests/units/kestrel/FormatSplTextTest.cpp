#include "units/kestrel/FormatSplText.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace FormatSplTextTestLocal {

namespace {

TEST(FormatSplText, ValueAboveTheLimitWithTheKindsUnit)
{
    const struct { double value, limit; int kind; const char* text; } cases[] = {
        {48.0, 48.0, 0, "-.-"},          // the meter's 480: at the limit
        {48.1, 48.0, 0, "48.1"},         // 481
        {75.5, 48.0, 2, "75.5 dB(C)"},
        {30.0, 48.0, 3, "-.- dB SPL"},
        {48.0, 48.0, 1, "-.- dB(A)"},
        {92.34, 48.0, 1, "92.3 dB(A)"},
        {-12.0, 48.0, 2, "-.- dB(C)"},
        {101.0, 48.0, 3, "101.0 dB SPL"},
        {60.0, 48.0, 7, "60.0"},         // a kind without unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatSplText(c.value, c.limit, c.kind), c.text);
    }
}

}  // namespace

}  // namespace FormatSplTextTestLocal
