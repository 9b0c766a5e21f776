// The Malachite group against tests/algorithms/loudness/malachite_param_group.expected, which
// tools/malachite_param_expect.py writes from the group's description (line format in the script),
// and the group's own rules that the lines do not reach.
#include "tests/support/TestPaths.h"
#include "algorithms/loudness/ParamGroupMalachite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"

#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupMalachiteTestLocal {

namespace {

constexpr uint8_t TYPE = 3;   // engine 3 of a frame
constexpr uint8_t GROUP = ParamGroupMalachite::ALGORITHM;

class ParamGroupMalachiteTest : public ::testing::Test {
protected:
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Short(int32_t id) { return group.GetParamShortName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }

    contextexpect::GroupDevice device{TYPE, GROUP};
    ParamGroupMalachite group{TYPE, GROUP};
};

TEST_F(ParamGroupMalachiteTest, MatchesItsDescription)
{
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/loudness/malachite_param_group.expected",
        [](const std::vector<std::string>&) { return false; });
    EXPECT_EQ(seen.rows, 132u);
    EXPECT_EQ(ParamGroupMalachite::Rows().size(), 132u);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "M", "D"}));
}

TEST_F(ParamGroupMalachiteTest, WorkedCases)
{
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> values;
        int32_t id;
        bool shortName;
        const char* expected;
    };
    const Case cases[] = {
        {"Left Mono: first input gain unsuffixed", {{2, 4}}, 0, false, "In Gain"},
        {"Left Mono: second channel's threshold", {{2, 4}}, 39, false, "Lo Thresh. B"},
        {"linked: second threshold unsuffixed", {{2, 1}, {113, 1}}, 109, false,
         "Threshold"},
        {"linked: its short name keeps B", {{2, 1}, {113, 1}}, 109, true,
         "Lim. Thresh. B"},
        {"Dual Mono, DXP on: first low ratio", {{2, 1}, {122, 1}}, 16, false,
         "Lo Steer A"},
        {"Stereo: second channel's all-band gain", {{2, 0}}, 137, false, "All Gain R"},
        {"configuration outside 0..5: plain", {{2, 9}}, 136, false, "All Thresh."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = c.values;
        EXPECT_EQ(c.shortName ? Short(c.id) : Name(c.id), c.expected);
    }
    device.values = {{11, 25}, {120, 2}};
    EXPECT_EQ(Text(9, 100), "2.6 Frms");   // (100 + 4.5) * 25 / 1000
    device.values = {};
    EXPECT_EQ(Text(8, 30), "Off");
    EXPECT_EQ(Text(8, 29), "16.0 kHz");
    for (int32_t id : {69, 72, 85, 88, 112, 141, -1})
        EXPECT_EQ(group.GetParam(id), nullptr) << id;
}

// Device values past a list, or below it, are shown as numbers rather than read past the list.
TEST_F(ParamGroupMalachiteTest, ListTextsAreRangeChecked)
{
    const struct { const char* name; std::map<int32_t, int32_t> values; int32_t id, value; } cases[] = {
        {"crossover past its list", {}, 7, 31},
        {"crossover below its list", {}, 8, -1},
        {"ratio past the list", {}, 41, 23},
        {"steer below the list", {{122, 1}}, 138, -5},
        {"configuration past the list", {}, 2, 6},
        {"Mid filter past its 34 types", {}, 73, 34},
        {"soft clip far past", {}, 110, 1000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = c.values;
        EXPECT_EQ(Text(c.id, c.value), std::to_string(c.value));
    }
}

// A crossing pair of neighbours (as a device may send them) leaves the middle's range inverted.
TEST_F(ParamGroupMalachiteTest, CrossedCrossoversLeaveAnInvertedRange)
{
    device.values = {{5, 15}, {7, 9}};
    EXPECT_EQ(group.GetParamMin(&device, 6), 15);
    EXPECT_EQ(group.GetParamMax(&device, 6), 9);
}

}  // namespace

}  // namespace ParamGroupMalachiteTestLocal
