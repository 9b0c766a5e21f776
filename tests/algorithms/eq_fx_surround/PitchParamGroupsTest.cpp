// The Galena and Gypsum groups against pitch_param_groups.expected, which
// tools/pitch_param_expect.py writes from the groups' description (line format in the script), and
// the value lists of their mode switches.
#include "algorithms/eq_fx_surround/ParamGroupGalena.h"
#include "algorithms/eq_fx_surround/ParamGroupGypsum.h"
#include "tests/algorithms/ContextGroupExpectations.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PitchParamGroupsTestLocal {

namespace {

constexpr uint8_t TYPE = 2;   // engine 2 of a frame

TEST(PitchParamGroups, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/eq_fx_surround/pitch_param_groups.expected");
    ASSERT_TRUE(file.good());
    // Both are replaced at a G line, and the lines after it are checked against the latest pair.
    // The list of groups and the seen record live on across both groups.
    std::unique_ptr<ParamGroupBase> group;
    std::unique_ptr<contextexpect::GroupDevice> device;
    std::vector<int32_t> groups;
    contextexpect::Seen seen;
    const auto unknown = [](const std::vector<std::string>&) { return false; };
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> cells = expectedgroups::Split(line);
        if (cells.size() == 2 && cells[0] == "G") {
            const int32_t number = std::stoi(cells[1]);
            group = frameexpect::MakeGroup(number, TYPE);
            ASSERT_NE(group, nullptr);
            // The device is made for the same type and number as the group, so that the values the
            // group looks up are its own.
            device = std::make_unique<contextexpect::GroupDevice>(TYPE, static_cast<uint8_t>(number));
            groups.push_back(number);
            continue;
        }
        // A line ahead of the first G line ends the test here, before the null group and device
        // are dereferenced.
        ASSERT_NE(group, nullptr);
        contextexpect::CheckLine(*group, *device, cells, seen, unknown);
    }
    EXPECT_EQ(groups, (std::vector<int32_t>{ParamGroupGalena::ALGORITHM, ParamGroupGypsum::ALGORITHM}));
    // The rows of both groups add up in one record, hence the sum of 38. The set of kinds below
    // fails if the file loses all lines of one kind.
    EXPECT_EQ(seen.rows, 25u + 13u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "D"}));
}

TEST(PitchParamGroups, ModeSwitchesStepThroughTheirValueLists)
{
    using G = ParamGroupGalena;
    ParamGroupGalena galena{TYPE, G::ALGORITHM};
    ParamGroupGypsum gypsum{TYPE, ParamGroupGypsum::ALGORITHM};
    const struct {
        const char* name;
        // A reference lets one table hold two different group classes without slicing them.
        ParamGroupBase& group;
        int32_t id;
        int32_t count;
        std::vector<int32_t> values;   // by list position
    } cases[] = {
        {"Pitch Mode: Dual, Stereo Linked", galena, G::PITCH_MODE, 2, {63, 64}},
        {"Effect Mode: Disabled (1) first", galena, G::EFFECT_MODE, 2, {1, 0}},
        {"Pitch Unit: its own values", galena, G::PITCH_UNIT, -1, {0, 1, 2}},
        {"Gypsum Mode: its own values", gypsum, ParamGroupGypsum::MODE, -1, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of -1 means that there is no value list; position and value are then the same
        // number, as the last two cases show.
        EXPECT_EQ(c.group.GetValueCount(c.id), c.count);
        // The mapping is checked both ways: for the pitch mode, position 1 gives 64 and 64 gives
        // back position 1. The effect mode's list is reversed, so position 0 gives 1.
        for (size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(c.group.IndexToValue(c.id, static_cast<int32_t>(k)), c.values[k]);
            EXPECT_EQ(c.group.ValueToIndex(c.id, c.values[k]), static_cast<int32_t>(k));
        }
    }
}

}  // namespace

}  // namespace PitchParamGroupsTestLocal
