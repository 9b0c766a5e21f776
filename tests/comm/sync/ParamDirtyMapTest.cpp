#include "comm/sync/ParamDirtyMap.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamDirtyMapTestLocal {

namespace {

TEST(ParamDirtyMap, MarksWithinItsIdsAndWalksInOrder)
{
    ParamDirtyMap map(20);
    for (int32_t id : { 19, -1, 20, 1000, 0, 8, 7 })
        map.Mark(id);
    std::vector<int32_t> ids;
    map.ForEach([&](int32_t id) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<int32_t>{ 0, 7, 8, 19 }));
    EXPECT_FALSE(map.IsMarked(20));
    EXPECT_FALSE(map.IsMarked(-1));

    map.Unmark(8);
    map.Unmark(20);   // outside: ignored
    map.Unmark(-1);
    EXPECT_FALSE(map.IsMarked(8));
    EXPECT_TRUE(map.IsMarked(7));   // its neighbour in the same byte stays
    EXPECT_TRUE(map.Mark(8));       // marked anew
    EXPECT_FALSE(map.Mark(8));      // already marked
    EXPECT_FALSE(map.Mark(20));

    ParamDirtyMap copy(0);
    map.TakeInto(copy);
    EXPECT_FALSE(map.Any());
    EXPECT_TRUE(copy.Any());
    EXPECT_TRUE(copy.IsMarked(19));
    EXPECT_EQ(copy.GetIdCount(), 20);
}

}  // namespace

}  // namespace ParamDirtyMapTestLocal
