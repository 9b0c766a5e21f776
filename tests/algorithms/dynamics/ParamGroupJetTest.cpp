// The Jet group against tests/algorithms/dynamics/jet_param_group.expected, which
// tools/jet_param_expect.py writes from the group's description (line format in the script).
#include "algorithms/dynamics/ParamGroupJet.h"

#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ParamGroupJetTestLocal {

namespace {

constexpr uint8_t TYPE = 3;   // engine 3 of a frame
constexpr uint8_t GROUP = ParamGroupJet::ALGORITHM;

TEST(ParamGroupJetTest, MatchesItsDescription)
{
    ParamGroupJet group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/dynamics/jet_param_group.expected",
        [](const std::vector<std::string>&) { return false; });
    EXPECT_EQ(seen.rows, 123u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "M", "D"}));
}

// Every id's static range is its row's; the crossovers' neighbours never enter it.
TEST(ParamGroupJetTest, StaticRangesAreTheRows)
{
    ParamGroupJet group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    device.values = {{5, 12}, {7, 9}};
    const struct { int32_t id, minimum, maximum; } cases[] = {
        {6, 0, 23}, {7, 7, 30}, {8, 11, 30}, {22, 0, 361}, {106, -3, 3}, {107, 0, 121}, {4, 0, 0}, {111, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ParamGroupJet::GetStaticRange(c.id, 0), c.minimum);
        EXPECT_EQ(ParamGroupJet::GetStaticRange(c.id, 1), c.maximum);
    }
    // The neighbours cross: the range stands inverted, 12..9, which nothing clamps into nor sends from.
    EXPECT_EQ(group.GetParamMin(&device, 6), 12);
    EXPECT_EQ(group.GetParamMax(&device, 6), 9);
}

}  // namespace

}  // namespace ParamGroupJetTestLocal
