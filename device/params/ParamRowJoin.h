#pragma once
#include "device/pages/TableJoin.h"
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>

// One table made of row blocks in order, so that groups which share a block of rows write it once:
//     constexpr auto kRows = JoinRows(kSharedRows, kOwnRows);
//     static_assert(CheckParamTable(kRows));
template <size_t... N>
constexpr std::array<ParamRow, (N + ...)> JoinRows(const ParamRow (&... blocks)[N])
{
    return JoinTables(blocks...);
}

// The same for blocks that are std::arrays (blocks a constexpr function makes).
template <size_t... N>
constexpr std::array<ParamRow, (N + ...)> JoinRowArrays(const std::array<ParamRow, N>&... blocks)
{
    std::array<ParamRow, (N + ...)> out{};
    size_t next = 0;
    ((std::copy(blocks.begin(), blocks.end(), out.begin() + static_cast<std::ptrdiff_t>(next)), next += N), ...);
    return out;
}
