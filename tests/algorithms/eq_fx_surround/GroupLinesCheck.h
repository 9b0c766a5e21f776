#pragma once
// The check of a parameter group against the lines of an expectation file of the frame's editors
// (line format in tools/algo_param_expect.py): each G line builds the group through the frame's
// algorithm table, the lines after it check its rows, ranges and value texts.
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace groupcheck {

inline std::unique_ptr<ParamGroupBase> MakeFrameGroup(int32_t type, int32_t number)
{
    const FrameAlgoRow& row = FrameAlgoTable::Row(number);
    return row.makeGroup ? row.makeGroup(static_cast<uint8_t>(type), static_cast<uint8_t>(number)) : nullptr;
}

// Checks every line; gives the algorithm numbers of the G lines in their order.
inline std::vector<int32_t> CheckGroupLines(const std::vector<std::vector<std::string>>& lines)
{
    devtest::TestDevice device;
    std::unique_ptr<ParamGroupBase> made;
    ParamTableGroup* group = nullptr;
    std::vector<int32_t> seen;
    for (const auto& c : lines) {
        SCOPED_TRACE(testing::Message() << "line " << c[0] << " " << (c.size() > 1 ? c[1] : "") << " "
                                        << (c.size() > 2 ? c[2] : "") << " " << (c.size() > 3 ? c[3] : ""));
        const std::string& kind = c[0];
        if (kind == "G") {
            made = MakeFrameGroup(std::stoi(c[1]), std::stoi(c[2]));   // the algorithm table builds it
            group = dynamic_cast<ParamTableGroup*>(made.get());
            EXPECT_NE(group, nullptr);
            if (!group)
                return seen;
            EXPECT_EQ(group->GetPresetType(), std::stoi(c[1]));
            EXPECT_EQ(group->GetGroup(), std::stoi(c[2]));
            seen.push_back(std::stoi(c[2]));
            continue;
        }
        if (!group) {
            ADD_FAILURE() << "a line before the first group";
            return seen;
        }
        if (kind == "O") {
            std::vector<int32_t> expected, ids;
            for (size_t i = 1; i < c.size(); ++i)
                expected.push_back(std::stoi(c[i]));
            for (const ParamRow& row : group->GetRows())
                ids.push_back(row.def.id);
            EXPECT_EQ(ids, expected);
        } else if (kind == "P") {
            Param* param = group->GetParam(std::stoi(c[1]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            EXPECT_STREQ(group->GetParamName(&device, param), c[2].c_str());
            EXPECT_EQ(param->GetDef()->shortName ? param->GetDef()->shortName : "-", c[3]);
            EXPECT_STREQ(group->GetParamShortName(&device, param), c[3] == "-" ? c[2].c_str() : c[3].c_str());
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(group->GetParamMin(&device, id), std::stoi(c[3]));
            EXPECT_EQ(group->GetParamMax(&device, id), std::stoi(c[4]));
            EXPECT_EQ(group->GetValueCount(id), -1);   // no value lists: every field steps through its range
        } else if (kind == "T") {
            Param* param = group->GetParam(std::stoi(c[2]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            EXPECT_EQ(group->GetValueText(&device, param, std::stoi(c[3])), c.size() > 4 ? c[4] : "");
        } else if (kind != "C" && kind != "F") {
            ADD_FAILURE() << "unknown line";
        }
    }
    return seen;
}

}  // namespace groupcheck
