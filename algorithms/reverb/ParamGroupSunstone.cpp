/*
 * Supplies the table and layout for an early-reflection generator whose taps pan around the full
 * circle. Compile-time code joins its own rows with those of EarlyRows and works out the degrees
 * for each pan step. The constructor passes the rows to the base class with LAYOUT, which refers
 * to the degrees and the format names.
 */
#include "algorithms/reverb/ParamGroupSunstone.h"

#include "device/params/ParamTableCheck.h"

namespace {

using S = ParamGroupSunstone;

constexpr const char* const kFormatNames[] = {"5.0", "5.0 -center", "6.0", "6.0 -center"};
constexpr int32_t kPositions[] = {S::X_POS, S::Y_POS};

// 1 degree a step to 30, then 2 to 60, 5 to 120 and 10 to 180.
constexpr std::array<int16_t, S::PAN_MAX + 1> MakePanDegrees()
{
    std::array<int16_t, S::PAN_MAX + 1> degrees{};
    for (int v = 0; v <= S::PAN_MAX; ++v) {
        // Each segment starts from the degrees where the one before ended, so there is no jump: 45
        // gives 30 + 2 * 15 = 60 and 46 gives 60 + 5 = 65.
        const int d = v <= 30 ? v : v <= 45 ? 30 + 2 * (v - 30) : v <= 57 ? 60 + 5 * (v - 45) : 120 + 10 * (v - 57);
        degrees[static_cast<size_t>(v)] = static_cast<int16_t>(d);
    }
    return degrees;
}

// Output Format runs from 4 to 7 and has no names in its row; LAYOUT carries them together with
// the first value.
constexpr ParamRow kOwnRows[] = {
    Row(EarlyReflection::OUTPUT_FORMAT, "Output Format", S::FIRST_FORMAT, S::FIRST_FORMAT + 3).Discrete(),
    kEarlyDiffusionRow,
    Row(S::X_POS, "X Pos", -63, 63),
    Row(S::Y_POS, "Y Pos", -63, 63),
    Row(S::BLEED, "Bleed", -100, 0, FORMAT_GAIN_DB),
    Row(S::FOCUS, "Focus", 0, 100),
};
constexpr auto kRows = EarlyRows<S::PARAM_COUNT>(kOwnRows, S::SHADE_EQ, S::PAN_MAX);
static_assert(CheckParamTable(kRows));
static_assert(kRows.back().def.id == S::PARAM_COUNT - 1 && S::FIRST_TAP - S::SHADE_EQ == EarlyReflection::SHADE_EQ_IDS);

}  // namespace

const std::array<int16_t, S::PAN_MAX + 1> ParamGroupSunstone::PAN_DEGREES = MakePanDegrees();
// Checks both sides of the bend at 45, the first step past 57 and the end.
static_assert(MakePanDegrees()[45] == 60 && MakePanDegrees()[46] == 65 && MakePanDegrees()[58] == 130 &&
              MakePanDegrees()[63] == 180);

const EarlyReflectionGroup::Layout ParamGroupSunstone::LAYOUT{
    S::FIRST_TAP, S::SHADE_EQ, kPositions, S::FOCUS, ParamGroupSunstone::PAN_DEGREES, kFormatNames, S::FIRST_FORMAT};

ParamGroupSunstone::ParamGroupSunstone(uint8_t type, uint8_t group) : EarlyReflectionGroup(type, group, kRows, LAYOUT) {}

std::span<const ParamRow> ParamGroupSunstone::Rows()
{
    return kRows;
}
