/*
 * Checks the table's scaled values against the integer formulas for a few opacities.
 */
#include "ui/BlendTable.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace BlendTableTestLocal {

TEST(BlendTable, MatchesTheDefiningFormulas)
{
    for (int32_t opacity : { 0, 1, 128, 254, 255 }) {
        SCOPED_TRACE(opacity);
        const BlendTable t(opacity);
        const int32_t k = 256 * opacity / 255;
        EXPECT_EQ(t.K(), k);
        for (int32_t i = 0; i < 256; ++i)
            ASSERT_EQ(t.T(i), (i * k) / 256) << i;
        for (int32_t x = -255; x <= 255; ++x) {
            // The magnitude is divided before the sign returns, so negative differences round
            // towards zero: -1 at K 128 gives 0.
            const int32_t m = ((x < 0 ? -x : x) * k) / 256;
            ASSERT_EQ(t.D(x), x < 0 ? -m : m) << x;
        }
    }
}

TEST(BlendTable, FullOpacityIsTheIdentityAndHalfStopsShortOfHalf)
{
    const BlendTable full(255);
    for (int32_t i = 0; i < 256; ++i)
        ASSERT_EQ(full.T(i), i);
    // K is 32768 / 255 cut to 128, and 255 * 128 / 256 = 127.5 is cut to 127.
    const BlendTable half(128);
    EXPECT_EQ(half.K(), 128);
    EXPECT_EQ(half.T(255), 127);
}

}  // namespace BlendTableTestLocal
