#include "units/kestrel/main_page/SweetSpotGeometry.h"

#include "tests/units/kestrel/main_page/KestrelMainExpected.h"

#include <gtest/gtest.h>

#include <sstream>

// This file's own names, apart from those of the files compiled with it.
namespace SweetSpotGeometryTestLocal {

namespace {

using namespace kestrel;

TEST(SweetSpotGeometry, FollowsTheModelsSpotsAndDrags)
{
    // A spot's line and a drag's line alike: the two inputs, then the point the model gives.
    const auto replay = [](const char* kind, ViewPoint (*map)(int32_t, int32_t)) {
        return kestrelmainexpected::ForEachCase(kind, [map](std::istringstream& w) {
            int a, b, x, y;
            w >> a >> b >> x >> y;
            const ViewPoint p = map(a, b);
            EXPECT_EQ(p.x, x);
            EXPECT_EQ(p.y, y);
        });
    };
    EXPECT_EQ(replay("S", &SpotCentre), 17 * 8);
    EXPECT_GT(replay("D", &DragPosition), 200);
}

TEST(SweetSpotGeometry, CircleTestsTheRoundedDistance)
{
    const struct { const char* name; int32_t x, y; bool in; } cases[] = {
        { "centre", 121, 121, true },
        { "121.4 out, rounds to 121", 121 + 121, 121, true },
        { "122 out", 121 + 122, 121, false },
        { "left edge", 0, 121, true },
        { "below the left edge", -1, 121, false },
        { "corner of the square", 0, 0, false },
        { "diagonal 85,86 -> 120.9", 121 + 85, 121 + 86, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsInSweetSpotCircle(c.x, c.y), c.in);
    }
}

}  // namespace

}  // namespace SweetSpotGeometryTestLocal
