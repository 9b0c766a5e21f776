// The loudness meters' parameter groups against tests/algorithms/loudness/gauge_param_groups.expected,
// which tools/gauge_param_expect.py writes from the editors' description (line format in the script).
#include "tests/support/TestPaths.h"
#include "algorithms/loudness/ParamGroupEgret.h"
#include "algorithms/loudness/ParamGroupGarnet.h"
#include "algorithms/loudness/ParamGroupZoisite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"

#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace GaugeParamGroupsTestLocal {

namespace {

using expectedgroups::DeviceFor;
using expectedgroups::Split;
using expectedgroups::ValueDevice;

// Checks the loudness groups by walking a text file of expected lines from top to bottom. A G line
// replaces the current group, and the lines after it apply to that group until the next G, so the
// order of the file matters. Lines that depend on other parameter values name a context, and the
// device for that context is built on first use and kept until the group changes. The second test
// asks one group directly for dependants outside its index range.
constexpr uint8_t ENGINE_TYPE = 2;   // engine 2 of a frame

// An unknown name gives null, which the caller asserts on, so a group added to the expected file
// must be added here too.
std::unique_ptr<ParamTableGroup> MakeGroup(const std::string& name)
{
    if (name == "Garnet")
        return std::make_unique<ParamGroupGarnet>(ENGINE_TYPE, ParamGroupGarnet::ALGORITHM);
    if (name == "Zoisite")
        return std::make_unique<ParamGroupZoisite>(ENGINE_TYPE, ParamGroupZoisite::ALGORITHM);
    if (name == "Egret")
        return std::make_unique<ParamGroupEgret>();
    return nullptr;
}

TEST(GaugeParamGroups, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/loudness/gauge_param_groups.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamTableGroup> group;
    std::map<std::string, std::unique_ptr<ValueDevice>> devices;   // by context, made once
    size_t rows = 0;
    int groups = 0;
    size_t lines = 0;
    // Each P line counts as one row, so a row the group has but the file lacks shows up as a count
    // mismatch. Before the first G line there is no group and nothing to compare.
    const auto checkRowCount = [&] {
        if (group) {
            EXPECT_EQ(group->GetRows().size(), rows) << int(group->GetGroup());
        }
    };
    std::string line;
    while (std::getline(file, line)) {
        ++lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = Split(line);
        ASSERT_GE(c.size(), 2u);
        const std::string& kind = c[0];
        if (kind == "G") {
            // Must run before the group is replaced, while rows still belongs to the group being
            // left.
            checkRowCount();
            group = MakeGroup(c[1]);
            ASSERT_TRUE(group);
            // The cached devices were built for the previous group, and the same context name can
            // come up again under the new one.
            devices.clear();
            rows = 0;
            ++groups;
            continue;
        }
        ASSERT_TRUE(group);
        const auto device = [&](const std::string& context) {
            auto& d = devices[context];
            if (!d)
                d = DeviceFor(context, *group);
            return d.get();
        };
        if (kind == "P") {
            ASSERT_EQ(c.size(), 5u);
            ++rows;
            Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            const ParamDef* def = param->GetDef();
            // A null name is written as a dash in the file.
            EXPECT_EQ(def->name ? def->name : "-", c[2]);
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            expectedgroups::CheckRange(c, *group, device(c[1]));
        } else if (kind == "T" || kind == "A") {
            ASSERT_GE(c.size(), 4u);
            Param* param = group->GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            const int32_t value = std::stoi(c[3]);
            // A line with just four fields expects an empty text.
            const std::string expected = c.size() > 4 ? c[4] : "";
            if (kind == "T")
                EXPECT_EQ(group->GetValueText(device(c[1]), param, value), expected);
            else
                EXPECT_EQ(group->GetValueTextAlt(device(c[1]), param, value), expected);
        } else if (kind == "D") {
            const int32_t id = std::stoi(c[1]);
            uint8_t dependantGroup = 0;
            int32_t dependant = 0;
            // A dash means no dependant at all, so the query must already fail at index 0.
            if (c[2] == "-") {
                EXPECT_FALSE(group->GetRangeDependency(id, 0, dependantGroup, dependant));
                continue;
            }
            ASSERT_TRUE(group->GetRangeDependency(id, std::stoi(c[2]), dependantGroup, dependant));
            EXPECT_EQ(dependantGroup, group->GetGroup());
            EXPECT_EQ(dependant, std::stoi(c[3]));
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    // No G line follows the last group, so its rows are counted here.
    checkRowCount();
    EXPECT_EQ(groups, 3);   // Garnet, Zoisite, the Egret engine
    // Keeps a truncated expected file from passing.
    EXPECT_GT(lines, 1500u);
}

TEST(GaugeParamGroups, ZoisiteUnitNamesTwoDependantsOnly)
{
    ParamGroupZoisite group(ENGINE_TYPE, ParamGroupZoisite::ALGORITHM);
    uint8_t g = 0;
    int32_t id = 0;
    // Index 2 is one past the two dependants and -1 is below the first; both must be refused.
    EXPECT_FALSE(group.GetRangeDependency(ParamGroupZoisite::LOUDNESS_UNIT, 2, g, id));
    EXPECT_FALSE(group.GetRangeDependency(ParamGroupZoisite::LOUDNESS_UNIT, -1, g, id));
}

}  // namespace

}  // namespace GaugeParamGroupsTestLocal
