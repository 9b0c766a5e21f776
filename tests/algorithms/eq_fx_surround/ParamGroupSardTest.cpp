// The Sard group against sard_param_group.expected, which tools/sard_param_expect.py writes from the
// group's description (line format there): rows, ranges, texts, dependants and the names under
// every link state.
#include "algorithms/eq_fx_surround/ParamGroupSard.h"

#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ParamGroupSardTestLocal {

TEST(SardParamGroup, MatchesItsDescription)
{
    const frameexpect::Lines lines = frameexpect::Read("tests/algorithms/eq_fx_surround/sard_param_group.expected");
    ASSERT_GT(lines.size(), 4000u);
    // Name (M) and dependant (D) lines are checked in the loop below; the remaining lines are
    // collected here in file order and go to CheckGroups at the end.
    frameexpect::Lines plain;
    auto group = frameexpect::MakeGroup(ParamGroupSard::ALGORITHM, 1);
    ASSERT_NE(group, nullptr);
    expectedgroups::ContextDevices devices;
    size_t names = 0, dependencies = 0;
    for (const auto& c : lines) {
        if (c[0] == "M") {
            SCOPED_TRACE(testing::Message() << "M " << c[1] << " " << c[2]);
            ASSERT_GE(c.size(), 3u);
            const Param* param = group->GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            // The first cell after M names the link state, and the device returned for it is what
            // makes the same parameter read differently from line to line.
            DeviceBaseBall* device = devices.For(c[1], *group);
            // A line without a fourth cell expects an empty name. The long and the short name must
            // both match it.
            const std::string expected = c.size() > 3 ? c[3] : "";
            EXPECT_EQ(group->GetParamName(device, param), expected);
            EXPECT_EQ(group->GetParamShortName(device, param), expected);
            ++names;
        } else if (c[0] == "D") {
            SCOPED_TRACE(testing::Message() << "D " << c[1] << " " << c[2]);
            expectedgroups::CheckDependency(c, *group);
            ++dependencies;
        } else {
            plain.push_back(c);
        }
    }
    // Without these lower bounds a file that had lost its M or D lines would still pass; more than
    // 64 * 20 = 1280 names are required.
    EXPECT_GT(names, 64u * 20u);
    EXPECT_GT(dependencies, 30u);
    EXPECT_EQ(frameexpect::CheckGroups(plain), std::vector<int32_t>{ParamGroupSard::ALGORITHM});
}

// A name keeps its text while the link state moves on: a widget may still hold the old pointer.
TEST(SardParamGroup, NamesStayPutAcrossLinkStates)
{
    ParamGroupSard group(1, ParamGroupSard::ALGORITHM);
    expectedgroups::ValueDevice device(2);
    const Param* param = group.GetParam(7);
    ASSERT_NE(param, nullptr);
    // With id 2 at 1 the name covers both channels. The pointer is kept while the state changes
    // below.
    device.values[{1, ParamGroupSard::ALGORITHM, 2}] = 1;
    const char* linked = group.GetParamName(&device, param);
    device.values[{1, ParamGroupSard::ALGORITHM, 0}] = 1;
    device.values[{1, ParamGroupSard::ALGORITHM, 2}] = 0;
    EXPECT_STREQ(group.GetParamName(&device, param), "L Front In Level");
    // The old pointer is read after another name has been fetched, so a buffer shared between
    // calls would fail here.
    EXPECT_STREQ(linked, "Ch.1&2 In Level");
    // Without a device the plain channel name is given.
    EXPECT_STREQ(group.GetParamName(nullptr, param), "Ch.1 In Level");
}

}  // namespace ParamGroupSardTestLocal
