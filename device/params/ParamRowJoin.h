#pragma once
#include "device/params/ParamRow.h"

#include <algorithm>
#include <array>
#include <cstddef>

// One table made of row blocks in order, so that groups which share a block of rows write it once:
//     constexpr auto kRows = JoinRows(kSharedRows, kOwnRows);
//     static_assert(CheckParamTable(kRows));
template <size_t... N>
constexpr std::array<ParamRow, (N + ...)> JoinRows(const ParamRow (&... blocks)[N])
{
    std::array<ParamRow, (N + ...)> rows{};
    size_t next = 0;
    ((std::copy(blocks, blocks + N, rows.begin() + static_cast<std::ptrdiff_t>(next)), next += N), ...);
    return rows;
}
