/*
 * Checks BargraphsOf, which turns an upper and a lower choice into seven flags: three images and,
 * for each half, a deviation and a center strip. Each row is one pair of choices with its expected
 * flags.
 */
#include "units/kestrel/main_page/Bargraphs.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace BargraphsTestLocal {

namespace {

using namespace kestrel;

TEST(Bargraphs, ShownByUpperAndLowerChoice)
{
    // The middle image belongs to both halves, so either choice lights it: {1, 0} and {0, 2} both
    // do. Choice 3 shows images but no strip.
    const struct { int32_t u, l; BargraphShown shown; } bars[] = {
        {0, 0, {false, false, false, false, false, false, false}},
        {1, 0, {true, true, false, true, false, false, false}},
        {2, 0, {true, true, false, false, true, false, false}},
        {0, 2, {false, true, true, false, false, false, true}},
        {1, 1, {true, true, true, true, false, true, false}},
        {3, 0, {true, true, false, false, false, false, false}},
    };
    for (const auto& c : bars) {
        SCOPED_TRACE(std::to_string(c.u) + " " + std::to_string(c.l));
        const BargraphShown s = BargraphsOf(c.u, c.l);
        EXPECT_EQ(s.upperImage, c.shown.upperImage);
        EXPECT_EQ(s.middleImage, c.shown.middleImage);
        EXPECT_EQ(s.lowerImage, c.shown.lowerImage);
        EXPECT_EQ(s.upperDeviation, c.shown.upperDeviation);
        EXPECT_EQ(s.upperCenter, c.shown.upperCenter);
        EXPECT_EQ(s.lowerDeviation, c.shown.lowerDeviation);
        EXPECT_EQ(s.lowerCenter, c.shown.lowerCenter);
    }
}

}  // namespace

}  // namespace BargraphsTestLocal
