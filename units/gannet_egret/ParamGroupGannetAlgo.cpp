/*
 * Joins the Gannet's row table at build time, checks it there, and passes it with two version
 * limits to the shared base constructor.
 */
#include "units/gannet_egret/ParamGroupGannetAlgo.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr SysExTwinAlgoGroup::Rules kRules{ParamGroupGannetAlgo::NEW_MEASURE_ABOVE,
                                           ParamGroupGannetAlgo::FULL_FREEZE_HOLD_FROM};

constexpr auto kRows = ParamGroupGannetAlgo::CoreRows();
static_assert(CheckParamTable(std::span<const ParamRow>(kRows)));

}  // namespace

ParamGroupGannetAlgo::ParamGroupGannetAlgo(uint8_t type, uint8_t group) : ParamGroupGannetAlgo(type, group, kRows) {}

ParamGroupGannetAlgo::ParamGroupGannetAlgo(uint8_t type, uint8_t group, std::span<const ParamRow> rows)
    : SysExTwinAlgoGroup(type, group, rows, Block::BLOCK, Block::LAYOUT, kRules)
{
}

std::span<const ParamRow> ParamGroupGannetAlgo::Rows()
{
    // The span outlives its callers because kRows has static storage.
    return kRows;
}
