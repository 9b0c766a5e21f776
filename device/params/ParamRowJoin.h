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
