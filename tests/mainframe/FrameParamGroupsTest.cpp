// The frame's parameter groups against tests/mainframe/frame_param_groups.expected, which
// tools/frame_param_expect.py writes from the groups' description (line format in the script).
#include "tests/support/TestPaths.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "mainframe/ParamGroupRoutingGrid.h"
#include "mainframe/ParamGroupSceneGeneral.h"
#include "mainframe/ParamGroupSysCard.h"
#include "mainframe/ParamGroupSysGeneral.h"
#include "mainframe/ParamGroupSysGlobal.h"
#include "mainframe/ParamGroupSysMIDI.h"

#include "tests/device/params/ParamExpectFile.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameParamGroupsTestLocal {

namespace {

// Builds the group at an address for the check, or returns null where the frame has none. Card
// groups 11 to 14 become card indices 0 to 3, and engine types 1 to 4 become engine indices 0 to
// 3.
std::unique_ptr<ParamTableGroup> MakeGroup(int type, int group)
{
    if (type == 6 && group == 0)
        return std::make_unique<ParamGroupSysGeneral>();
    if (type == 6 && group == 1)
        return std::make_unique<ParamGroupSysMIDI>();
    if (type == 6 && group >= 11 && group <= 14)
        return std::make_unique<ParamGroupSysCard>(group - 11);
    if (type == 6 && group == 127)
        return std::make_unique<ParamGroupSysGlobal>();
    if (type == 0 && group == 0)
        return std::make_unique<ParamGroupSceneGeneral>();
    if (type == 5 && group == 1)
        return std::make_unique<ParamGroupRoutingGrid>();
    if (type >= 1 && type <= 4 && group == 0)
        return std::make_unique<ParamGroupEngGeneral>(type - 1);
    return nullptr;
}

class FrameParamGroupsTest : public ::testing::Test {
protected:
    // "-" or "type/group/id=value,...": every other mirrored value reads 0.
    void SetContext(const std::string& context)
    {
        // Cleared first, so values from the previous context do not carry over; "-" then leaves
        // the device with none.
        device.values.clear();
        if (context == "-")
            return;
        std::stringstream in(context);
        std::string item;
        while (std::getline(in, item, ',')) {
            int type = 0, group = 0, id = 0, value = 0;
            // All four numbers must be read. For example, "6/11/0=4" stores 4 under type 6, group
            // 11, id 0, and an item without its value fails here.
            ASSERT_EQ(std::sscanf(item.c_str(), "%d/%d/%d=%d", &type, &group, &id, &value), 4) << item;
            device.values[{ static_cast<uint8_t>(type), static_cast<uint8_t>(group), id }] = value;
        }
    }

    devtest::TestDevice device;
};

TEST_F(FrameParamGroupsTest, MatchTheirDescription)
{
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/mainframe/frame_param_groups.expected", MakeGroup,
        [this](const std::string& context) { SetContext(context); }, &device);
    EXPECT_EQ(counts.groups, 13);   // general, MIDI, four cards, global, scene, routing, four engines
    // Guards against a cut-off expectation file, which would otherwise pass with few comparisons.
    EXPECT_GT(counts.lines, 1000u);
}

// Numbers outside 0 to 3 are brought to the nearest end: card -1 becomes 0 (group 11) and 9
// becomes 3 (group 14). Engine -1 gives preset type 1 and engine 7 gives 4, so neither reaches a
// neighbouring group or type.
TEST(FrameParamGroups, CardAndEngineNumbersOutsideTheirRangeStayInside)
{
    EXPECT_EQ(ParamGroupSysCard(-1).GetGroup(), 11);
    EXPECT_EQ(ParamGroupSysCard(9).GetGroup(), 14);
    EXPECT_EQ(ParamGroupEngGeneral(-1).GetPresetType(), 1);
    EXPECT_EQ(ParamGroupEngGeneral(7).GetPresetType(), 4);
}

}  // namespace

}  // namespace FrameParamGroupsTestLocal
