#include "units/kestrel/DeviceParamGroupOut.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceParamGroupOutTestLocal {

namespace {

TEST(KestrelOutExpected, MatchesItsDescription)
{
    const auto make = [](const std::string&) -> std::unique_ptr<ParamGroupBase> {
        return std::make_unique<DeviceParamGroupOut>();
    };
    EXPECT_GT(kestrelgroups::CheckGroupLines("out", make, "", kestrelgroups::IO_FILE), 10000u);
}

// One constant table serves every Kestrel: two groups point at the same rows, and a set's ids fold
// into set 1's block.
TEST(KestrelOut, EveryKestrelSharesTheOneTable)
{
    DeviceParamGroupOut a;
    DeviceParamGroupOut b;
    EXPECT_EQ(kestrel::kOutTable.size(), DeviceParamGroupOut::ROWS);
    ASSERT_NE(a.GetParam(1300), nullptr);
    EXPECT_EQ(a.GetParam(1300)->GetDef(), b.GetParam(1300)->GetDef());
    int32_t position = -1, set = -1;
    EXPECT_TRUE(DeviceParamGroupOut::FoldId(1300, position, set));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(set, 2);
    EXPECT_FALSE(DeviceParamGroupOut::FoldId(1601, position, set));
    EXPECT_FALSE(DeviceParamGroupOut::FoldId(694, position, set));
    EXPECT_EQ(DeviceParamGroupOut::ChannelId(1, 3, DeviceParamGroupOut::CH_DELAY), 997 + 30 + 3 * 34 + 1);
}

}  // namespace

}  // namespace DeviceParamGroupOutTestLocal
