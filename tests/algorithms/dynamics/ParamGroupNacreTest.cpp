/*
 * Checks the Nacre dynamics group against values written out in the test: its row count, a sample
 * of ranges, the ids that depend on another, and the names and value texts it gives. The fixture
 * pairs a fresh group with a device that answers from a map, and its helpers look a row up by id
 * and ask the group for the string. Names depend on the link and mid/side values, so those go into
 * the device before a name is read.
 */
#include "algorithms/dynamics/ParamGroupNacre.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupNacreTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupNacre::ALGORITHM;

class ParamGroupNacreTest : public ::testing::Test {
protected:
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Short(int32_t id) { return group.GetParamShortName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }

    expectedgroups::ValueDevice device{2};
    ParamGroupNacre group{TYPE, GROUP};
};

TEST_F(ParamGroupNacreTest, RowsRangesAndDependants)
{
    EXPECT_EQ(ParamGroupNacre::Rows().size(), 22u);
    EXPECT_EQ(group.GetParam(22), nullptr);
    struct Case { int32_t id, minimum, maximum; };
    for (const Case& c : {Case{0, 0, 1}, Case{3, 0, 1}, Case{4, -720, 120}, Case{17, 3, 18}, Case{18, 14, 29},
                          Case{19, 56, 240}, Case{21, 0, 1}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(group.GetParamMin(&device, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(&device, c.id), c.maximum);
    }
    uint8_t g = 0;
    int32_t id = 0;
    // Dependants are asked for by an index from 0: for id 1, index 13 gives id 21 and index 14
    // returns false, which ends the list.
    ASSERT_TRUE(group.GetRangeDependency(1, 13, g, id));
    EXPECT_EQ(id, 21);
    EXPECT_FALSE(group.GetRangeDependency(1, 14, g, id));
    // Id 2 has no dependants, so index 0 already fails.
    EXPECT_FALSE(group.GetRangeDependency(2, 0, g, id));
}

TEST_F(ParamGroupNacreTest, NamesFollowLinkAndMidSide)
{
    struct Case { int32_t id, link, midSide; const char* name; };
    // With the link off, ids 6 and 15 end in L and R, or in M and S under mid/side; with it on
    // both lose the letter. Level row 14 keeps its R even under mid/side.
    const Case cases[] = {
        {6, 0, 0, "Threshold L"}, {15, 0, 0, "Threshold R"}, {6, 0, 1, "Threshold M"}, {15, 0, 1, "Threshold S"},
        {6, 1, 0, "Threshold"},   {15, 1, 1, "Threshold"},   {11, 0, 0, "Curve L"},     {20, 0, 1, "Curve S"},
        {4, 0, 0, "In Level L"},  {14, 0, 1, "Out Level R"}, {12, 0, 0, ""},            {3, 0, 0, "Thresh. Mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole map is replaced, so nothing from the case before carries over.
        device.values = {{{TYPE, GROUP, ParamGroupNacre::LINK}, c.link}, {{TYPE, GROUP, ParamGroupNacre::MID_SIDE}, c.midSide}};
        EXPECT_EQ(Name(c.id), c.name);
        EXPECT_EQ(Short(c.id), c.name);   // the short names of the rows are not shown
    }
}

TEST_F(ParamGroupNacreTest, ValueTexts)
{
    struct Case { int32_t id, value; const char* text; };
    // Threshold values count half decibels up from -50: 100 reads 0.0 dB and 0 reads -50.0 dB.
    const Case cases[] = {
        {8, 3, "0.3 ms"},   {8, 18, "100 ms"},  {17, 9, "3.0 ms"}, {9, 14, "20 ms"},   {9, 29, "7.0 s"},
        {8, 2, "2"},        {8, 19, "19"},      {18, 13, "13"},     {18, 30, "30"},     // outside a list: the number
        {6, 100, "0.0 dB"}, {6, 0, "-50.0 dB"}, {7, 22, "1 : Inf"}, {11, 0, "Lo Shelve"}, {3, 1, "Relative"},
        {4, -720, "Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

}  // namespace

}  // namespace ParamGroupNacreTestLocal
