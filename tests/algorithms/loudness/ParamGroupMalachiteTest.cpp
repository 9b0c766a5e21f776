// The Malachite group against tests/algorithms/loudness/malachite_param_group.expected, which
// tools/malachite_param_expect.py writes from the group's description (line format in the script),
// and the group's own rules that the lines do not reach.
#include "tests/support/TestPaths.h"
#include "algorithms/loudness/ParamGroupMalachite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"

#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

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

// A frame engine running Malachite: only the values the group reads; everything unset reads 0.
class MalachiteDevice : public DeviceBaseBall {
public:
    MalachiteDevice() : DeviceBaseBall(2, 0, "Hv_Frame") {}
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        if (type != TYPE || g != GROUP)
            return -999;
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    std::map<int32_t, int32_t> values;
};

using expectedgroups::Split;

// "-" or "ID=VALUE,...".
std::map<int32_t, int32_t> Context(const std::string& text)
{
    std::map<int32_t, int32_t> values;
    if (text == "-")
        return values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int id = 0, value = 0;
        if (std::sscanf(item.c_str(), "%d=%d", &id, &value) == 2)
            values[id] = value;
        else
            ADD_FAILURE() << "context " << item;
    }
    return values;
}

std::string Framework(const std::string& format, int32_t arg)
{
    if (format == "level")
        return ParamFormat::FormatLevelDb(arg);
    if (format == "freq")
        return ParamFormat::FormatFreq(arg);
    if (format == "gain")
        return ParamFormat::FormatGainDb(arg);
    ADD_FAILURE() << "format " << format;
    return {};
}

class ParamGroupMalachiteTest : public ::testing::Test {
protected:
    std::vector<int32_t> Dependants(int32_t id)
    {
        std::vector<int32_t> out;
        uint8_t g = 0;
        int32_t dependant = 0;
        for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i) {
            EXPECT_EQ(g, GROUP);
            out.push_back(dependant);
        }
        return out;
    }
    std::string Name(int32_t id) { return group.GetParamName(&device, group.GetParam(id)); }
    std::string Short(int32_t id) { return group.GetParamShortName(&device, group.GetParam(id)); }
    std::string Text(int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); }

    MalachiteDevice device;
    ParamGroupMalachite group{TYPE, GROUP};
};

TEST_F(ParamGroupMalachiteTest, MatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/loudness/malachite_param_group.expected");
    ASSERT_TRUE(file.good());
    std::set<std::string> kinds;
    size_t rows = 0;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> c = Split(line);
        ASSERT_GE(c.size(), 2u);
        const std::string& kind = c[0];
        kinds.insert(kind);
        if (kind == "P") {
            ASSERT_EQ(c.size(), 5u);
            ++rows;
            const Param* param = group.GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            const ParamDef* def = param->GetDef();
            EXPECT_EQ(def->name ? def->name : "-", c[2]);
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group.GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            ASSERT_EQ(c.size(), 5u);
            device.values = Context(c[1]);
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(group.GetParamMin(&device, id), std::stoi(c[3]));
            EXPECT_EQ(group.GetParamMax(&device, id), std::stoi(c[4]));
        } else if (kind == "T" || kind == "K") {
            ASSERT_GE(c.size(), kind == "T" ? 5u : 6u);
            device.values = Context(c[1]);
            const int32_t id = std::stoi(c[2]);
            ASSERT_NE(group.GetParam(id), nullptr);
            const std::string expected = kind == "T" ? c[4] : Framework(c[4], std::stoi(c[5]));
            EXPECT_EQ(Text(id, std::stoi(c[3])), expected);
        } else if (kind == "M") {
            ASSERT_EQ(c.size(), 5u);
            device.values = Context(c[1]);
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(Name(id), c[3]);
            EXPECT_EQ(Short(id), c[4]);
        } else if (kind == "D") {
            const std::vector<int32_t> expected = [&] {
                std::vector<int32_t> ids;
                for (size_t k = 2; k < c.size(); ++k)
                    ids.push_back(std::stoi(c[k]));
                return ids;
            }();
            EXPECT_EQ(Dependants(std::stoi(c[1])), expected);
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    EXPECT_EQ(rows, 132u);
    EXPECT_EQ(ParamGroupMalachite::Rows().size(), 132u);
    EXPECT_EQ(kinds, (std::set<std::string>{"P", "N", "R", "T", "K", "M", "D"}));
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

// A crossing pair of neighbours (as a device may send them) never gives a range that inverts.
TEST_F(ParamGroupMalachiteTest, CrossedCrossoversCollapse)
{
    device.values = {{5, 15}, {7, 9}};
    EXPECT_EQ(group.GetParamMin(&device, 6), 15);
    EXPECT_EQ(group.GetParamMax(&device, 6), 15);
}

}  // namespace

}  // namespace ParamGroupMalachiteTestLocal
