/*
 * Builds the constant row table of an early-reflection generator by merging three rows of its own
 * with the ones EarlyRows supplies, and gives the base class that table plus a layout saying where
 * the blocks start.
 */
#include "algorithms/reverb/ParamGroupSodalite.h"

#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using S = ParamGroupSodalite;

constexpr const char* const kFormatNames[] = {"C Mono", "LR Mono", "LR Stereo", "LCR"};
constexpr int32_t kPositions[] = {S::POSITION};

constexpr ParamRow kOwnRows[] = {
    Row(EarlyReflection::OUTPUT_FORMAT, "Output Format", 0, 3).Names(kFormatNames),
    kEarlyDiffusionRow,
    Row(S::POSITION, "Position", -63, 63),
};
constexpr auto kRows = EarlyRows<S::PARAM_COUNT>(kOwnRows, S::SHADE_EQ, S::PAN_MAX);
static_assert(CheckParamTable(kRows));
// The ten ids 9 to 18 must match the shade EQ's size, and the last row must be id 162.
static_assert(kRows.back().def.id == S::PARAM_COUNT - 1 && S::FIRST_TAP - S::SHADE_EQ == EarlyReflection::SHADE_EQ_IDS);

}  // namespace

const EarlyReflectionGroup::Layout ParamGroupSodalite::LAYOUT{S::FIRST_TAP, S::SHADE_EQ, kPositions};

ParamGroupSodalite::ParamGroupSodalite(uint8_t type, uint8_t group) : EarlyReflectionGroup(type, group, kRows, LAYOUT) {}

std::span<const ParamRow> ParamGroupSodalite::Rows()
{
    return kRows;
}
