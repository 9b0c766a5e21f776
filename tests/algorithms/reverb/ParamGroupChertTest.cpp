// The Chert group against chert_param_group.expected, which tools/chert_param_expect.py writes
// (line format in the script): every row, range, value text and dependant, and the crossover
// ranges for a grid of the other crossovers' values, inverted ones included.
#include "algorithms/reverb/ParamGroupChert.h"
#include "device/params/Param.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ParamGroupChertTestLocal {

namespace {

TEST(ChertParamGroupExpected, MatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/reverb/chert_param_group.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> made;
    ParamTableGroup* group = nullptr;
    expectedgroups::ContextDevices devices;
    std::map<std::string, size_t> counts;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        ASSERT_GE(c.size(), 2u);
        const std::string& kind = c[0];
        ++counts[kind];
        if (kind == "G") {
            // As the frame's device ball builds it for an engine running the algorithm.
            made = frameexpect::MakeGroup(std::stoi(c[2]), static_cast<uint8_t>(std::stoi(c[1])));
            group = dynamic_cast<ParamGroupChert*>(made.get());
            ASSERT_NE(group, nullptr);
            devices.Clear();
            continue;
        }
        ASSERT_NE(group, nullptr);
        DeviceBaseBall* const plain = devices.For("-", *group);
        if (kind == "O") {
            frameexpect::CheckRowOrder(c, *group);
        } else if (kind == "P") {
            ASSERT_EQ(c.size(), 6u);
            const Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            EXPECT_STREQ(group->GetParamName(plain, param), c[2].c_str());
            EXPECT_STREQ(group->GetParamShortName(plain, param), c[2].c_str()) << "no row has a short name";
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[4]));
            EXPECT_EQ(param->GetDef()->unit ? param->GetDef()->unit : "-", c[5]);
        } else if (!expectedgroups::CheckContextLine(c, *group, devices) && kind != "C" && kind != "F") {
            ADD_FAILURE() << "unknown line";
        }
    }
    EXPECT_EQ(counts["G"], 1u);
    EXPECT_EQ(counts["P"], static_cast<size_t>(ParamGroupChert::PARAM_COUNT));
    EXPECT_GT(counts["T"], 900u);
    EXPECT_GT(counts["R"], 500u);
}

}  // namespace

}  // namespace ParamGroupChertTestLocal
