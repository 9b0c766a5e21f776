// AdjustPitchValue's worked cases; every value against the formulas is pitch_test.py's.
#include "algorithms/eq_fx_surround/PitchStepControls.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace PitchStepControlsTestLocal {

namespace {

constexpr int32_t GALENA_MIN = -8192, GALENA_MAX = 8191;
constexpr int32_t GYPSUM_MIN = -1365, GYPSUM_MAX = 1365;
enum : int16_t { CENT = 0, SEMITONE = 1, PERCENT = 2 };

TEST(AdjustPitchValue, StepsToTheValueThatShowsTheWantedStep)
{
    const struct {
        const char* name;
        int16_t pitch, delta, unit;
        int32_t minimum, maximum;
        int16_t expected;
    } cases[] = {
        {"a cent up from 0 (6 still reads 0 cent)", 0, 1, CENT, GALENA_MIN, GALENA_MAX, 7},
        {"a cent down from 0", 0, -1, CENT, GALENA_MIN, GALENA_MAX, -7},
        {"a semitone up from 0", 0, 100, SEMITONE, GALENA_MIN, GALENA_MAX, 683},
        {"one percent up from 0", 0, 10, PERCENT, GALENA_MIN, GALENA_MAX, 118},
        {"the top stays in percent", 8191, 10, PERCENT, GALENA_MIN, GALENA_MAX, 8191},
        {"the top stays in cents", 8191, 1, CENT, GALENA_MIN, GALENA_MAX, 8191},
        {"the bottom stays", -8192, -100, CENT, GALENA_MIN, GALENA_MAX, -8192},
        {"two semitones stay in the eight-channel range", 1365, 100, CENT, GYPSUM_MIN, GYPSUM_MAX, 1365},
        {"no unit: no step", 1234, 100, 3, GALENA_MIN, GALENA_MAX, 1234},
        // A target ratio of nothing or less has no logarithm: it is held at one thousandth.
        {"percent down to a ratio of nothing", -8192, -500, PERCENT, GALENA_MIN, GALENA_MAX, -8192},
        {"percent down past nothing", -8192, -600, PERCENT, GALENA_MIN, GALENA_MAX, -8192},
        {"percent down past nothing from the top", 8191, -3000, PERCENT, GALENA_MIN, GALENA_MAX, -8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdjustPitchValue(c.pitch, c.delta, c.unit, c.minimum, c.maximum), c.expected);
    }
}

TEST(AdjustPitchValue, TenCentStepsOfOneFromZeroReachTenCents)
{
    int16_t pitch = 0;
    for (int k = 0; k < 10; ++k)
        pitch = AdjustPitchValue(pitch, 1, CENT, GALENA_MIN, GALENA_MAX);
    EXPECT_EQ(pitch, 69);
}

}  // namespace

}  // namespace PitchStepControlsTestLocal
