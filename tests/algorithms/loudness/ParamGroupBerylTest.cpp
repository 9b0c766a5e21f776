// The Beryl group against tests/algorithms/loudness/level_param_groups.expected, which
// tools/algo_param_expect.py --level writes from the editor's description (line format in the script).
#include "tests/support/TestPaths.h"
#include "algorithms/loudness/ParamGroupBeryl.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "mainframe/FrameAlgoTable.h"

#include "tests/algorithms/FrameEditorExpectations.h"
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
namespace ParamGroupBerylTestLocal {

namespace {

using expectedgroups::Split;

// Builds the group through the frame's algorithm table and holds it to a file of expected lines,
// read in order. A G line makes the group and empties the device cache, and the lines after it are
// checked against that group. Row order and parameter names are checked here or in frameexpect,
// while lines that need device values go to CheckContextLine with the cached devices. The second
// test covers the same group with a null device.
TEST(LevelParamGroups, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/loudness/level_param_groups.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> made;
    ParamTableGroup* group = nullptr;
    expectedgroups::ContextDevices devices;
    std::vector<int32_t> seen;
    size_t lines = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = Split(line);
        ASSERT_GE(c.size(), 2u);
        const std::string& kind = c[0];
        if (kind == "G") {
            const FrameAlgoRow& row = FrameAlgoTable::Row(std::stoi(c[2]));   // the algorithm table builds it
            ASSERT_TRUE(row.makeGroup);
            made = row.makeGroup(static_cast<uint8_t>(std::stoi(c[1])), static_cast<uint8_t>(std::stoi(c[2])));
            // The group is owned by made; this pointer only borrows it and has to be set again
            // whenever made is replaced.
            group = dynamic_cast<ParamTableGroup*>(made.get());
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->GetGroup(), std::stoi(c[2]));
            devices.Clear();
            seen.push_back(std::stoi(c[2]));
            continue;
        }
        ASSERT_NE(group, nullptr);
        if (kind == "O") {
            frameexpect::CheckRowOrder(c, *group);
        } else if (kind == "P") {
            ASSERT_EQ(c.size(), 5u);
            Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            const ParamDef* def = param->GetDef();
            // The name is asked of the group, with the device of the dash context, and not read
            // from the table row as the short name is.
            EXPECT_STREQ(group->GetParamName(devices.For("-", *group), param), c[2].c_str());
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->unit, nullptr);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (!expectedgroups::CheckContextLine(c, *group, devices) && kind != "C" && kind != "F") {
            ADD_FAILURE() << "unknown line";
        }
    }
    // Comparing the whole list also requires exactly one G line in the file.
    EXPECT_EQ(seen, std::vector<int32_t>{ParamGroupBeryl::ALGORITHM});
    EXPECT_GT(lines, 400u);
}

// Without a device (the task's range queries before a ball exists) the table's own top holds.
TEST(LevelParamGroups, StridencyWithoutDeviceKeepsTheTableTop)
{
    ParamGroupBeryl group(1, ParamGroupBeryl::ALGORITHM);
    // A null device offers no values to narrow the range with, so the maximum is the table's 4.
    EXPECT_EQ(group.GetParamMax(nullptr, ParamGroupBeryl::STRIDENCY), 4);
    EXPECT_EQ(group.GetValueText(nullptr, group.GetParam(ParamGroupBeryl::DELAY), 40), "40.0 ms");
}

}  // namespace

}  // namespace ParamGroupBerylTestLocal
