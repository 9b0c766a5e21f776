/*
 * Joins the shared room reverb rows with three rows of Amber's own at compile time, where a table
 * that fails its check stops the build; the constructor then adds ranges for ids without a row.
 */
#include "algorithms/reverb/ParamGroupAmber.h"

#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

using A = ParamGroupAmber;

// Both diffusion rows are called "Diffuse", so the short names tell them apart.
constexpr ParamRow kOwnRows[] = {
    Row(A::REVERB_DIFFUSE, "Diffuse", 1, 25).Short("Reverb Diffuse"),
    Row(A::EARLY_DIFFUSE, "Diffuse", 0, 100).Short("Early Diffuse").Unit("%"),
    Row(A::XFEED, "Xfeed", 0, 1).Names(kOffOnNames),
};
constexpr auto kRows = JoinRows(kRoomReverbRows, kOwnRows);
static_assert(CheckParamTable(kRows));

// The device's range words of the ids without a parameter.
constexpr ParamIdRange kUnlisted[] = {{0, 0, 0, 100}, {5, 5, 0, 0}, {19, 21, 0, 100}};

}  // namespace

ParamGroupAmber::ParamGroupAmber(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupAmber::Rows()
{
    return kRows;
}
