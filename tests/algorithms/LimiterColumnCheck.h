#pragma once
#include "device/meters/MeterSection.h"

#include <gtest/gtest.h>

// The multiband editors' limiter section: its numbers (under its horizontal strips, to 24 below a
// strip's top) end above the level meters' title, and its strips stay below the band-gain strip.
inline void ExpectLimiterBetween(MeterSection& limiter, const UiBall& bandGains, const UiBall& levels)
{
    ASSERT_GT(limiter.StripCount(), 0u);
    const int32_t stripTop = limiter.GetRect().top + limiter.Strip(0)->GetRect().top;
    EXPECT_LE(stripTop + 24, levels.GetRect().top);
    EXPECT_GE(stripTop, bandGains.GetRect().bottom);
}
