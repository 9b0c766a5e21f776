#pragma once
// The frame editors' expectation files (tools/algo_param_expect.py, tools/reverb_param_expect.py):
// reading one, checking its group lines against the groups the frame's algorithm table builds, and
// its fader pages for the fader harness.
#include "comm/sync/FaderFrame.h"
#include "device/AlgoBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace frameexpect {

using Lines = std::vector<std::vector<std::string>>;

// The file's lines as cells; `path` from the source folder.
inline Lines Read(const std::string& path)
{
    std::ifstream file(testpaths::SourceDir().string() + "/" + path);
    Lines lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(expectedgroups::Split(line));
    return lines;
}

// One algorithm's fader page count and rows.
struct FaderExpectation {
    int32_t count = 0;
    std::map<int32_t, FaderRow> pages;
};

inline std::map<int32_t, FaderExpectation> Faders(const Lines& lines)
{
    std::map<int32_t, FaderExpectation> out;
    int32_t number = -1;
    for (const auto& c : lines) {
        if (c[0] == "G") {
            number = std::stoi(c[2]);
        } else if (c[0] == "C") {
            out[number].count = std::stoi(c[1]);
        } else if (c[0] == "F" && c.size() == 8) {
            FaderRow row{};
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = std::stoi(c[i + 2]);
            out[number].pages[std::stoi(c[1])] = row;
        }
    }
    return out;
}

// What the frame's algorithm table builds for `number` on the engine of preset type `type`.
inline std::unique_ptr<ParamGroupBase> MakeGroup(int32_t number, uint8_t type)
{
    const FrameAlgoRow& row = FrameAlgoTable::Row(number);
    return row.makeGroup ? row.makeGroup(type, static_cast<uint8_t>(number)) : nullptr;
}
inline std::unique_ptr<AlgoBall> MakeEditor(int32_t number, uint8_t type)
{
    const FrameAlgoRow& row = FrameAlgoTable::Row(number);
    return row.makeEditor ? row.makeEditor(type - 1, type, static_cast<uint8_t>(number)) : nullptr;
}

// An O line: the ids of the group's rows in their order.
inline void CheckRowOrder(const std::vector<std::string>& c, const ParamTableGroup& group)
{
    std::vector<int32_t> expected, ids;
    for (size_t i = 1; i < c.size(); ++i)
        expected.push_back(std::stoi(c[i]));
    for (const ParamRow& row : group.GetRows())
        ids.push_back(row.def.id);
    EXPECT_EQ(ids, expected);
}

// Checks every G, O, P, N, R and T line against the group the table builds (a P line's sixth cell,
// where there is one, is the unit); C and F lines are left to the fader tests. The G lines'
// algorithm numbers, in order.
inline std::vector<int32_t> CheckGroups(const Lines& lines)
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
            made = MakeGroup(std::stoi(c[2]), static_cast<uint8_t>(std::stoi(c[1])));
            group = dynamic_cast<ParamTableGroup*>(made.get());
            seen.push_back(std::stoi(c[2]));
            EXPECT_NE(group, nullptr);
            if (group)
                EXPECT_EQ(group->GetGroup(), std::stoi(c[2]));
            continue;
        }
        if (!group) {
            ADD_FAILURE() << "no group";
            continue;
        }
        if (kind == "O") {
            CheckRowOrder(c, *group);
        } else if (kind == "P") {
            const Param* param = group->GetParam(std::stoi(c[1]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            const ParamDef* def = param->GetDef();
            EXPECT_STREQ(group->GetParamName(&device, param), c[2].c_str());
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_STREQ(group->GetParamShortName(&device, param), c[3] == "-" ? c[2].c_str() : c[3].c_str());
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
            if (c.size() > 5)
                EXPECT_EQ(def->unit ? def->unit : "-", c[5]);
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            const int32_t id = std::stoi(c[2]);
            // Table groups read no current value for these ranges: with or without a device.
            DeviceBaseBall* const askedDevices[] = {&device, nullptr};
            for (DeviceBaseBall* asked : askedDevices) {
                EXPECT_EQ(group->GetParamMin(asked, id), std::stoi(c[3]));
                EXPECT_EQ(group->GetParamMax(asked, id), std::stoi(c[4]));
            }
            EXPECT_EQ(group->GetValueCount(id), -1);   // no value lists: every field steps through its range
        } else if (kind == "T") {
            const Param* param = group->GetParam(std::stoi(c[2]));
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

// The Q lines (a name with the context's values, for GetParamName and GetParamShortName) and D
// lines (dependants) of `lines` against `group`; how many of each.
inline std::pair<int, int> CheckNamesAndDependants(const Lines& lines, ParamGroupBase& group)
{
    int named = 0, dependencies = 0;
    for (const auto& c : lines) {
        if (c[0] != "Q" && c[0] != "D")
            continue;
        if (c.size() < 3) {
            ADD_FAILURE() << "short line " << c[0];
            continue;
        }
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        if (c[0] == "Q") {
            const std::unique_ptr<expectedgroups::ValueDevice> device = expectedgroups::DeviceFor(c[1], group);
            const Param* param = group.GetParam(std::stoi(c[2]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            const char* name = c.size() > 3 ? c[3].c_str() : "";
            EXPECT_STREQ(group.GetParamName(device.get(), param), name);
            EXPECT_STREQ(group.GetParamShortName(device.get(), param), name);
            ++named;
        } else {
            expectedgroups::CheckDependency(c, group);
            ++dependencies;
        }
    }
    return {named, dependencies};
}

// Every line but the Q and D ones.
inline Lines WithoutNamesAndDependants(const Lines& lines)
{
    Lines common;
    for (const auto& c : lines) {
        if (c[0] != "Q" && c[0] != "D")
            common.push_back(c);
    }
    return common;
}

}  // namespace frameexpect
