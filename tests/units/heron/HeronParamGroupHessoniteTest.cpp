#include "units/heron/HeronParamGroupHessonite.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace HeronParamGroupHessoniteTestLocal {

using H = HeronParamGroupHessonite;

// hessonite_group.expected is written by tools/hessonite_param_expect.py (line format there): both
// engines' rows, ranges, range warnings, dependants and value texts in the contexts that tell the
// delay and loudness units apart.
TEST(HeronHessoniteExpected, MatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/heron/hessonite_group.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<H> group;
    expectedgroups::ContextDevices devices;
    SysLogCapture log;
    std::vector<int> engines;
    size_t checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        ASSERT_GE(c.size(), 2u);
        if (c[0] == "G") {
            group = std::make_unique<H>(std::stoi(c[1]));
            devices.Clear();
            engines.push_back(std::stoi(c[1]));
            EXPECT_EQ(group->Base(), std::stoi(c[2]));
            EXPECT_EQ(group->GetPresetType(), 3 + std::stoi(c[1]));
            EXPECT_EQ(group->GetGroup(), H::GROUP);
            continue;
        }
        ASSERT_NE(group, nullptr);
        ++checked;
        if (c[0] == "P") {
            ASSERT_EQ(c.size(), 5u);
            Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(group->GetParamName(devices.For("-", *group), param), c[2]);
            EXPECT_EQ(group->GetParamShortName(devices.For("-", *group), param), c[3] == "-" ? c[2] : c[3]);
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[4]));
        } else if (c[0] == "W") {
            log.Clear();
            EXPECT_EQ(group->GetParamMin(nullptr, std::stoi(c[1])), 0);
            EXPECT_EQ(group->GetParamMax(nullptr, std::stoi(c[1])), 0);
            EXPECT_EQ(log.CountExact("HeronParamGroupHessonite::GetParamMin(): Warning: Returning 0. paramID: " + c[1]), 1u);
            EXPECT_EQ(log.CountExact("HeronParamGroupHessonite::GetParamMax(): Warning: Returning 0. paramID: " + c[1]), 1u);
        } else {
            ASSERT_TRUE(expectedgroups::CheckContextLine(c, *group, devices));
        }
    }
    EXPECT_EQ(engines, (std::vector<int>{0, 1}));
    EXPECT_GT(checked, 5000u);
}

TEST(HeronHessonite, EachEngineAnswersOnlyItsOwnIds)
{
    H first(0), second(1);
    const struct { const char* name; H& group; int32_t id; bool has; } cases[] = {
        { "engine 1, first offset", first, 318 + H::BYPASS, true },
        { "engine 1, last offset", first, 318 + H::TOTAL_DELAY, true },
        { "engine 1, an engine-2 id", first, 456 + H::BYPASS, false },
        { "engine 1, below the offsets", first, 318 + 33, false },
        { "engine 2, first offset", second, 456 + H::BYPASS, true },
        { "engine 2, an engine-1 id", second, 318 + H::TOTAL_DELAY, false },
        { "engine 2, past the offsets", second, 456 + 119, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
}

}  // namespace HeronParamGroupHessoniteTestLocal
