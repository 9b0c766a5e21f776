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
    frameexpect::Lines common;
    for (const auto& c : lines) {
        if (c[0] != "Q" && c[0] != "D")
            common.push_back(c);
    }
    EXPECT_EQ(frameexpect::CheckGroups(common), std::vector<int32_t>{ParamGroupMica::ALGORITHM});

    ParamGroupMica group(1, ParamGroupMica::ALGORITHM);
    int named = 0, dependencies = 0;
    for (const auto& c : lines) {
        if (c[0] != "Q" && c[0] != "D")
            continue;
        ASSERT_GE(c.size(), 3u);
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        if (c[0] == "Q") {
            const std::unique_ptr<expectedgroups::ValueDevice> device = expectedgroups::DeviceFor(c[1], group);
            const Param* param = group.GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            EXPECT_STREQ(group.GetParamName(device.get(), param), c.size() > 3 ? c[3].c_str() : "");
            EXPECT_STREQ(group.GetParamShortName(device.get(), param), c.size() > 3 ? c[3].c_str() : "");
            ++named;
        } else if (c[0] == "D") {
            expectedgroups::CheckDependency(c, group);
            ++dependencies;
        }
    }
    EXPECT_EQ(named, 3 * ParamGroupMica::PARAM_COUNT);
    EXPECT_EQ(dependencies, ParamGroupMica::PARAM_COUNT + 44);
}

}  // namespace ParamGroupMicaTestLocal
