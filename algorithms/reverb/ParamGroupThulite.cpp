/*
 * Appends four rows to the table shared with another room reverb and hands the result to the base
 * group, with ranges for ids that have no row.
 */
#include "algorithms/reverb/ParamGroupThulite.h"

#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

using T = ParamGroupThulite;

constexpr ParamRow kOwnRows[] = {
    Row(T::REVERB_DIFFUSE, "Diffuse", -50, 50).Short("Reverb Diffuse"),
    Row(T::XFEED, "Xfeed", 0, 1).Names(kOffOnNames),
    Row(T::REV_HI_CUT_FREQ, "Hi Cut Freq", 14, 30).Short("Rev Hi Cut Freq").Names(kThirdOctaveNames).Continuous(),
    Row(T::REV_HI_CUT_ATT, "Hi Cut Att", 20, 100, FORMAT_GAIN_DB_MINUS_100).Short("Rev Hi Cut Att"),
};
// Putting the shared rows first keeps the ids rising: 1 to 17 without 5, then 18 and 20 to 22.
constexpr auto kRows = JoinRows(kRoomReverbRows, kOwnRows);
static_assert(CheckParamTable(kRows));

// The device's range words of the ids without a parameter.
constexpr ParamIdRange kUnlisted[] = {{0, 0, 0, 100}, {5, 5, 0, 0}, {19, 19, 0, 100}};

}  // namespace

ParamGroupThulite::ParamGroupThulite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupThulite::Rows()
{
    return kRows;
}
