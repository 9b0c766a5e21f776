/*
 * Checks a ParamGroupOpal that is built directly, with a ValueDevice supplying the settings its
 * texts depend on. The fixture's two helpers turn the group's calls into strings and id lists,
 * which the tests compare with literals or with the lines of a reference file. GoogleTest builds a
 * new fixture for each test, so device values set in one don't reach the next.
 */
#include "algorithms/eq_fx_surround/ParamGroupOpal.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupOpalTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupOpal::ALGORITHM;

class ParamGroupOpalTest : public ::testing::Test {
protected:
    // The id must be one that has a row, because the result of GetParam is passed on unchecked.
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }
    std::vector<int32_t> Dependants(int32_t id)
    {
        std::vector<int32_t> out;
        uint8_t g = 0;
        int32_t dependant = 0;
        // The index runs up from 0 until the group returns false, which ends the list. The group
        // number written to g is dropped, so the tests compare ids alone, in the group's order.
        for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i)
            out.push_back(dependant);
        return out;
    }

    expectedgroups::ValueDevice device{2};
    ParamGroupOpal group{TYPE, GROUP};
};

TEST_F(ParamGroupOpalTest, FiftyFiveRowsWithGapsAt50And56)
{
    EXPECT_EQ(ParamGroupOpal::Rows().size(), 55u);
    for (int32_t id : {50, 56, 57, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(group.GetParam(id), nullptr);
    }
    EXPECT_NE(group.GetParam(49), nullptr);
    EXPECT_NE(group.GetParam(51), nullptr);
    // The range calls answer by id and not by row, so 50 and 56 have limits although GetParam
    // finds nothing for them.
    EXPECT_EQ(group.GetParamMin(&device, 50), -720);
    EXPECT_EQ(group.GetParamMax(&device, 56), 31);
    EXPECT_EQ(Dependants(2), (std::vector<int32_t>{14, 15, 16, 17, 18, 52, 53, 54, 55}));
    EXPECT_EQ(Dependants(19), (std::vector<int32_t>{30}));
    EXPECT_EQ(Dependants(23), (std::vector<int32_t>{34}));
    // Dependence isn't followed further: 30 depends on 19 but has no dependants itself.
    EXPECT_TRUE(Dependants(30).empty());
}

// Every text against opal_texts.expected, which tools/opal_text_expect.py computes from the
// description's formulas: delays for every sample-rate code and unit, every balance, level and threshold.
TEST_F(ParamGroupOpalTest, TextsAgreeWithTheReference)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/eq_fx_surround/opal_texts.expected");
    ASSERT_TRUE(file) << "opal_texts.expected is missing";
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string kind, text;
        int32_t value = 0;
        ASSERT_TRUE(std::getline(in, kind, '\t') && in >> value);
        if (kind == "delay") {
            int32_t unit = 0, code = 0;
            ASSERT_TRUE(in >> unit >> code);
            // Extraction stops right after the number, so one separator character is dropped here;
            // getline then takes the rest with its spaces, as in "25 ms".
            in.get();
            std::getline(in, text);
            // The whole map is replaced, so the unit and rate code of an earlier line can't
            // linger. The unit is keyed by this group, the rate code by a type and group of its
            // own.
            device.values = {{{TYPE, GROUP, ParamGroupOpal::DELAY_UNITS}, unit},
                             {{ParamGroupOpal::RATE_TYPE, ParamGroupOpal::RATE_GROUP, ParamGroupOpal::RATE_ID}, code}};
            // ASSERT ends the test at the first wrong text instead of reporting thousands of
            // lines.
            ASSERT_EQ(Text(14, value), text);
            ASSERT_EQ(Text(55, value), text);
        } else {
            in.get();
            std::getline(in, text);
            // Any kind other than delay, balance and level is checked as a threshold, on id 3.
            const int32_t id = kind == "balance" ? 21 : kind == "level" ? 30 : 3;
            ASSERT_EQ(Text(id, value), text);
            if (kind == "balance")
                ASSERT_EQ(Text(22, value), text);   // the pans read alike
        }
        ++lines;
    }
    // The exact count makes a shortened reference file fail.
    EXPECT_EQ(lines, 2210);
}

TEST_F(ParamGroupOpalTest, ListsAndProfile)
{
    struct Case { int32_t id, value; const char* text; };
    const Case cases[] = {
        {0, 0, "25 ms"}, {1, 9, "5 s"},  {2, 3, "Feet"},  {4, -1, "Universal"}, {4, 1, "Universal"},
        {4, -3, "Dynamic"}, {4, 4, "4"},   // a profile past the list shows the number
        {5, 1, "1"}, {48, 0, "0.0 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

}  // namespace

}  // namespace ParamGroupOpalTestLocal
