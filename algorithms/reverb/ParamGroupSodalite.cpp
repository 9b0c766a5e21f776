#include "algorithms/reverb/ParamGroupSodalite.h"

#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using S = ParamGroupSodalite;

constexpr const char* const kFormatNames[] = {"C Mono", "LR Mono", "LR Stereo", "LCR"};
constexpr int32_t kPositions[] = {S::POSITION};

constexpr auto kRows = [] {
    std::array<ParamRow, S::PARAM_COUNT> rows{};
    size_t n = 0;
    for (const ParamRow& row : kEarlyLevelRows)
        rows[n++] = row;
    rows[n++] = Row(EarlyReflection::OUTPUT_FORMAT, "Output Format", 0, 3).Names(kFormatNames);
    rows[n++] = kEarlyDiffusionRow;
    rows[n++] = Row(S::POSITION, "Position", -63, 63);
    for (const ParamRow& row : EarlyShadeEqRows(S::SHADE_EQ))
        rows[n++] = row;
    for (const ParamRow& row : EarlyTapRows(S::FIRST_TAP, S::PAN_MAX))
        rows[n++] = row;
    return rows;
}();
static_assert(CheckParamTable(kRows));
static_assert(kRows.back().def.id == S::PARAM_COUNT - 1);

}  // namespace

const EarlyReflectionGroup::Layout ParamGroupSodalite::LAYOUT{S::FIRST_TAP, S::SHADE_EQ, kPositions};

ParamGroupSodalite::ParamGroupSodalite(uint8_t type, uint8_t group) : EarlyReflectionGroup(type, group, kRows, LAYOUT) {}

std::span<const ParamRow> ParamGroupSodalite::Rows()
{
    return kRows;
}
