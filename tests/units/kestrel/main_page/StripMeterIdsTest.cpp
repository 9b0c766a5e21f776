/*
 * Checks which meter ids InStripIds and OutStripIds give to the strips, and the count that goes
 * with them. One table covers sources, sets and formats, in and out of range, and one loop
 * compares all the strips of a row.
 */
#include "units/kestrel/main_page/StripMeterIds.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace StripMeterIdsTestLocal {

namespace {

using namespace kestrel;

TEST(StripMeterIds, StripIdsBySourceAndSet)
{
    // `rest` describes the strips from 8 on. Negative means that the ids keep counting from the
    // first one, so strip 8 of set 1 in 5.1 is 112 + 8 = 120; any other value is the id they all
    // share.
    const struct { const char* name; StripIds ids; int count; int first8[8]; int rest; } cases[] = {
        { "source 1", InStripIds(0), 8, {54, 55, 56, 57, 60, 61, 58, 59}, 54 },
        { "source 3", InStripIds(2), 8, {86, 87, 88, 89, 92, 93, 90, 91}, 86 },
        { "source out of range reads source 1", InStripIds(7), 8, {54, 55, 56, 57, 60, 61, 58, 59}, 54 },
        { "set 1 in 5.1", OutStripIds(0, 4), 8, {112, 113, 114, 115, 116, 117, 118, 119}, -1 },
        { "set 2 in 7.1: sides first", OutStripIds(1, 6), 8, {120, 121, 122, 123, 126, 127, 124, 125}, 120 },
        { "set 3 lights four", OutStripIds(2, 6), 4, {128, 129, 130, 131, 128, 128, 128, 128}, 128 },
        { "set 3 in stereo", OutStripIds(2, 1), 4, {128, 129, 130, 131, 132, 133, 134, 135}, -1 },
        { "phones light two", OutStripIds(3, 6), 2, {136, 137, 138, 139, 140, 141, 142, 143}, -1 },
        { "format above 7.1 as 7.1", OutStripIds(0, 8), 8, {112, 113, 114, 115, 118, 119, 116, 117}, 112 },
        { "set above the phones lights none", OutStripIds(4, 0), 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ids.count, c.count);
        // Ids are compared beyond `count` too: the phones light two strips, yet strips 2 to 7 must
        // still read 138 to 143.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c.ids.ids[static_cast<size_t>(i)], c.first8[i]) << "strip " << i;
        for (int i = 8; i < STRIPS; ++i)
            EXPECT_EQ(c.ids.ids[static_cast<size_t>(i)], c.rest < 0 ? c.first8[0] + i : c.rest) << "strip " << i;
    }
}

}  // namespace

}  // namespace StripMeterIdsTestLocal
