/*
 * Checks the ranges, texts and rows of the Wren's algorithm group without a ball, a link or a
 * simulated unit. The fixture's setters write into a table of device values, and the group looks
 * there when it is asked for a limit or a text. The last test compares the rows with an
 * expectation file and refills the table for each context that the file names.
 */
#include "units/wren_finch/WrenParamGroupAlgo.h"

#include "algorithms/dynamics/ParamGroupIolite.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace WrenParamGroupAlgoTestLocal {

namespace {

class WrenParamGroupAlgoTest : public ::testing::Test {
protected:
    void Set(int32_t id, int32_t value) { device.values[{1, 2, id}] = value; }
    void SetFirmware(int32_t value) { device.values[{0, 127, 64}] = value; }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }

    expectedgroups::ValueDevice device{9};
    WrenParamGroupAlgo group;
};

TEST_F(WrenParamGroupAlgoTest, AnalogOffsetsFollowTheLevelAtFullScale)
{
    // The input limits are level - 27 and level + 5, the output limits -(level + 7) and 25 -
    // level, all held within -20..20. Level 6 gives -21, held at -20, and 11 for 229, then -13 and
    // 19 for 230.
    const struct { int32_t level, inMin, inMax, outMin, outMax; } cases[] = {
        {6, -20, 11, -13, 19}, {24, -3, 20, -20, 1}, {-3, -20, 2, -4, 20}, {15, -12, 20, -20, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Set(228, c.level);
        EXPECT_EQ(group.GetParamMin(&device, 229), c.inMin);
        EXPECT_EQ(group.GetParamMax(&device, 229), c.inMax);
        EXPECT_EQ(group.GetParamMin(&device, 230), c.outMin);
        EXPECT_EQ(group.GetParamMax(&device, 230), c.outMax);
    }
    uint8_t dependantGroup = 0;
    int32_t dependant = 0;
    std::vector<int32_t> dependants;
    // The call returns false past the last dependant, which ends the loop.
    for (int i = 0; group.GetRangeDependency(228, i, dependantGroup, dependant); ++i)
        dependants.push_back(dependant);
    EXPECT_EQ(dependants, (std::vector<int32_t>{229, 230}));
}

TEST_F(WrenParamGroupAlgoTest, DelaysStopAtOneThousandWhereTheFrameGoesOn)
{
    // The frame group has the same two ids with a wider range, so the lower limit must come from
    // the Wren's group.
    ParamGroupIolite frame(1, 26);
    for (int32_t id : {9, 10}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(group.GetParamMax(&device, id), 1000);
        EXPECT_EQ(frame.GetParamMax(&device, id), 4000);
    }
    EXPECT_EQ(group.GetParamMax(&device, 102), 50);
    EXPECT_EQ(group.GetParamMax(&device, 98), 100);
}

TEST_F(WrenParamGroupAlgoTest, UnitTexts)
{
    // The firmware matters to parameter 123 alone here: value 0 changes its text from 346 to 347,
    // value 1 keeps it.
    const struct { int32_t firmware, id, value; const char* text; } cases[] = {
        {0, 228, -3, "-3 dBu"},       {0, 228, 0, "0 dBu"},         {0, 228, 1, "+1 dBu"},
        {0, 228, 24, "+24 dBu"},      {0, 229, -20, "-20 dB"},      {0, 230, 5, "5 dB"},
        {0, 231, -120, "-12.0 dB"},   {0, 231, 0, "0.0 dB"},        {0, 225, 0, "AES/EBU"},
        {0, 227, 3, "Word Clock"},    {346, 123, 0, "Hv Grid"},     {346, 123, 1, "ITU BS.1770"},
        {347, 123, 0, "ITU BS.1770-3"}, {347, 123, 1, "ITU BS.1770"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetFirmware(c.firmware);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

TEST_F(WrenParamGroupAlgoTest, HasTheFrameRowsAndItsOwnEight)
{
    EXPECT_EQ(WrenParamGroupAlgo::Rows().size(), 133u);
    // Ids in the gaps, past the end or negative must give null, not a neighbouring row.
    for (int32_t id : {69, 112, 134, 223, 232, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(group.GetParam(id), nullptr);
    }
    for (int32_t id = 224; id <= 231; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(group.GetParam(id), nullptr);
        // The choices 224 to 227 are discrete; the level 228 and the offsets 229 to 231 are not.
        EXPECT_EQ(group.GetParam(id)->GetDef()->discrete, id <= 227 ? 1 : 0);
    }
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(231)), "Digital Out Offset");
}

TEST(WrenParamGroupAlgoFile, RowsMatchTheirDescription)
{
    expectedgroups::ValueDevice device{9};
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/units/wren_finch/wren_algo_group.expected",
        [](int, int) { return std::unique_ptr<ParamTableGroup>(std::make_unique<WrenParamGroupAlgo>()); },
        [&](const std::string& context) { device.values = expectedgroups::DeviceFor(context, WrenParamGroupAlgo())->values; },
        &device);
    EXPECT_EQ(counts.groups, 1);
    EXPECT_GT(counts.lines, 120u);
}

}  // namespace

}  // namespace WrenParamGroupAlgoTestLocal
