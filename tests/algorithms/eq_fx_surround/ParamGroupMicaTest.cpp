// The Mica group against mica_param_group.expected, which tools/mica_param_expect.py writes from the
// group's description: rows, names with the absolute link off and on, ranges, every fine frequency
// text, and the dependants of the absolute link.
#include "algorithms/eq_fx_surround/ParamGroupMica.h"

#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ParamGroupMicaTestLocal {

TEST(MicaParamGroup, MatchesItsDescription)
{
    const frameexpect::Lines lines = frameexpect::Read("tests/algorithms/eq_fx_surround/mica_param_group.expected");
    ASSERT_GT(lines.size(), 4000u);
    EXPECT_EQ(frameexpect::CheckGroups(frameexpect::WithoutNamesAndDependants(lines)),
              std::vector<int32_t>{ParamGroupMica::ALGORITHM});
    ParamGroupMica group(1, ParamGroupMica::ALGORITHM);
    const auto [named, dependencies] = frameexpect::CheckNamesAndDependants(lines, group);
    EXPECT_EQ(named, 3 * ParamGroupMica::PARAM_COUNT);
    EXPECT_EQ(dependencies, ParamGroupMica::PARAM_COUNT + 44);
}

}  // namespace ParamGroupMicaTestLocal
