/*
 * Checks the Iolite parameter group through a small fake device: which ids exist, how crossover
 * ranges depend on their neighbours, which parameters are listed as dependants of another, and how
 * names and value texts are formed. The group holds the rules and asks the device for the current
 * values, so a test fills the device's map and then queries the group. Ids that steer others are 2
 * for the channel mode, 113 for the limiter link and 122, which turns ratios into steer values.
 */
#include "algorithms/dynamics/ParamGroupIolite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupIoliteTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = 26;

// A frame engine running Iolite: only the values the group reads.
class IoliteDevice : public DeviceBaseBall {
public:
    IoliteDevice() : DeviceBaseBall(2, 0, "Hv_Frame") {}
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        // A read with the wrong type or group gets a value far from the ones used here, so such a
        // mistake shows up in a result instead of passing as an ordinary 0.
        if (type != TYPE || g != GROUP)
            return -999;
        const auto it = values.find(id);
        // Ids not in the map read as 0, which lets the cases list only the values that matter to
        // them.
        return it == values.end() ? 0 : it->second;
    }
    std::map<int32_t, int32_t> values;
};

class ParamGroupIoliteTest : public ::testing::Test {
protected:
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }
    std::vector<int32_t> Dependants(int32_t id)
    {
        std::vector<int32_t> out;
        uint8_t g = 0;
        int32_t dependant = 0;
        // Dependants are fetched by a rising index until the group answers false. Order and
        // duplicates are kept, so the tests can check both.
        for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i) {
            EXPECT_EQ(g, GROUP);
            out.push_back(dependant);
        }
        return out;
    }

    IoliteDevice device;
    ParamGroupIolite group{TYPE, GROUP};
};

