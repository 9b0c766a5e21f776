// The Jade group against tests/algorithms/dynamics/jade_param_group.expected, which
// tools/jade_param_expect.py writes from the group's description (line format in the script).
#include "algorithms/dynamics/ParamGroupJade.h"

#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupJadeTestLocal {

namespace {

constexpr uint8_t TYPE = 2;   // engine 2 of a frame
constexpr uint8_t GROUP = ParamGroupJade::ALGORITHM;

TEST(ParamGroupJadeTest, MatchesItsDescription)
{
    ParamGroupJade group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const std::map<std::string, ParamGroupJade::EqRole> roles = {
        {"band on", ParamGroupJade::EQ_ON}, {"filter type", ParamGroupJade::EQ_TYPE},
        {"frequency", ParamGroupJade::EQ_FREQ}, {"gain", ParamGroupJade::EQ_GAIN},
        {"bell width", ParamGroupJade::EQ_BELL_WIDTH}};
    size_t bandRows = 0;
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/dynamics/jade_param_group.expected", [&](const std::vector<std::string>& c) {
            if (c[0] != "B" || c.size() != 10 || !roles.count(c[1]))
                return false;
            ++bandRows;
            for (int32_t k = 0; k < 8; ++k)
                EXPECT_EQ(ParamGroupJade::EqBandId(roles.at(c[1]), k / 4, k % 4), std::stoi(c[2 + k])) << c[1] << k;
            return true;
        });
    EXPECT_EQ(seen.rows, 180u);
    EXPECT_EQ(bandRows, 5u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "M", "D", "B"}));
}

// The mode list and the band id table lie one behind the other in one table, as the device's dump has them.
TEST(ParamGroupJadeTest, TablesAreOneArray)
{
    const auto modes = ParamGroupJade::JadeModeDependents();
    const auto bands = ParamGroupJade::JadeEqBandIds();
    ASSERT_EQ(modes.size(), 140u);
    ASSERT_EQ(bands.size(), 40u);
    EXPECT_EQ(modes.data() + modes.size(), bands.data());
    EXPECT_EQ(ParamGroupJade::EqBandId(ParamGroupJade::EQ_ROLE_COUNT, 0, 0), -1);
    EXPECT_EQ(ParamGroupJade::EqBandId(ParamGroupJade::EQ_ON, 2, 0), -1);
    EXPECT_EQ(ParamGroupJade::EqBandId(ParamGroupJade::EQ_ON, 0, 4), -1);
}

}  // namespace

}  // namespace ParamGroupJadeTestLocal
