// An Ibis engine's group against ibis_chert_group.expected, which tools/ibis_chert_param_expect.py
// writes from the group's description and the frequency scale's mantissa table (the line format is
// in the script): every reverb row, range, value text and dependant, the crossover ranges for a grid
// of the neighbours' values (inverted ones included), and FormatFrequencyStep over steps 0..240.
#include "device/params/FrequencyStepTable.h"
#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"
#include "units/ibis/IbisParamGroupEng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace IbisParamGroupEngTestLocal {

namespace {

TEST(IbisChertGroupExpected, MatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/ibis/ibis_chert_group.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<IbisParamGroupEng> group;
    expectedgroups::ContextDevices devices;
    std::map<std::string, size_t> counts;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        ASSERT_GE(c.size(), 2u);
        ++counts[c[0]];
        if (c[0] == "G") {
            group = std::make_unique<IbisParamGroupEng>(static_cast<uint8_t>(std::stoi(c[1])));
            EXPECT_EQ(group->GetBase(), std::stoi(c[2]));
            EXPECT_EQ(group->GetGroup(), 9);
            continue;
        }
        if (c[0] == "F") {
            ASSERT_EQ(c.size(), 3u);
            EXPECT_EQ(FrequencyStepTable::FormatFrequencyStep(std::stoi(c[1])), c[2]);
            continue;
        }
        ASSERT_NE(group, nullptr);
        if (c[0] == "P") {
            ASSERT_EQ(c.size(), 5u);
            const Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            DeviceBaseBall* plain = devices.For("-", *group);
            EXPECT_STREQ(group->GetParamName(plain, param), c[2].c_str());
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[3]));
            EXPECT_EQ(param->GetDef()->unit ? param->GetDef()->unit : "-", c[4]);
        } else if (!expectedgroups::CheckContextLine(c, *group, devices)) {
            ADD_FAILURE() << "unknown line";
        }
    }
    EXPECT_EQ(counts["G"], 1u);
    EXPECT_EQ(counts["P"], 70u);
    EXPECT_EQ(counts["F"], 241u);
    EXPECT_GT(counts["T"], 700u);
    EXPECT_GT(counts["R"], 300u);
}

// The text of any step stays inside the table, and the unit can be left off.
TEST(FormatFrequencyStep, UnitlessTextsAndStepsOutsideTheScale)
{
    const struct { const char* name; int64_t step; bool unit; const char* text; } cases[] = {
        {"1 kHz without the unit", 136, false, "1.00k"},
        {"Hz without the unit", 55, false, "97.5"},
        {"tenths of kHz without the unit", 239, false, "19.5k"},
        {"past 20 kHz two entries a step", 241, true, "21.2 kHz"},
        {"a negative step reads as the number", -1, true, "-1"},
        {"the largest word wraps inside the table", std::numeric_limits<int32_t>::max(), true, nullptr},
        {"a very large step too", std::numeric_limits<int64_t>::max() / 4, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = FrequencyStepTable::FormatFrequencyStep(c.step, c.unit);
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_NE(text.find(" kHz"), std::string::npos) << text;
    }
}

// The engines own blocks of 114 ids: engine 1's group holds none of engine 2's, and the frame's rows
// map to the module base's reverb ids (the reserved Assignments to none).
TEST(IbisChertGroup, BlocksAndTheFramesRows)
{
    IbisParamGroupEng first(3), third(5);
    EXPECT_EQ(first.GetParam(375), nullptr);
    EXPECT_NE(first.GetParam(261 + 45), nullptr);
    EXPECT_NE(first.GetParam(261 + 25), nullptr) << "the general words stay in the engine's group";
    EXPECT_EQ(third.GetParam(306), nullptr);
    const ParamGroupChert::IdMap ids = IbisParamGroupEng::ChertIds(4);
    const struct { int32_t frame, ibis; } cases[] = {
        {ParamGroupChert::IN_LEVEL, 409},  {ParamGroupChert::DECAY, 420},        {ParamGroupChert::CHANNELS, 440},
        {ParamGroupChert::ASSIGNMENT + 2, 443}, {ParamGroupChert::ASSIGNMENT_RESERVED, -1},
        {ParamGroupChert::DIFFUSE, 444},   {ParamGroupChert::HI_XOVER, 454},     {ParamGroupChert::GROUP_CH1 + 7, 478},
        {ParamGroupChert::PARAM_COUNT, -1}, {-1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(c.frame), c.ibis) << c.frame;
}

}  // namespace

}  // namespace IbisParamGroupEngTestLocal