TEST_F(ParamGroupIoliteTest, HasItsRowsAndNoOthers)
{
    EXPECT_EQ(ParamGroupIolite::Rows().size(), 125u);
    // These ids are gaps in the numbering or lie below it, and the lookup has to return null for
    // them instead of a neighbouring row.
    for (int32_t id : {69, 72, 85, 88, 112, 134, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(group.GetParam(id), nullptr);
    }
    for (int32_t id : {0, 68, 73, 89, 111, 113, 133})
        EXPECT_NE(group.GetParam(id), nullptr) << id;
}

TEST_F(ParamGroupIoliteTest, CrossoversStayBetweenTheirNeighbours)
{
    struct Case { const char* name; std::map<int32_t, int32_t> values; int32_t id, minimum, maximum; };
    // Ids 5 to 8 are Lo, LoMid, HiMid and Hi. The minimum is the lower neighbour's value and the
    // maximum is the upper neighbour's, limited by the parameter's own top: LoMid at 10 caps Lo at
    // 10, but LoMid at 23 leaves it at 19. Crossed neighbours are neither swapped nor clamped, so
    // 15 and 9 come back as minimum 15 and maximum 9, and a caller has to expect an inverted
    // range.
    const Case cases[] = {
        {"LoMid at 10 caps Lo", {{6, 10}}, 5, 0, 10},
        {"LoMid at 10 lifts HiMid", {{6, 10}, {8, 30}}, 7, 10, 30},
        {"LoMid off holds Lo at off", {{6, 0}}, 5, 0, 0},
        {"LoMid at 23 leaves Lo its own 19", {{6, 23}}, 5, 0, 19},
        {"HiMid beyond LoMid's own top", {{5, 3}, {7, 30}}, 6, 3, 23},
        {"Hi between HiMid and 30", {{7, 20}}, 8, 20, 30},
        {"crossed neighbours leave it inverted", {{5, 15}, {7, 9}}, 6, 15, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = c.values;
        EXPECT_EQ(group.GetParamMin(&device, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(&device, c.id), c.maximum);
    }
    // The dependants mirror the range rule: moving a crossover alters the limits of the ones
    // directly beside it, so 6 lists 5 and 7 while the outer two list one each.
    EXPECT_EQ(Dependants(5), (std::vector<int32_t>{6}));
    EXPECT_EQ(Dependants(6), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(Dependants(7), (std::vector<int32_t>{6, 8}));
    EXPECT_EQ(Dependants(8), (std::vector<int32_t>{7}));
}

TEST_F(ParamGroupIoliteTest, ChannelModeCouplesTheSuffixedParameters)
{
    const std::vector<int32_t> modeDependants = Dependants(2);
    ASSERT_EQ(modeDependants.size(), 92u);
    const std::set<int32_t> unique(modeDependants.begin(), modeDependants.end());
    // The same count in the set as in the vector proves that no dependant is listed twice.
    EXPECT_EQ(unique.size(), 92u);
    // Every dependant's name changes with the mode somewhere in 0..5; nothing else's does, but the
    // six EQ filters (named with the suffix, yet not coupled: the device's list leaves them out).
    const std::set<int32_t> uncoupled{65, 73, 77, 81, 89, 93};
    for (int32_t id = 0; id <= ParamGroupIolite::LAST_ID; ++id) {
        if (!group.GetParam(id) || id == 108 || id == 109 || id == 110 || id == 111 || id == 116 || id == 117)
            continue;
        if (uncoupled.count(id)) {
            EXPECT_EQ(unique.count(id), 0u) << id;
            continue;
        }
        // The set collapses equal names, so more than one entry means that the name changed
        // somewhere in the six modes.
        std::set<std::string> names;
        for (int32_t m = 0; m <= 5; ++m) {
            device.values[2] = m;
            names.insert(Name(id));
        }
        // The mode is removed again so that it reads as 0 outside the sweep.
        device.values.erase(2);
        // This works both ways: a listed id must change its name, and an id whose name changes
        // must be listed.
        EXPECT_EQ(names.size() > 1, unique.count(id) == 1) << id;
    }
    EXPECT_EQ(Dependants(122), (std::vector<int32_t>{16, 21, 26, 31, 36, 41, 46, 51, 56, 61, 126, 131}));
    EXPECT_EQ(Dependants(113), (std::vector<int32_t>{108, 109, 110, 111}));
    EXPECT_EQ(Dependants(11), (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(Dependants(120), (std::vector<int32_t>{9, 10}));
}

TEST_F(ParamGroupIoliteTest, NamesCarryTheChannelSuffix)
{
    struct Case { int32_t id, mode, dxp, link; const char* name; };
    // The suffix pairs by mode are L and R for 0, A and B for 1, M and S for 2; mode 3 gives A,
    // mode 5 gives B and mode 4 none. Some names go without one, such as the first channel's Lo
    // Thresh. in mode 0 and the linked limiter threshold. With 122 on, id 41 reads Steer instead
    // of Ratio, and in mode 7 id 16 shrinks to the band name.
    const Case cases[] = {
        {0, 0, 0, 0, "In Gain L"},       {1, 1, 0, 0, "In Gain B"},      {0, 4, 0, 0, "In Gain"},
        {9, 1, 0, 0, "Delay A"},         {10, 2, 0, 0, "Delay"},         {14, 0, 0, 0, "Lo Thresh."},
        {39, 0, 0, 0, "Lo Thresh. R"},   {40, 2, 0, 0, "Lo Gain S"},     {41, 0, 0, 0, "Lo Ratio R"},
        {41, 2, 1, 0, "Lo Steer S"},     {16, 0, 0, 0, "Lo Ratio"},      {126, 3, 1, 0, "All Steer A"},
        {16, 7, 1, 0, "Lo"},             {67, 2, 0, 0, "Lo Gain M"},     {84, 1, 0, 0, "Lo Gain B"},
        {105, 4, 0, 0, "Level Trim"},    {106, 2, 0, 0, "Level Trim S"}, {108, 0, 0, 0, "Threshold L"},
        {111, 1, 0, 0, "Soft Clip B"},   {109, 1, 0, 1, "Threshold"},    {114, 2, 0, 0, "Fader"},
        {115, 5, 0, 0, "Fader B"},       {63, 6, 0, 0, "Hi Release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = {{2, c.mode}, {122, c.dxp}, {113, c.link}};
        EXPECT_EQ(Name(c.id), c.name);
    }
    device.values = {{2, 1}, {113, 1}};
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(108)), "Lim. Thresh.");
    // The short name of 109 keeps its B under the same mode and link that leave its full name as
    // plain Threshold.
    EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(109)), "Lim. Thresh. B");
}

TEST_F(ParamGroupIoliteTest, ValueTexts)
{
    struct Case { std::map<int32_t, int32_t> values; int32_t id, value; const char* text; };
    // The text can depend on other parameters. For delays, 11 adds tenths to the milliseconds, so
    // 10 with 5 reads 10.5 ms, and 120 at 2 switches the unit to frames. With 122 on, steer values
    // count from a centre of 12: 12 reads Normal and 22 reads +10.
    const Case cases[] = {
        {{}, 4, 3, "6.0 kHz"},
        {{}, 7, 30, "Off"},
        {{}, 8, 17, "1.00 kHz"},
        {{{11, 25}, {120, 2}}, 9, 100, "2.6 Frms"},
        {{{11, 5}}, 10, 10, "10.5 ms"},
        {{}, 21, 13, "2.0 : 1"},
        {{{122, 1}}, 21, 12, "Normal"},
        {{{122, 1}}, 131, 22, "+10"},
        {{}, 14, 50, "0.0 dB"},
        {{}, 67, 150, "3.0 dB"},
        {{}, 104, 30, "7.0 dB/s"},
        {{}, 108, 60, "-6.0 dBFS"},
        {{}, 102, 15, "1.50 s"},
        {{}, 123, 0, "Hv Grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        device.values = c.values;
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

}  // namespace

}  // namespace ParamGroupIoliteTestLocal
