/*
 * Checks the Heron's system parameters: their texts, ranges, warnings and dependants, and the rows
 * that come and go with the I/O board. One test compares the group with a description file; the
 * others set system values on a stand-alone scene device and ask the group about an id, because
 * many answers depend on other parameters. Board rows exist only after AddIOParams, so tests about
 * them call it first, with 0 for the SDI board and 1 for the AES board.
 */
#include "units/heron/HeronParamGroupSysGlobal.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/SystemGroupExpectations.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HeronParamGroupSysGlobalTestLocal {

namespace {

using Values = std::map<int32_t, int32_t>;   // system ids

// The group holds the parameter definitions and the device holds the values, so a test changes the
// device and asks the group again. "Evening" is the scene name that the current scene text gives
// back.
class HeronSysGlobalTest : public ::testing::Test {
protected:
    void Set(const Values& v) { device.SetSystem(v); }
    std::string Text(int32_t id, int32_t value)
    {
        // An id without a row gives a readable marker instead of a null dereference, so a missing
        // row fails its own case and the table goes on.
        Param* p = group.GetParam(id);
        return p ? group.GetValueText(&device, p, value) : "<no row>";
    }

    HeronParamGroupSysGlobal group;
    systemgroups::SceneDevice device{"Evening"};
};

// heron_sys_global.expected is written by tools/heron_param_expect.py (line format there): every
// row, range, minimum warning, dependant and the value texts of the rules it knows, per board.
TEST(HeronSysGlobalExpected, MatchesItsDescription)
{
    systemgroups::CheckExpectations<HeronParamGroupSysGlobal>("tests/units/heron/heron_sys_global.expected",
                                                              "HeronParamGroupSysGlobal");
}

TEST_F(HeronSysGlobalTest, TextsThatReadOtherParameters)
{
    // Time zones count half hours, so -3 is -1:30; -1 is listed because -1 / 2 is 0 in whole
    // numbers and would lose the sign. Temperatures are in tenths (415 is 41.5) and GPI voltages
    // in thousandths (1250 is 1.250). Where two conditions hold, the order shows: identifying wins
    // over bypassed. The degree text is split before its C, since C is a hex digit and would be
    // read as part of the escape.
    const struct { const char* name; Values values; int32_t id, value; const char* text; } cases[] = {
        { "time zone -3", {}, 598, -3, "UTC -1:30" },
        { "time zone 3", {}, 598, 3, "UTC +1:30" },
        { "time zone 0", {}, 598, 0, "UTC" },
        { "time zone -1 keeps its sign", {}, 598, -1, "UTC -0:30" },
        { "time zone 1", {}, 598, 1, "UTC +0:30" },
        { "time zone -24", {}, 598, -24, "UTC -12:00" },
        { "one hour", {}, 599, 1, "1 Hour" },
        { "two hours", {}, 599, 2, "2 Hours" },
        { "scene bank, 4 presets", {{12, 3}}, 27, 0, "User 1 (1-4)" },
        { "scene bank, idle then 2-4", {{12, 2}}, 27, 0, "User 1 (idle,2-4)" },
        { "scene bank, pairs", {{12, 9}}, 27, 0, "User 1 + 2" },
        { "scene bank, pairs idle", {{12, 8}}, 27, 2, "User 3 + 4 (idle)" },
        { "scene bank, off", {{12, 0}}, 27, 3, "-" },
        { "GPI 2 function under a DUAL scene", {{32, 1}, {12, 6}}, 13, 2, "-" },
        { "GPI 2 function", {{32, 1}, {12, 5}}, 13, 2, "Profile A/B" },
        { "engine of GPI 2 without a function", {{13, 0}}, 30, 1, "-" },
        { "engine of GPI 2", {{13, 1}}, 30, 2, "E1 & E2" },
        { "engine of GPI 3", {{14, 3}}, 31, 2, "E1, E2, M1 & M2" },
        { "serial number unsigned", {}, 2003, -1, "4294967295" },
        { "alert while identifying", {{2053, 1}, {59, 1}}, 2027, 3, "LED blinking" },
        { "alert bypassed", {{59, 1}}, 2027, 3, "Bypassed" },
        { "alert silence", {{2029, 1}}, 2027, 3, "Silence" },
        { "alert loudness over", {{2030, 1}}, 2027, 2, "Loudness Over" },
        { "alert warning", {}, 2027, 2, "Warning" },
        { "alert normal", {}, 2027, 1, "Normal" },
        { "signal without sync", {}, 2028, 2, "Silence" },
        { "signal with sync", {{2026, 1}}, 2028, 2, "Warning" },
        { "current scene", {{32, 1}}, 2042, 3, "Evening" },
        { "current scene off", {}, 2042, 3, "-" },
        { "processing, E1 runs the processor", {{33, 1}, {13, 1}}, 2043, 2, "Normalized E1 (NA)" },
        { "processing, plain", {{33, 1}, {13, 1}}, 2043, 1, "Dual GPI" },
        { "processing, GPI off", {{13, 1}}, 2043, 2, "-" },
        { "resetting", {{34, 1}}, 2044, 12, "Reset M1 & M2" },
        { "resetting idle", {{34, 1}}, 2044, 3, "Idle" },
        { "logging idle", {{35, 1}}, 2058, 0, "Idle" },
        { "scene status idle", {{32, 1}, {12, 4}}, 2055, 1, "Idle" },
        { "scene status unavailable", {{32, 1}, {12, 3}}, 2055, 17, "1 (NA)" },
        { "scene status", {{32, 1}, {12, 3}}, 2055, 16, "16" },
        { "temperature", {}, 2052, 415, "41.5\xC2\xB0" "C" },
        { "GPI voltage", {}, 2034, 1250, "1.250 Vs" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases count on Set dropping the values of the case before: "alert warning" passes an
        // empty map and must not still see the 2030 that made the same value read "Loudness Over".
        Set(c.values);
        EXPECT_EQ(Text(c.id, c.value), c.text);
    }
}

TEST_F(HeronSysGlobalTest, ProcessingTextsFollowTheEnginesAlgorithms)
{
    // A text that names one engine looks at that engine's algorithm alone: with 1 and 3, value 2
    // is marked (NA) although E2 runs algorithm 3. A text for both engines needs just one of them,
    // so 3 and 0 leave value 7 unmarked. Value 14 carries no mark even when neither engine runs
    // it.
    const struct { const char* name; int32_t a1, a2, value; const char* text; } cases[] = {
        { "E1 runs it", 3, 0, 2, "Normalized E1" },
        { "E1 does not", 1, 3, 2, "Normalized E1 (NA)" },
        { "E2 does", 0, 3, 6, "Not Normalized E2" },
        { "both need one of them", 3, 0, 7, "Not Normalized E1 & E2" },
        { "neither", 1, 1, 13, "Profile B E1 & E2 (NA)" },
        { "past the twin values", 1, 1, 14, "Bypass Format E1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set({{33, 1}, {13, 1}});
        // The algorithm words are not system values, so they go into the device's map directly,
        // and after Set so that it cannot overwrite them. Both sit at offset 25 of their engine:
        // 318 + 25 is 343 and 456 + 25 is 481.
        device.values[{3, 9, 343}] = c.a1;
        device.values[{4, 9, 481}] = c.a2;
        EXPECT_EQ(Text(2043, c.value), c.text);
    }
}

TEST_F(HeronSysGlobalTest, IoRowsFollowTheBoardTheUnitReports)
{
    // Before a board is reported the board rows are missing and the kind is -1.
    EXPECT_EQ(group.GetParam(2081), nullptr);
    EXPECT_EQ(group.GetIoKind(), -1);
    group.AddIOParams(0);
    Param* format = group.GetParam(2081);
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(group.GetParamName(&device, format), "Format");
    group.AddIOParams(0);
    EXPECT_EQ(group.GetParam(2081), format);   // the same board keeps its Params
    // Id 61 belongs to the AES board only, and 2089 further down to the SDI board only; 2081
    // exists on both with a different name.
    EXPECT_EQ(group.GetParam(61), nullptr);
    // The unit comes back with the AES board: its ids are the AES rows now, the SDI-only ones gone.
    group.AddIOParams(1);
    EXPECT_EQ(group.GetIoKind(), 1);
    // The row is looked up again, as the pointer taken above belongs to the SDI rows that were
    // replaced.
    ASSERT_NE(group.GetParam(2081), nullptr);
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(2081)), "AES 1/2");
    EXPECT_NE(group.GetParam(61), nullptr);
    EXPECT_EQ(group.GetParam(2089), nullptr);
    EXPECT_EQ(group.GetParamMax(&device, 63), 3);
    EXPECT_NE(group.GetParam(12), nullptr);   // the unit's own rows stay

    HeronParamGroupSysGlobal aes;
    // An unknown board number adds nothing and leaves the kind at -1, and it does not stop a known
    // board from being taken afterwards.
    aes.AddIOParams(7);
    EXPECT_EQ(aes.GetIoKind(), -1);
    aes.AddIOParams(1);
    ASSERT_NE(aes.GetParam(2081), nullptr);
    EXPECT_STREQ(aes.GetParamName(&device, aes.GetParam(2081)), "AES 1/2");
}

TEST_F(HeronSysGlobalTest, RangesThatFollowOtherParameters)
{
    // Two groups are needed because one id can mean different things per board: 63 runs from 0 to
    // 1 on the SDI board and from 0 to 3 on the AES board with older software.
    HeronParamGroupSysGlobal aes;
    aes.AddIOParams(1);
    group.AddIOParams(0);
    // The software version decides the sync source range exactly at its edge: 0x014600 still ends
    // at 3, 0x014601 reaches 7. The sample rate's minimum is one above the lowest 32-bit value.
    const struct { const char* name; HeronParamGroupSysGlobal* g; Values values; int32_t id, min, max; } cases[] = {
        { "scene function, few GPIs", &group, {{11, 1}}, 12, 0, 5 },
        { "scene function, dual", &group, {{11, 2}}, 12, 0, 9 },
        { "SDI audio groups", &group, {}, 63, 0, 1 },
        { "SDI audio groups, more", &group, {{58, 3}}, 63, 0, 5 },
        { "SDI out groups, more", &group, {{58, 4}}, 64, 0, 6 },
        { "processing control", &group, {}, 75, 0, 3 },
        { "processing control, channel mode", &group, {{74, 2}}, 75, 0, 1 },
        { "extraction line", &group, {}, 73, 9, 20 },
        { "sync source, older unit", &aes, {{2004, 0x014600}}, 63, 0, 3 },
        { "sync source, newer unit", &aes, {{2004, 0x014601}}, 63, 0, 7 },
        { "time zone", &group, {}, 598, -24, 24 },
        { "temperature", &group, {}, 2052, -2000, 2000 },
        { "AES sample rate", &aes, {}, 2077, -2147483647, 2147483647 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        EXPECT_EQ(c.g->GetParamMin(&device, c.id), c.min);
        EXPECT_EQ(c.g->GetParamMax(&device, c.id), c.max);
    }
}

TEST_F(HeronSysGlobalTest, MinimaOfStatusWordsWarn)
{
    // What matters here is the log line and not the returned minimum. This group never gets a
    // board, which is why 2081 is expected to warn.
    SysLogCapture log;
    const struct { const char* name; int32_t id; bool warns; } cases[] = {
        { "a GPI setting", 20, false }, { "the time zone", 598, false }, { "an address", 595, true },
        { "a version", 2004, true }, { "a GPI lock word", 2046, true }, { "an I/O id without board", 2081, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count belongs to the one call that follows.
        log.Clear();
        group.GetParamMin(&device, c.id);
        EXPECT_EQ(log.CountExact("HeronParamGroupSysGlobal::GetIOParamMin(): Warning: Returning 0. paramID: "
                                 + std::to_string(c.id)), c.warns ? 1u : 0u);
    }
}

TEST_F(HeronSysGlobalTest, DependantsOfTheGpiSwitchesAndOfTheSdiBoard)
{
    // Asks for dependants by a rising index until the group answers false, and collects them in
    // that order. The parameter group number comes back in g and has to be 1 for each of them.
    const auto dependants = [this](int32_t id) {
        std::vector<int32_t> out;
        uint8_t g = 0;
        int32_t d = 0;
        for (int i = 0; group.GetRangeDependency(id, i, g, d); ++i) {
            EXPECT_EQ(g, 1);
            out.push_back(d);
        }
        return out;
    };
    EXPECT_EQ(dependants(12), (std::vector<int32_t>{27, 13, 30, 2055}));
    EXPECT_EQ(dependants(35), (std::vector<int32_t>{15, 2058, 2045}));
    // These two ids have no dependants until the SDI rows are added, so the empty lists must be
    // checked before AddIOParams.
    EXPECT_TRUE(dependants(2053).empty());
    EXPECT_TRUE(dependants(74).empty());
    group.AddIOParams(0);
    EXPECT_EQ(dependants(2053), (std::vector<int32_t>{2027}));
    EXPECT_EQ(dependants(74), (std::vector<int32_t>{75}));
}

}  // namespace

}  // namespace HeronParamGroupSysGlobalTestLocal
