// The type-driven reverb groups (Halite, Howlite, Calcite) against typed_reverb_param_groups.expected,
// which tools/typed_reverb_param_expect.py writes from the editors' description (line format in
// the script): rows, ranges under the current types, value texts with the fixed and extra-wide
// texts, the Early Type and Rev. Type lists and the dependants.
#include "algorithms/reverb/ParamGroupCalcite.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "device/params/Param.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/algorithms/ContextGroupExpectations.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "units/wren_finch/FinchBall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TypedReverbGroupsTestLocal {

namespace {

constexpr const char* EXPECTED = "tests/algorithms/reverb/typed_reverb_param_groups.expected";

// The group a G line names, built as its device builds it.
std::unique_ptr<ParamGroupBase> MakeGroup(const std::string& name, uint8_t type, uint8_t group)
{
    if (name == "Halite" || name == "Howlite") {
        const FrameAlgoRow& row = FrameAlgoTable::Row(group);
        EXPECT_STREQ(row.name, name.c_str());
        return row.makeGroup ? row.makeGroup(type, group) : nullptr;
    }
    if (name == "Calcite") {
        EXPECT_EQ(type, algotest::FinchEngineDevice::PRESET_TYPE);
        return FinchBall::MakeAlgorithmGroup(group);
    }
    return nullptr;
}

TEST(TypedReverbGroups, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/" + EXPECTED);
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> group;
    std::unique_ptr<contextexpect::GroupDevice> device;
    std::vector<std::string> groups;
    contextexpect::Seen seen;
    size_t lines = 0;
    const auto other = [&](const std::vector<std::string>& c) {
        const auto n = [&c](size_t k) { return std::stoi(c.at(k)); };
        if (c[0] == "U") {
            const Param* param = group->GetParam(n(1));
            EXPECT_NE(param, nullptr);
            if (param)
                EXPECT_EQ(param->GetDef()->unit ? param->GetDef()->unit : "-", c.at(2));
        } else if (c[0] == "L") {
            EXPECT_EQ(group->GetValueCount(n(1)), n(2));
        } else if (c[0] == "I") {
            EXPECT_EQ(group->ValueToIndex(n(1), n(2)), n(3));
        } else if (c[0] == "X") {
            EXPECT_EQ(group->IndexToValue(n(1), n(2)), n(3));
        } else if (c[0] == "A" || c[0] == "Q" || c[0] == "C" || c[0] == "F") {
            // the editors' lines: TypedReverbEditorsTest
        } else {
            return false;
        }
        return true;
    };
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ++lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        if (c[0] == "G") {
            ASSERT_EQ(c.size(), 4u);
            const auto type = static_cast<uint8_t>(std::stoi(c[1]));
            const auto number = static_cast<uint8_t>(std::stoi(c[2]));
            group = MakeGroup(c[3], type, number);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->GetPresetType(), type);
            EXPECT_EQ(group->GetGroup(), number);
            device = std::make_unique<contextexpect::GroupDevice>(type, number);
            groups.push_back(c[3]);
            continue;
        }
        ASSERT_NE(group, nullptr) << "a line before the first group";
        contextexpect::CheckLine(*group, *device, c, seen, other);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Halite", "Howlite", "Calcite"}));
    EXPECT_GT(lines, 5000u);
    EXPECT_EQ(seen.rows, 36u + 40u + 14u);
    for (const char* kind : {"P", "N", "R", "T", "K", "D", "U", "L", "I", "X"})
        EXPECT_TRUE(seen.kinds.count(kind)) << kind;
}

}  // namespace

}  // namespace TypedReverbGroupsTestLocal
