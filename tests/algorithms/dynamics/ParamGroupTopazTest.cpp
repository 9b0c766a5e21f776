/*
 * Checks the Topaz group: its 17 rows, the range of the profile, and the names and value texts
 * that change with other parameters. The fixture holds a group and a device that answers from a
 * map; each case fills the map first and then asks for a string, so the group sees the link or the
 * delay unit of that case. The lists of dependants name the ids whose strings must be read again
 * when the link or the unit changes.
 */
#include "algorithms/dynamics/ParamGroupTopaz.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupTopazTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupTopaz::ALGORITHM;

class ParamGroupTopazTest : public ::testing::Test {
protected:
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }

    expectedgroups::ValueDevice device{2};
    ParamGroupTopaz group{TYPE, GROUP};
};

TEST_F(ParamGroupTopazTest, HasSeventeenRowsAndTheProfilesRange)
{
    EXPECT_EQ(ParamGroupTopaz::Rows().size(), 17u);
    // Ids run from 0, so 16 is the last of the 17 rows and 17 has none.
    EXPECT_NE(group.GetParam(16), nullptr);
    EXPECT_EQ(group.GetParam(17), nullptr);
    EXPECT_EQ(group.GetParamMin(&device, ParamGroupTopaz::PROFILE), -3);
    EXPECT_EQ(group.GetParamMax(&device, ParamGroupTopaz::PROFILE), 3);
}

TEST_F(ParamGroupTopazTest, NamesFollowTheLink)
{
    struct Case { int32_t id, link; const char* name; };
    // Only the left channel's names follow the link: 9 turns from "Gain L" into "Gain", while 13
    // stays "Gain R" either way.
    const Case cases[] = {
        {9, 0, "Gain L"}, {9, 1, "Gain"}, {10, 0, "Delay L"}, {10, 1, "Delay"}, {13, 0, "Gain R"}, {13, 1, "Gain R"},
        {14, 1, "Delay R"}, {12, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = {{{TYPE, GROUP, ParamGroupTopaz::LINK}, c.link}};
        EXPECT_EQ(Name(c.id), c.name);
    }
    std::vector<int32_t> dependants;
    uint8_t g = 0;
    int32_t id = 0;
    // The index counts up from 0 until the group returns false, which is the only end of the list;
    // the order of the ids is checked too.
    for (int i = 0; group.GetRangeDependency(ParamGroupTopaz::LINK, i, g, id); ++i)
        dependants.push_back(id);
    EXPECT_EQ(dependants, (std::vector<int32_t>{9, 10, 13, 14}));
    dependants.clear();
    for (int i = 0; group.GetRangeDependency(ParamGroupTopaz::DELAY_UNIT, i, g, id); ++i)
        dependants.push_back(id);
    EXPECT_EQ(dependants, (std::vector<int32_t>{10, 14}));
}

TEST_F(ParamGroupTopazTest, ValueTexts)
{
    struct Case { int32_t id, value, unit; const char* text; };
    // A delay of 300 is 0.3 s. Unit 1 shows 0.3 x 24 = 7.2 frames, unit 2 shows 0.3 x 25 = 7.5 and
    // unit 3 shows 0.3 x 30 = 9.0. The level rows count tenths, so -250 reads -25.0 dBFS.
    const Case cases[] = {
        {3, -3, 0, "Dynamic"},   {3, 0, 0, "Universal"},     {3, 3, 0, "Voice"},
        {3, 5, 0, "5"},          // the device's table allows -5..5: a profile past the list shows the number
        {10, 300, 0, "300.0 ms"}, {10, 300, 1, "7.2 frms"},  {14, 300, 2, "7.5 frms"}, {10, 300, 3, "9.0 frms"},
        {6, 1, 0, "Off"},        {6, 0, 0, "0.0 dBFS"},      {6, -250, 0, "-25.0 dBFS"},
        {9, -240, 0, "-24.0 dB"}, {1, -720, 0, "Off"},       {4, 15, 0, "7.0 s"},      {5, 6, 0, "Off"},
        {8, 2, 0, "Frames 25"},  {11, 40, 0, "40 smpls"},    {0, 1, 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The unit is set in every case, also for rows that do not use it, so a unit never stays
        // on from the case before.
        device.values = {{{TYPE, GROUP, ParamGroupTopaz::DELAY_UNIT}, c.unit}};
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

}  // namespace

}  // namespace ParamGroupTopazTestLocal
