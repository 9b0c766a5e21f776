#pragma once
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// How many rows of `rows` have ids first..last.
constexpr size_t CountRowsBetween(std::span<const ParamRow> rows, int32_t first, int32_t last)
{
    size_t n = 0;
    for (const ParamRow& row : rows)
        n += row.def.id >= first && row.def.id <= last ? 1 : 0;
    return n;
}

// The rows of `Rows` with ids First..Last, in order, their ids moved by `Shift`; a row of `changes`
// takes the place of the moved row of its id. A family that numbers its words elsewhere builds its
// table from a block several families share:
//     constexpr auto kSdiRows = RenumberedRows<kSharedSdiRows, 59, 77, -20>(kOwnSdiRows);
// Dependants and range conditions are copied as they are: a row whose conditions name ids of the
// block is one of the changes.
template <const auto& Rows, int32_t First, int32_t Last, int32_t Shift = 0>
constexpr std::array<ParamRow, CountRowsBetween(Rows, First, Last)> RenumberedRows(
    std::span<const ParamRow> changes = {})
{
    std::array<ParamRow, CountRowsBetween(Rows, First, Last)> out{};
    size_t n = 0;
    for (const ParamRow& row : Rows) {
        if (row.def.id < First || row.def.id > Last)
            continue;
        out[n] = row;
        out[n].def.id += Shift;
        for (const ParamRow& change : changes)
            if (change.def.id == out[n].def.id)
                out[n] = change;
        ++n;
    }
    return out;
}
