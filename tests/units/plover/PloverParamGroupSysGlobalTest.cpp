#include "units/plover/PloverParamGroupSysGlobal.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/SystemGroupExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace PloverParamGroupSysGlobalTestLocal {

namespace {

using Values = std::map<int32_t, int32_t>;   // system ids

class PloverSysGlobalTest : public ::testing::Test {
protected:
    void Set(const Values& v) { device.SetSystem(v); }
    std::string Text(PloverParamGroupSysGlobal& g, int32_t id, int32_t value)
    {
        Param* p = g.GetParam(id);
        return p ? g.GetValueText(&device, p, value) : "<no row>";
    }

    PloverParamGroupSysGlobal group;
    systemgroups::SceneDevice device{"Morning"};
};

// plover_sys_global.expected is written by tools/plover_param_expect.py: every row, range, minimum
// warning, dependant and the value texts of its rules, before a board and with each board.
TEST(PloverSysGlobalExpected, MatchesItsDescription)
{
    systemgroups::CheckExpectations<PloverParamGroupSysGlobal>("tests/units/plover/plover_sys_global.expected",
                                                               "PloverParamGroupSysGlobal");
}

TEST_F(PloverSysGlobalTest, TextsOfTheUnitsOwnRules)
{
    const struct { const char* name; Values values; int32_t id, value; const char* text; } cases[] = {
        { "current scene names the scene", {{32, 1}}, 2042, 7, "Morning" },
        { "alert while the unit reports a failure", {{2053, 1}}, 2027, 1, "Error" },
        { "alert identifying", {{2010, 1}, {2053, 1}}, 2027, 1, "LED blinking" },
        { "resetting history of E1", {{34, 1}}, 2044, 13, "Reset History E1" },
        { "resetting everything", {{34, 1}}, 2044, 18, "Reset All E1 to M2" },
        { "processing under a DUAL scene", {{33, 1}, {13, 1}, {32, 1}, {12, 6}}, 2043, 4, "-" },
        { "processing", {{33, 1}, {13, 1}, {32, 1}, {12, 5}}, 2043, 4, "Normalized E1 & E2" },
        { "GPI 2 function", {}, 13, 1, "Bypass Loudn." },
        { "temperature below zero", {}, 2052, -5, "-0.5\xC2\xB0" "C" },
        { "scene bank of 16 presets DUAL", {{12, 9}}, 27, 0, "User 1 + 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        EXPECT_EQ(Text(group, c.id, c.value), c.text);
    }
}

// A unit that comes back with the other board: its I/O ids mean the other board's things, so the
// rows follow the board each reading reports, not the first one for good.
TEST_F(PloverSysGlobalTest, IoRowsFollowTheBoardOfEachReading)
{
    group.AddIOParams(0);
    ASSERT_NE(group.GetParam(2089), nullptr);
    EXPECT_EQ(group.GetParam(61), nullptr);
    group.AddIOParams(1);
    EXPECT_EQ(group.GetIoKind(), 1);
    EXPECT_EQ(group.GetParam(2089), nullptr);
    ASSERT_NE(group.GetParam(61), nullptr);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(2081)), "AES 1/2");
    Set({{2091, 1}});
    EXPECT_EQ(Text(group, 2026, 2), "AES Error");
    Set({{2012, 1}, {2004, 0x010001}});
    EXPECT_EQ(group.GetParamMax(&device, 63), 7);
    group.AddIOParams(0);
    EXPECT_EQ(group.GetIoKind(), 0);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(63)), "Audio Groups");
    Set({});
    EXPECT_EQ(Text(group, 2026, 2), "SDI Error");
}

}  // namespace

}  // namespace PloverParamGroupSysGlobalTestLocal
