#include "units/osprey/OspreyParamGroupSysGlobal.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/SystemGroupExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyParamGroupSysGlobalTestLocal {

namespace {

using Values = std::map<int32_t, int32_t>;   // system ids

class OspreySysGlobalTest : public ::testing::Test {
protected:
    void Set(const Values& v) { device.SetSystem(v); }
    std::string Text(int32_t id, int32_t value)
    {
        Param* p = group.GetParam(id);
        return p ? group.GetValueText(&device, p, value) : "<no row>";
    }

    OspreyParamGroupSysGlobal group;
    systemgroups::SceneDevice device{"Evening", 59};
};

// osprey_sys_global.expected is written by tools/osprey_param_expect.py: every row, range, minimum
// warning, dependant and the value texts of its rules, before a board and with each board.
TEST(OspreySysGlobalExpected, MatchesItsDescription)
{
    systemgroups::CheckExpectations<OspreyParamGroupSysGlobal>("tests/units/osprey/osprey_sys_global.expected",
                                                               "OspreyParamGroupSysGlobal");
}

// The current scene's name lies in scene characters 59..66 on the Osprey.
TEST_F(OspreySysGlobalTest, CurrentSceneNamesTheScene)
{
    Set({{32, 1}});
    EXPECT_EQ(Text(2042, 3), "Evening");
    Set({});
    EXPECT_EQ(Text(2042, 3), "-");
}

// The Heron's numbers mean other things on the Osprey: its time zone is 480, its bypass 39, and
// it has neither GPI 3's resetting nor GPI 4's logging.
TEST_F(OspreySysGlobalTest, ReadsItsOwnNumbering)
{
    group.AddIOParams(1);
    const struct { const char* name; Values values; int32_t id, value; const char* text; } cases[] = {
        { "time zone", {}, 480, -1, "UTC -0:30" },
        { "daylight saving", {}, 481, 1, "1 Hour" },
        { "bypassed by 39, not 59", {{59, 1}, {2010, 1}}, 2027, 1, "Normal" },
        { "bypassed by 39", {{39, 1}, {2010, 1}}, 2027, 1, "Bypassed" },
        { "engine of GPI 3 without a reset function", {{14, 2}}, 31, 1, "1" },
        { "resetting with 34 set", {{34, 1}}, 2044, 13, "13" },
        { "resetting below 10", {{34, 1}}, 2044, 3, "" },
        { "GPI 3 status", {{34, 1}}, 2057, 1, "1" },
        { "AES source of the sync pair", {{43, 7}}, 2065, 4, "AES 15/16" },
        { "AES source when halted", {{43, 8}}, 2065, 4, "Halt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

// A unit that comes back with the other board gets that board's rows: its I/O ids mean the other
// board's things then.
TEST_F(OspreySysGlobalTest, IoRowsFollowTheBoardOfEachReading)
{
    EXPECT_EQ(group.GetParam(2068), nullptr);
    group.AddIOParams(0);
    ASSERT_NE(group.GetParam(2068), nullptr);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(2079)), "Input Status");
    group.AddIOParams(0);
    EXPECT_EQ(group.GetIoKind(), 0);
    group.AddIOParams(1);
    EXPECT_EQ(group.GetIoKind(), 1);
    EXPECT_EQ(group.GetParam(2079), nullptr);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(41)), "Clock Master");
    Set({{2012, 1}, {2004, 0x010701}});
    EXPECT_EQ(group.GetParamMax(&device, 43), 7);
    group.AddIOParams(0);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(43)), "Audio Groups");
    EXPECT_EQ(group.GetParamMax(&device, 43), 1);
    group.AddIOParams(5);
    EXPECT_EQ(group.GetIoKind(), 0);
}

}  // namespace

}  // namespace OspreyParamGroupSysGlobalTestLocal
