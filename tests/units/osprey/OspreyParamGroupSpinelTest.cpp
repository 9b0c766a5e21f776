/*
 * Checks the Spinel parameter rows an Osprey engine exposes: which ids exist, their names, limits
 * and value texts, and what asking for a missing one does. A group is built for engine 0 or 1 and
 * answers to absolute ids, so the tests add a row's offset to that engine's base. One test
 * compares both engines with a generated description, while the others pin chosen rows by hand.
 * Each test builds its own groups, so no state passes between them.
 */
#include "units/osprey/OspreyParamGroupSpinel.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyParamGroupSpinelTestLocal {

namespace {

// The bases lie 89 apart, so a row of engine 0 recurs 89 ids higher for engine 1: offset 34 is 332
// and 421. A base must be paired with the group built for the same engine.
constexpr int32_t BASE_1 = 298;
constexpr int32_t BASE_2 = 387;

// spinel_group.expected is written by tools/spinel_param_expect.py: both engines' rows in order,
// names, short names, discrete flags, ranges, the warning limits of ids without a row, and value
// texts at the ends, inside and at the scales' edges.
TEST(OspreySpinelExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<OspreyParamGroupSpinel>(
        "spinel_group.expected", "OspreyParamGroupSpinel",
        [](int engine) { return std::make_unique<OspreyParamGroupSpinel>(engine); }, {0, 1}, 500, "tests/units/osprey");
}

// Each engine answers its own block only: offsets 34..78 beside the engine-general 0..33.
TEST(OspreyParamGroupSpinel, EachEngineItsBlock)
{
    OspreyParamGroupSpinel e1(0), e2(1);
    EXPECT_EQ(e1.GetPresetType(), 3);
    EXPECT_EQ(e2.GetPresetType(), 4);
    // The engine-general group has the same preset types 3 and 4 but reports group 9, so the group
    // number tells the two apart.
    EXPECT_EQ(e1.GetGroup(), 1);
    // 332 and 376 are engine 0's first and last rows (offsets 34 and 78), 421 and 465 engine 1's.
    // The ids in neither group are those just outside the block, engine-general ones, and offset
    // 36, a gap inside the block.
    const struct { int32_t id; bool inE1, inE2; } cases[] = {
        { 332, true, false }, { 376, true, false }, { 421, false, true }, { 465, false, true },
        { 297, false, false }, { 387, false, false }, { 298 + 36, false, false }, { 298 + 25, false, false },
        { 298 + 79, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(e1.GetParam(c.id) != nullptr, c.inE1);
        EXPECT_EQ(e2.GetParam(c.id) != nullptr, c.inE2);
    }
    ASSERT_NE(e2.GetParam(BASE_2 + 35), nullptr);
    // A row carries its absolute id, here 422, not the offset 35.
    EXPECT_EQ(e2.GetParam(BASE_2 + 35)->GetId(), BASE_2 + 35);
}

TEST(OspreyParamGroupSpinel, NamesLimitsAndTexts)
{
    devtest::TestDevice device;
    OspreyParamGroupSpinel group(0);
    // Limits are raw steps, not display units. Offsets 48 and 60 have empty names yet are real
    // rows with a range.
    const struct { int32_t offset; const char* name; const char* shortName; int32_t min, max; bool discrete; } rows[] = {
        { 34, "Bypass", "Bypass", 0, 1, false },
        { 35, "Fader", "Fader", 0, 720, false },
        { 38, "Content Status", "Content Status", 0, 3, true },
        { 39, "Threshold", "Limit Thresh.", -120, 0, false },
        { 40, "Link", "Limit Link", 0, 2, true },
        { 41, "Profile", "Limit Profile", 0, 4, true },
        { 43, "Gain Center", "Mixdown Gain C", -180, 60, false },
        { 44, "Gain Surround", "Mixdown Gain Sr", -180, 60, false },
        { 47, "Dissolve", "Dissolve", 0, 59, false },
        { 48, "", "", 0, 1, false },
        { 60, "", "", 0, 1, false },
        { 66, "Right Surround", "Right Surround", 0, 840, false },
        { 67, "Reference Level", "Reference Level", -50, 0, false },
        { 68, "C Contour Style", "C Contour Style", 1, 4, true },
        { 70, "LFE Proc. Hi Cut", "LFE Proc. Hi Cut", 24, 104, false },
        { 73, "Sr Contour Style", "Sr Contour Style", 1, 4, true },
        { 75, "Decorrelate", "Decorrelate", 0, 6, true },
        { 76, "Decorrelate Tone", "Decorrelate Tone", -40, 40, false },
        { 77, "Focus", "Focus", -50, 50, false },
        { 78, "In Gain", "In Gain", -180, 180, false },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.offset);
        Param* p = group.GetParam(BASE_1 + r.offset);
        // A missing row ends the whole test here, since the checks below dereference it.
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(group.GetParamName(&device, p), r.name);
        EXPECT_STREQ(group.GetParamShortName(&device, p), r.shortName);
        EXPECT_EQ(group.GetParamMin(&device, BASE_1 + r.offset), r.min);
        EXPECT_EQ(group.GetParamMax(&device, BASE_1 + r.offset), r.max);
        EXPECT_EQ(p->GetDef()->discrete != 0, r.discrete);
    }
    // Several scales change step. The fader runs in 0.5 dB steps up to 120 (119 is -60.5 dB), then
    // in 0.1 dB steps: 720 is -60 + 600 / 10 = 0.0 dB. Dissolve is 25 + 25 * 38 = 975 ms at 38 and
    // turns to seconds at 39. Decorrelate ends at 6, so 7 shows as a plain number.
    const struct { int32_t offset, value; const char* text; } texts[] = {
        { 35, 0, "Off" }, { 35, 1, "-119.5 dB" }, { 35, 119, "-60.5 dB" }, { 35, 120, "-60.0 dB" },
        { 35, 720, "0.0 dB" }, { 65, 840, "12.0 dB" }, { 61, 360, "-36.0 dB" },
        { 47, 0, "25 ms" }, { 47, 38, "975 ms" }, { 47, 39, "1.0 s" }, { 47, 59, "3.0 s" },
        { 70, 24, "40.00 Hz" }, { 70, 55, "97.50 Hz" }, { 70, 56, "100.00 Hz" }, { 70, 104, "400.00 Hz" },
        { 39, -120, "-12.0 dBFS" }, { 39, 0, "0.0 dBFS" }, { 67, -50, "-25.0 dB" }, { 67, -1, "-0.5 dB" },
        { 43, -180, "-18.0 dB" }, { 44, 60, "6.0 dB" }, { 78, 180, "18.0 dB" }, { 72, 1000, "100.0 ms" },
        { 72, 5, "0.5 ms" }, { 69, 50, "50 %" }, { 34, 1, "1" }, { 76, -40, "-40" }, { 68, 4, "4" },
        { 38, 3, "TR-B32 Norm." }, { 40, 0, "C, LR, LFE" }, { 41, 1, "AC3 Codec" }, { 42, 2, "Osprey" },
        { 45, 1, "Main Priority" }, { 46, 3, "-60 dB" }, { 71, 2, "4th" }, { 74, 5, "Sad" }, { 74, 9, "Lo Tilt" },
        { 75, 6, "Wet" }, { 75, 7, "7" },
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(std::to_string(t.offset) + " " + std::to_string(t.value));
        EXPECT_EQ(group.GetValueText(&device, group.GetParam(BASE_1 + t.offset), t.value), t.text);
    }
}

// Asking the limits of an id without a row writes a warning; a row's limits write nothing.
TEST(OspreyParamGroupSpinel, LimitsOfAnIdWithoutARowWarn)
{
    devtest::TestDevice device;
    OspreyParamGroupSpinel group(1);
    SysLogCapture log;
    EXPECT_EQ(group.GetParamMax(&device, BASE_2 + 36), 0);
    EXPECT_EQ(log.CountExact("OspreyParamGroupSpinel::GetParamMax(): Warning: Returning 0. paramID: 423"), 1u);
    EXPECT_EQ(group.GetParamMin(&device, BASE_2 + 37), 0);
    EXPECT_EQ(log.CountExact("OspreyParamGroupSpinel::GetParamMin(): Warning: Returning 0. paramID: 424"), 1u);
    // An id outside the block is treated like a gap within it: 0 and a warning.
    EXPECT_EQ(group.GetParamMin(&device, 100), 0);
    EXPECT_EQ(log.CountExact("OspreyParamGroupSpinel::GetParamMin(): Warning: Returning 0. paramID: 100"), 1u);
    // Clearing first lets the last check cover just the two calls between. Bypass has a minimum of
    // 0, the same value a missing row returns, so only the empty log proves the row was found.
    log.Clear();
    EXPECT_EQ(group.GetParamMin(&device, BASE_2 + 34), 0);
    EXPECT_EQ(group.GetParamMax(&device, BASE_2 + 34), 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

}  // namespace OspreyParamGroupSpinelTestLocal
