// The Moonstone group against moonstone_param_group.expected, which tools/moonstone_param_expect.py
// writes from the group's description: rows, plain names whatever the links hold, ranges, every
// fine frequency text of one band, and the 120 band dependants of each channel's link.
#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"

#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ParamGroupMoonstoneTestLocal {

using M = ParamGroupMoonstone;

TEST(MoonstoneParamGroup, MatchesItsDescription)
{
    const frameexpect::Lines lines =
        frameexpect::Read("tests/algorithms/eq_fx_surround/moonstone_param_group.expected");
    ASSERT_GT(lines.size(), 12000u);
    EXPECT_EQ(frameexpect::CheckGroups(frameexpect::WithoutNamesAndDependants(lines)),
              std::vector<int32_t>{M::ALGORITHM});
    M group(1, M::ALGORITHM);
    const auto [named, dependencies] = frameexpect::CheckNamesAndDependants(lines, group);
    EXPECT_EQ(named, 2 * M::CHANNEL_COUNT * M::PARAM_COUNT);
    EXPECT_EQ(dependencies, M::PARAM_COUNT + M::CHANNEL_COUNT * M::BAND_PARAMS);
}

// The ids the editor and the graphs compute agree with the rows' names.
TEST(MoonstoneParamGroup, ChannelAndBandIdsNameTheirRows)
{
    M group(1, M::ALGORITHM);
    const struct {
        int32_t id;
        const char* name;
    } cases[] = {
        {M::ChannelId(M::IN_GAIN, 0), "Ch.1 In Gain"},
        {M::ChannelId(M::OUT_GAIN, 5), "Ch.6 Out Gain"},
        {M::ChannelId(M::LINK, 3), "Ch.4 Link"},
        {M::BandId(1, 0, M::SWITCH), "Band 1"},
        {M::BandId(5, 4, M::GAIN), "Band 5 Gain"},
        {M::BandId(2, 3, M::FREQ), "Band 4 Freq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Param* param = group.GetParam(c.id);
        ASSERT_NE(param, nullptr);
        EXPECT_STREQ(group.GetParamName(nullptr, param), c.name);
    }
    EXPECT_EQ(M::BandId(5, 4, M::GAIN), M::PARAM_COUNT - 1);
}

}  // namespace ParamGroupMoonstoneTestLocal
