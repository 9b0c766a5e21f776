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

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    return cells;
}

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
        device.values.clear();
        if (context == "-")
            return;
        std::stringstream in(context);
        std::string item;
        while (std::getline(in, item, ',')) {
            int type = 0, group = 0, id = 0, value = 0;
            ASSERT_EQ(std::sscanf(item.c_str(), "%d/%d/%d=%d", &type, &group, &id, &value), 4) << item;
            device.values[{ static_cast<uint8_t>(type), static_cast<uint8_t>(group), id }] = value;
        }
    }

    devtest::TestDevice device;
};

TEST_F(FrameParamGroupsTest, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/mainframe/frame_param_groups.expected");
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamTableGroup> group;
    size_t rows = 0;
    int groups = 0;
    size_t lines = 0;
    const auto checkRowCount = [&] {
        if (group) {
            EXPECT_EQ(group->GetRows().size(), rows) << int(group->GetPresetType()) << "/" << int(group->GetGroup());
        }
    };
    std::string line;
    while (std::getline(file, line)) {
        ++lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = Split(line);
        ASSERT_FALSE(c.empty());
        const std::string& kind = c[0];
        if (kind == "G") {
            checkRowCount();
            group = MakeGroup(std::stoi(c[1]), std::stoi(c[2]));
            ASSERT_TRUE(group);
            EXPECT_EQ(group->GetPresetType(), std::stoi(c[1]));
            EXPECT_EQ(group->GetGroup(), std::stoi(c[2]));
            rows = 0;
            ++groups;
            continue;
        }
        ASSERT_TRUE(group);
        if (kind == "O") {
            std::vector<int32_t> expected;
            for (size_t i = 1; i < c.size(); ++i)
                expected.push_back(std::stoi(c[i]));
            std::vector<int32_t> ids;
            for (const ParamRow& row : group->GetRows())
                ids.push_back(row.def.id);
            EXPECT_EQ(ids, expected);
        } else if (kind == "P") {
            ASSERT_EQ(c.size(), 5u);
            const int32_t id = std::stoi(c[1]);
            ++rows;
            Param* param = group->GetParam(id);
            ASSERT_NE(param, nullptr);
            const ParamDef* def = param->GetDef();
            EXPECT_EQ(def->name ? def->name : "-", c[2]);
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            ASSERT_EQ(c.size(), 5u);
            SetContext(c[1]);
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(group->GetParamMin(&device, id), std::stoi(c[3]));
            EXPECT_EQ(group->GetParamMax(&device, id), std::stoi(c[4]));
        } else if (kind == "T" || kind == "A") {
            ASSERT_GE(c.size(), 4u);
            SetContext(c[1]);
            Param* param = group->GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            const int32_t value = std::stoi(c[3]);
            const std::string expected = c.size() > 4 ? c[4] : "";
            if (kind == "T")
                EXPECT_EQ(group->GetValueText(&device, param, value), expected);
            else
                EXPECT_EQ(group->GetValueTextAlt(&device, param, value), expected);
        } else if (kind == "D") {
            const int32_t id = std::stoi(c[1]);
            uint8_t dependantGroup = 0;
            int32_t dependant = 0;
            if (c[2] == "-") {
                EXPECT_FALSE(group->GetRangeDependency(id, 0, dependantGroup, dependant));
                continue;
            }
            ASSERT_TRUE(group->GetRangeDependency(id, 0, dependantGroup, dependant));
            EXPECT_EQ(dependantGroup, std::stoi(c[2]));
            EXPECT_EQ(dependant, std::stoi(c[3]));
            EXPECT_FALSE(group->GetRangeDependency(id, 1, dependantGroup, dependant));
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    checkRowCount();
    EXPECT_EQ(groups, 13);   // general, MIDI, four cards, global, scene, routing, four engines
    EXPECT_GT(lines, 1000u);
}

TEST(FrameParamGroups, CardAndEngineNumbersOutsideTheirRangeStayInside)
{
    EXPECT_EQ(ParamGroupSysCard(-1).GetGroup(), 11);
    EXPECT_EQ(ParamGroupSysCard(9).GetGroup(), 14);
    EXPECT_EQ(ParamGroupEngGeneral(-1).GetPresetType(), 1);
    EXPECT_EQ(ParamGroupEngGeneral(7).GetPresetType(), 4);
}

}  // namespace
