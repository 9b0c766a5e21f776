/*
 * Checks the dose gauge's angle and colour against the model's list of cases, and the dose and
 * sound level texts against a small table of limits.
 */
#include "units/kestrel/main_page/DoseReadouts.h"

#include "tests/units/kestrel/main_page/KestrelMainExpected.h"

#include <gtest/gtest.h>

#include <sstream>

// This file's own names, apart from those of the files compiled with it.
namespace DoseReadoutsTestLocal {

namespace {

using namespace kestrel;

TEST(DoseReadouts, FollowsTheModelsGaugeForEveryDoseStep)
{
    const int gauges = kestrelmainexpected::ForEachCase("G", [](std::istringstream& w) {
        int dose, angle;
        long long colour;
        w >> dose >> angle >> colour;
        EXPECT_EQ(DoseGaugeAngle(dose), angle);
        // A negative colour in the list stands for no tint; long long holds that mark as well as
        // the colour values.
        EXPECT_EQ(DoseGaugeColor(dose), colour < 0 ? NO_TINT : static_cast<UiColor>(colour));
    });
    // Without the count, a list with no G lines would pass, as the check would not run once.
    EXPECT_EQ(gauges, 12001);
}

TEST(DoseReadouts, DoseAndSoundLevelTexts)
{
    // Values are in tenths: 100 gives "10.0", while 101 is past the limit and gives "10".
    const struct { const char* name; int32_t value; const char* dose; const char* dosePercent; const char* level; } cases[] = {
        { "zero", 0, "0.0", "0.0%", "-.-" },
        { "10.0 % keeps its tenths", 100, "10.0", "10.0%", "-.-" },
        { "10.1 % loses them", 101, "10", "10%", "-.-" },
        { "48.0 dB reads -.-", 480, "48", "48%", "-.-" },
        { "48.1 dB reads", 481, "48", "48%", "48.1" },
        { "negative dose reads 0", -5, "0.0", "0.0%", "-.-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoseText(c.value, false), c.dose);
        EXPECT_EQ(DoseText(c.value, true), c.dosePercent);
        EXPECT_EQ(SoundLevelText(c.value), c.level);
    }
}

}  // namespace

}  // namespace DoseReadoutsTestLocal
