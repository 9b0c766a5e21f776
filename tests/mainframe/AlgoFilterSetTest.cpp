// The algorithm filter's category buttons: latching and the off rule that spares shared algorithms.
#include "mainframe/AlgoFilterSet.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoFilterSetTestLocal {

namespace {

// The order matters: the enumerators are the category numbers 0 to 5 that SetCategory and
// IsLatched take, and latchedAfter is filled by position in the same order.
enum { STEREO_REVERBS, STEREO_EFFECTS, STEREO_MASTERING, SURROUND_REVERBS, SURROUND_EFFECTS, SURROUND_MASTERING };

AlgoFilterSet::Flags All()
{
    AlgoFilterSet::Flags f;
    f.fill(1);
    return f;
}

TEST(AlgoFilterSetTest, OffSparesAlgorithmsOfLatchedCategories)
{
    struct Case {
        const char* name;
        // Which categories remain latched once the stereo reverbs are off, so position 0 is false
        // in each case. With positions 1 and 3 true, algorithm 5 is cleared; setting position 2 as
        // well moves it to the kept list.
        std::array<bool, 6> latchedAfter;
        std::vector<int> cleared, kept;
    };
    const Case cases[] = {
        {"stereo effects and surround reverbs stay latched",
         {false, true, false, true, false, false},
         {1, 5, 13, 14, 15},
         {31, 33, 34, 36}},
        {"stereo mastering latched too keeps 5",
         {false, true, true, true, false, false},
         {1, 13, 14, 15},
         {5, 31, 33, 34, 36}},
        {"nothing else latched", {}, {1, 5, 13, 14, 15, 31, 33, 34, 36}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoFilterSet::Flags f = All();
        AlgoFilterSet::SetCategory(f, STEREO_REVERBS, false, c.latchedAfter);
        for (int a : c.cleared)
            EXPECT_EQ(f[static_cast<size_t>(a)], 0) << a;
        for (int a : c.kept)
            EXPECT_EQ(f[static_cast<size_t>(a)], 1) << a;
        EXPECT_EQ(f[2], 1) << "outside the category";
        EXPECT_FALSE(AlgoFilterSet::IsLatched(f, STEREO_REVERBS));
    }
}

TEST(AlgoFilterSetTest, OnLatchesAndCounts)
{
    AlgoFilterSet::Flags f{};
    EXPECT_EQ(AlgoFilterSet::ListedCount(f), 0);
    AlgoFilterSet::SetCategory(f, SURROUND_EFFECTS, true, {});
    EXPECT_TRUE(AlgoFilterSet::IsLatched(f, SURROUND_EFFECTS));
    EXPECT_FALSE(AlgoFilterSet::IsLatched(f, SURROUND_REVERBS));
    EXPECT_EQ(AlgoFilterSet::ListedCount(f), 3);
    EXPECT_EQ(AlgoFilterSet::ListedCount(All()), 47);
    // The categories end at 5, so 6 must answer false even with every flag set.
    EXPECT_FALSE(AlgoFilterSet::IsLatched(All(), 6)) << "no such category";
    f = All();
    f[11] = 0;   // no editor: not offered
    // Clearing flag 11 leaves the count at 47, so that entry is left out of the count even while
    // its flag is set.
    EXPECT_EQ(AlgoFilterSet::ListedCount(f), 47);
}

}  // namespace

}  // namespace AlgoFilterSetTestLocal
