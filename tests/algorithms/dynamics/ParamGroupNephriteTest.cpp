// The Nephrite group against tests/algorithms/dynamics/nephrite_param_group.expected, which
// tools/larimar_param_expect.py writes from the group's description (line format in the script).
#include "algorithms/dynamics/ParamGroupNephrite.h"

#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ParamGroupNephriteTestLocal {

constexpr uint8_t TYPE = 1;   // engine 1 of a frame
constexpr uint8_t GROUP = ParamGroupNephrite::ALGORITHM;

TEST(ParamGroupNephriteTest, MatchesItsDescription)
{
    ParamGroupNephrite group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/dynamics/nephrite_param_group.expected",
        [](const std::vector<std::string>&) { return false; });
    EXPECT_EQ(seen.rows, 100u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "D"}));
    EXPECT_EQ(ParamGroupNephrite::Rows().size(), 100u);
}

}  // namespace ParamGroupNephriteTestLocal
