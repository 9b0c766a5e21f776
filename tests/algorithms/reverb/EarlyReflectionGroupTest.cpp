// The Sodalite and Sunstone groups against early_reflection_param_groups.expected, which
// tools/early_reflection_param_expect.py writes (line format in the script): every row and range,
// and the value texts, those that read the multiplier, the offsets and the feedback sum under
// contexts of those values.
#include "algorithms/reverb/EarlyReflectionGroup.h"
#include "algorithms/reverb/ParamGroupSodalite.h"
#include "algorithms/reverb/ParamGroupSunstone.h"
#include "device/params/Param.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EarlyReflectionGroupTestLocal {

namespace {

// Checks two reverb parameter groups against a line-based expectations file, then two properties
// that need no file. The file is read in order and each line's first field picks its check. A G
// line builds the group that the lines after it are held against, so the order of lines in the
// file matters. Lines are tallied by kind as they pass, and the totals at the end catch a file
// that is cut short. The other tests ask for value texts with a null device and walk the delay
// curve over its whole range.
TEST(EarlyReflectionGroupsExpected, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/reverb/early_reflection_param_groups.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> made;
    EarlyReflectionGroup* group = nullptr;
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
            // As the frame's device ball builds it for an engine running the algorithm.
            made = frameexpect::MakeGroup(std::stoi(c[2]), static_cast<uint8_t>(std::stoi(c[1])));
            // group points into the object made owns, and the next G line destroys that object, so
            // both must be set together. A group of another class gives null here and ends the
            // test.
            group = dynamic_cast<EarlyReflectionGroup*>(made.get());
            ASSERT_NE(group, nullptr);
            // Context devices are asked for with a group in hand, so those of the previous group
            // are dropped before the next lines use them.
            devices.Clear();
            continue;
        }
        ASSERT_NE(group, nullptr);
        if (c[0] == "O") {
            frameexpect::CheckRowOrder(c, *group);
        } else if (c[0] == "P") {
            ASSERT_EQ(c.size(), 5u);
            const Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            DeviceBaseBall* plain = devices.For("-", *group);
            EXPECT_STREQ(group->GetParamName(plain, param), c[2].c_str());
            // A "-" in the short name column means the short name equals the full one, so the
            // column before it is compared instead.
            EXPECT_STREQ(group->GetParamShortName(plain, param), c[3] == "-" ? c[2].c_str() : c[3].c_str());
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[4]));
            EXPECT_EQ(param->GetDef()->unit, nullptr);
            uint8_t g = 0;
            int32_t dependant = 0;
            // False at index 0 already means that no other parameter's range depends on this one.
            EXPECT_FALSE(group->GetRangeDependency(param->GetId(), 0, g, dependant));
        } else if (!expectedgroups::CheckContextLine(c, *group, devices) && c[0] != "C" && c[0] != "F") {
            // Reached when the context check does not take the line and its kind is neither C nor
            // F. Those two kinds pass unchecked here, while a misspelt kind fails.
            ADD_FAILURE() << "unknown line";
        }
    }
    // The loop would pass on an empty file, so the totals are needed. A kind that never came up
    // reads as 0 through operator[] and fails here.
    EXPECT_EQ(counts["G"], 2u);
    EXPECT_EQ(counts["P"], static_cast<size_t>(ParamGroupSodalite::PARAM_COUNT + ParamGroupSunstone::PARAM_COUNT));
    EXPECT_GT(counts["T"], 12288u);
}

// Without a device the texts read the multiplier at unity and the offsets and sums at 0.
TEST(EarlyReflectionGroup, TextsWithoutADeviceReadNeutralValues)
{
    ParamGroupSodalite group(1, ParamGroupSodalite::ALGORITHM);
    const struct { const char* name; int32_t id, value; const char* text; } cases[] = {
        {"delay at unity", ParamGroupSodalite::FIRST_TAP, 4095, "9000 ms"},
        {"shade plain", ParamGroupSodalite::FIRST_TAP + 3, 15, "50 %"},
        {"feedback plain", ParamGroupSodalite::FIRST_TAP + 4, 30, "100 %"},
        {"level off", ParamGroupSodalite::FIRST_TAP + 1, -61, "Off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.GetValueText(nullptr, group.GetParam(c.id), c.value), c.text);
    }
}

TEST(EarlyReflectionGroup, DelayCurveMeetsItsEnds)
{
    EXPECT_DOUBLE_EQ(EarlyReflectionGroup::DelayValueToMs(0), 0.0);
    EXPECT_NEAR(EarlyReflectionGroup::DelayValueToMs(1999), 39.98, 1e-9);
    EXPECT_LT(EarlyReflectionGroup::DelayValueToMs(2000), 40.0);   // 39.99999999999996: still two decimals
    EXPECT_NEAR(EarlyReflectionGroup::DelayValueToMs(4095), 9000.0, 0.05);
    // Strict growth means no two neighbouring values share a delay, also where the curve passes 40
    // ms around 2000. The assert stops at the first bad value rather than reporting thousands.
    for (int32_t v = 1; v <= 4095; ++v)
        ASSERT_GT(EarlyReflectionGroup::DelayValueToMs(v), EarlyReflectionGroup::DelayValueToMs(v - 1)) << v;
}

}  // namespace

}  // namespace EarlyReflectionGroupTestLocal
