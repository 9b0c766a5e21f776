/*
 * Supplies the routing grid's table, one nameless row with range 0..255 for each cell.
 */
#include "mainframe/ParamGroupRoutingGrid.h"

#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

// Being constexpr, this builds the table at compile time, which lets the static_assert below check
// it; each row's index equals its id.
constexpr std::array<ParamRow, ParamGroupRoutingGrid::CELLS> MakeRows()
{
    std::array<ParamRow, ParamGroupRoutingGrid::CELLS> rows{};
    for (int32_t id = 0; id < ParamGroupRoutingGrid::CELLS; ++id)
        rows[static_cast<size_t>(id)] = Row(id, nullptr, 0, 255);
    return rows;
}

constexpr std::array<ParamRow, ParamGroupRoutingGrid::CELLS> kRows = MakeRows();
static_assert(CheckParamTable(kRows, ParamGroupRoutingGrid::GROUP));

}  // namespace

ParamGroupRoutingGrid::ParamGroupRoutingGrid() : ParamTableGroup(TYPE, GROUP, kRows) {}

std::span<const ParamRow> ParamGroupRoutingGrid::Rows()
{
    return kRows;
}
