/*
 * Joins the Iolite block's rows with the unit's I/O rows at compile time and hands the table to
 * the shared engine group. Rows() returns a view of that same static table, valid for the whole
 * run.
 */
#include "units/wren_finch/WrenParamGroupAlgo.h"

#include "device/multiband/IoliteRowBlock.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

using Block = IoliteRowBlock<124>;

constexpr const char* const kDigitalInputs[] = {"AES/EBU", "S/PDIF"};
constexpr SysExTwinAlgoGroup::Rules kRules{WrenParamGroupAlgo::NEW_MEASURE_ABOVE, 0};

constexpr auto kRows = JoinRowArrays(Block::Rows(100, 50), SysExTwinAlgoGroup::IoRows(kDigitalInputs));
static_assert(kRows.size() == 133);
static_assert(CheckParamTable(std::span<const ParamRow>(kRows)));

}  // namespace

WrenParamGroupAlgo::WrenParamGroupAlgo() : SysExTwinAlgoGroup(TYPE, GROUP, kRows, Block::BLOCK, Block::LAYOUT, kRules) {}

std::span<const ParamRow> WrenParamGroupAlgo::Rows()
{
    return kRows;
}
