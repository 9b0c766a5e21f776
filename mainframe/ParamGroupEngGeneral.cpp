/*
 * Defines one engine's general group: a table with the name row, plus ranges for the ids that have
 * no row.
 */
#include "mainframe/ParamGroupEngGeneral.h"

#include "device/params/ParamTableCheck.h"

#include <algorithm>

namespace {

constexpr ParamRow kRows[] = {
    Row(0, "Name", 0, 255),
};
static_assert(CheckParamTable(kRows, ParamGroupEngGeneral::GROUP));

// 34..39 carry 14-bit values, -1 for none.
constexpr ParamIdRange kUnlisted[] = {
    { ParamGroupEngGeneral::ALGORITHM_ID, ParamGroupEngGeneral::ALGORITHM_ID, 0, 127 },
    { 34, 39, -1, 16383 },
    { 0, PARAM_ID_LIMIT - 1, 0, 255 },
};

}  // namespace

// The engine is clamped to 0..3 before 1 is added, so 7 gives type 4.
ParamGroupEngGeneral::ParamGroupEngGeneral(int32_t engine)
    : ParamTableGroup(static_cast<uint8_t>(std::clamp<int32_t>(engine, 0, 3) + 1), GROUP, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupEngGeneral::Rows()
{
    return kRows;
}
