/*
 * Tests a parameter group whose names, ranges and value texts depend on other values of the
 * device. Use replaces the device's values and software version, and the group reads them when it
 * is asked, so each case calls Use before its questions. Short tables cover the rules one by one,
 * while the last test checks the group against a long description file. The group's dependency
 * lists are tested too: they say which parameters are affected when another one changes.
 */
#include "units/gannet_egret/GannetParamGroupAlgo.h"

#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace GannetParamGroupAlgoTestLocal {

namespace {

class GannetParamGroupAlgoTest : public ::testing::Test {
protected:
    // Values are given by id and stored under type 1, group 2. Clearing first keeps one case from
    // seeing the values of the case before.
    void Use(const std::map<int32_t, int32_t>& values, int32_t version = 0)
    {
        device.values.clear();
        for (const auto& [id, value] : values)
            device.values[{1, 2, id}] = value;
        // The software version lies outside the group, at 0, 127, 64. It is the major number times
        // 256 plus the minor: 1.25 is 256 + 25 = 281, and 1.26 is 282.
        device.values[{0, 127, 64}] = version;
    }
    // Wrapped in a string so that EXPECT_EQ compares the characters and not two pointers.
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }
    // Asks for dependants by index until the group answers false, and keeps them in the group's
    // order, which the exact comparisons below rely on.
    std::vector<int32_t> Dependants(int32_t id)
    {
        std::vector<int32_t> out;
        uint8_t g = 0;
        int32_t dependant = 0;
        for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i)
            out.push_back(dependant);
        return out;
    }

    expectedgroups::ValueDevice device{13};
    GannetParamGroupAlgo group;
};

TEST_F(GannetParamGroupAlgoTest, NamesFollowConfigurationDxpAndLink)
{
    // Mode 2 gives M and S, mode 1 gives A and B, and mode 0 names only the second channel, so 16
    // is "Lo Ratio" and 41 "Lo Ratio R". The limiter threshold keeps L in mode 2. With dxp on,
    // Ratio becomes Steer, and with link on, the threshold loses its letter.
    const struct { int32_t id, mode, dxp, link; const char* name; } cases[] = {
        {16, 2, 0, 0, "Lo Ratio M"},   {16, 2, 1, 0, "Lo Steer M"},      {16, 0, 0, 0, "Lo Ratio"},
        {41, 0, 0, 0, "Lo Ratio R"},   {21, 1, 0, 0, "LoMid Ratio A"},   {128, 1, 1, 0, "All Steer A"},
        {133, 2, 0, 0, "All Ratio S"}, {126, 2, 0, 0, "All Thresh. M"},  {135, 0, 0, 0, "All Release R"},
        {130, 0, 0, 0, "All Release"}, {0, 4, 0, 0, "In Gain"},          {9, 1, 0, 0, "Delay A"},
        {81, 0, 0, 0, "Lo Filter"},    {95, 3, 0, 0, "Hi Gain B"},       {105, 2, 0, 0, "Level Trim M"},
        {108, 2, 0, 0, "Threshold L"}, {111, 5, 0, 0, "Soft Clip B"},    {109, 1, 0, 1, "Threshold"},
        {115, 2, 0, 0, "Fader"},       {124, 1, 0, 0, "Emphasis"},       {125, 2, 0, 0, "HF Offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use({{2, c.mode}, {122, c.dxp}, {113, c.link}});
        EXPECT_EQ(Name(c.id), c.name);
    }
    // Short names treat the link differently: 109 keeps its B here, although its full name drops
    // the letter in the same mode.
    Use({{2, 1}, {113, 1}});
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(108)), "Lim. Thresh.");
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(109)), "Lim. Thresh. B");
    Use({{2, 0}});
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(108)), "Lim. Thresh. L");
}

