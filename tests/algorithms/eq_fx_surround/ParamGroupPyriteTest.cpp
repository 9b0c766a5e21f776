// The Pyrite group against pyrite_param_group.expected, which tools/pyrite_param_expect.py writes
// from the group's description (line format in tools/malachite_param_expect.py).
#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"

#include "mainframe/FrameAlgoTable.h"
#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupPyriteTestLocal {

namespace {

using P = ParamGroupPyrite;
constexpr uint8_t TYPE = 3;   // engine 3 of a frame
constexpr uint8_t GROUP = P::ALGORITHM;

TEST(ParamGroupPyriteTest, MatchesItsDescription)
{
    ParamGroupPyrite group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/eq_fx_surround/pyrite_param_group.expected",
        [](const std::vector<std::string>&) { return false; });
    EXPECT_EQ(seen.rows, 67u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "M", "D"}));
}

TEST(ParamGroupPyriteTest, TheFrameBuildsItForAlgorithm23)
{
    const std::unique_ptr<ParamGroupBase> group = FrameAlgoTable::Row(P::ALGORITHM).makeGroup(TYPE, GROUP);
    EXPECT_NE(dynamic_cast<ParamGroupPyrite*>(group.get()), nullptr);
}

// Each end of a pair is bounded by its partner's value as the device holds it, also when a recall
// left the pair out of order: neither range is reordered around the two values.
TEST(ParamGroupPyriteTest, EachEndOfAPairFollowsItsPartner)
{
    ParamGroupPyrite group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    const struct {
        int32_t low;
        int32_t lowValue, highValue;
    } cases[] = {{P::TRIM_START, 90, 10}, {P::LO_XOVER_1, 20, 3}, {P::LO_XOVER_2, 24, 0}, {P::LO_XOVER_2, 3, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ": " << c.lowValue << ", " << c.highValue);
        device.values = {{c.low, c.lowValue}, {c.low + 1, c.highValue}};
        EXPECT_EQ(group.GetParamMin(&device, c.low), group.GetParamMin(nullptr, c.low));
        EXPECT_EQ(group.GetParamMax(&device, c.low), c.highValue);
        EXPECT_EQ(group.GetParamMin(&device, c.low + 1), c.lowValue);
        EXPECT_EQ(group.GetParamMax(&device, c.low + 1), group.GetParamMax(nullptr, c.low + 1));
    }
}

}  // namespace

}  // namespace ParamGroupPyriteTestLocal
