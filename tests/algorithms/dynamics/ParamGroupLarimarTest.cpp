// The Larimar group against tests/algorithms/dynamics/larimar_param_group.expected, which
// tools/larimar_param_expect.py writes from the group's description (line format in the script).
#include "algorithms/dynamics/ParamGroupLarimar.h"

#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ParamGroupLarimarTestLocal {

constexpr uint8_t TYPE = 3;   // engine 3 of a frame
constexpr uint8_t GROUP = ParamGroupLarimar::ALGORITHM;

TEST(ParamGroupLarimarTest, MatchesItsDescription)
{
    ParamGroupLarimar group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/dynamics/larimar_param_group.expected",
        [](const std::vector<std::string>&) { return false; });
    EXPECT_EQ(seen.rows, 105u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "D"}));
    EXPECT_EQ(ParamGroupLarimar::Rows().size(), 105u);
}

}  // namespace ParamGroupLarimarTestLocal