TEST_F(GannetParamGroupAlgoTest, RangesFollowNeighboursAndSoftware)
{
    // A crossover is bounded by its neighbours: 7 at 20 gives 8 the range 20 to 30. If the
    // neighbours are crossed, 5 at 15 and 7 at 9, then 6 gets minimum 15 and maximum 9. The group
    // does not repair this, so a caller must cope with a minimum above the maximum.
    const struct { const char* name; std::map<int32_t, int32_t> values; int32_t version, id, minimum, maximum; } cases[] = {
        {"Hi cannot go below HiMid", {{7, 20}}, 0, 8, 20, 30},
        {"LoMid caps Lo", {{6, 10}}, 0, 5, 0, 10},
        {"crossed neighbours leave it inverted", {{5, 15}, {7, 9}}, 0, 6, 15, 9},
        {"Freeze Hold at 1.25", {}, 281, 102, 0, 50},
        {"Freeze Hold at 1.26", {}, 282, 102, 0, 100},
        {"Max. Gain", {}, 0, 98, 0, 90},
        {"delays", {}, 0, 10, 0, 1000},
        {"Mid filter without shelves and cuts", {}, 0, 73, 0, 33},
        {"Level at 0 dBFS at 24", {{228, 24}}, 0, 229, -3, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.values, c.version);
        EXPECT_EQ(group.GetParamMin(&device, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(&device, c.id), c.maximum);
    }
}

TEST_F(GannetParamGroupAlgoTest, ValueTexts)
{
    // Several scales can be read off the rows. Parameter 68 has 0.5 dB steps from 20 (-40.0 dB) to
    // 100 (0.0 dB), but 19 is already -43.0 dB and 0 is "Off". Parameter 125 has 0.1 dB steps and
    // 98 has 0.2 dB steps. For 123, value 0 changes its meaning between versions 257 and 258.
    const struct { std::map<int32_t, int32_t> values; int32_t version, id, value; const char* text; } cases[] = {
        {{{11, 25}, {120, 2}}, 0, 9, 100, "2.6 Frms"},
        {{}, 0, 7, 30, "Off"},        {{}, 0, 8, 30, "Off"},
        {{}, 281, 102, 50, "5.00 s"}, {{}, 282, 102, 100, "10.00 s"},
        {{}, 257, 123, 0, "Hv Grid"}, {{}, 258, 123, 0, "ITU BS.1770-3"}, {{}, 258, 123, 1, "ITU BS.1770"},
        {{}, 0, 68, 0, "Off"},        {{}, 0, 68, 19, "-43.0 dB"},        {{}, 0, 68, 20, "-40.0 dB"},
        {{}, 0, 68, 100, "0.0 dB"},   {{}, 0, 124, 1, "50\u00b5s"},       {{}, 0, 125, 0, "-12.0 dB"},
        {{}, 0, 125, 120, "0.0 dB"},  {{}, 0, 225, 0, "AES3-id"},         {{}, 0, 98, 90, "18.0 dB"},
        {{{122, 1}}, 0, 128, 12, "Normal"}, {{}, 0, 133, 13, "2.0 : 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Use(c.values, c.version);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

TEST_F(GannetParamGroupAlgoTest, DependantsNameTheGannetsAllSets)
{
    const std::vector<int32_t> mode = Dependants(2);
    ASSERT_EQ(mode.size(), 92u);
    const std::set<int32_t> unique(mode.begin(), mode.end());
    for (int32_t id = 126; id <= 135; ++id)
        EXPECT_EQ(unique.count(id), 1u) << id;
    // Emphasis and HF Offset, 124 and 125, are not tied to the mode, so changing it must not touch
    // them.
    EXPECT_EQ(unique.count(124), 0u);
    EXPECT_EQ(unique.count(125), 0u);
    // Ten band ratios, 16 to 61 in steps of 5, and the two "All" ratios. These are the parameters
    // that turn from Ratio into Steer with 122.
    EXPECT_EQ(Dependants(122), (std::vector<int32_t>{16, 21, 26, 31, 36, 41, 46, 51, 56, 61, 128, 133}));
    EXPECT_EQ(Dependants(228), (std::vector<int32_t>{229, 230}));
}

TEST_F(GannetParamGroupAlgoTest, EngineRowsWithoutAndWithTheUnitRows)
{
    // The group with the engine's rows alone; GannetParamGroupAlgo adds 8 rows of the unit, 127 +
    // 8 = 135.
    ParamGroupGannetAlgo bare(1, 2);
    EXPECT_EQ(ParamGroupGannetAlgo::Rows().size(), 127u);
    EXPECT_EQ(GannetParamGroupAlgo::Rows().size(), 135u);
    // Ids are not row indexes. 69 and 112 are gaps inside the engine's range, 136 lies just past
    // its last id, and 224 is beyond it as well.
    for (int32_t id : {112, 69, 136, 224}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bare.GetParam(id), nullptr);
    }
    EXPECT_NE(bare.GetParam(135), nullptr);
    EXPECT_NE(group.GetParam(231), nullptr);
    EXPECT_EQ(group.GetParam(232), nullptr);
}

TEST(GannetParamGroupAlgoFile, RowsMatchTheirDescription)
{
    expectedgroups::ValueDevice device{13};
    // The context callback replaces the values of the same device that CheckFile is given, so the
    // lines after a context are checked under its values.
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/units/gannet_egret/gannet_algo_group.expected",
        [](int, int) { return std::unique_ptr<ParamTableGroup>(std::make_unique<GannetParamGroupAlgo>()); },
        [&](const std::string& context) { device.values = expectedgroups::DeviceFor(context, GannetParamGroupAlgo())->values; },
        &device);
    // The counts guard against a file that is empty or cut short, which would otherwise pass with
    // nothing compared.
    EXPECT_EQ(counts.groups, 1);
    EXPECT_GT(counts.lines, 1800u);
}

}  // namespace

}  // namespace GannetParamGroupAlgoTestLocal
