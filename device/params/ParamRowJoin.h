#pragma once
#include "device/pages/TableJoin.h"
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>

// One table made of row blocks in order, so that groups which share a block of rows write it once:
//     constexpr auto kRows = JoinRows(kSharedRows, kOwnRows);
//     static_assert(CheckParamTable(kRows));
template <size_t... N>
constexpr std::array<ParamRow, (N + ...)> JoinRows(const ParamRow (&... blocks)[N])
{
    return JoinTables(blocks...);
}

namespace paramrowjoin {
template <class T>
struct RowCount;
template <size_t N>
struct RowCount<ParamRow[N]> {
    static constexpr size_t value = N;
};
template <size_t N>
struct RowCount<std::array<ParamRow, N>> {
    static constexpr size_t value = N;
};
template <class T>
constexpr size_t ROW_COUNT = RowCount<std::remove_cv_t<T>>::value;
}  // namespace paramrowjoin

// The same for blocks that are std::arrays (blocks a constexpr function makes), or a mix of both.
template <class... Blocks>
constexpr std::array<ParamRow, (paramrowjoin::ROW_COUNT<Blocks> + ...)> JoinRowArrays(const Blocks&... blocks)
{
    std::array<ParamRow, (paramrowjoin::ROW_COUNT<Blocks> + ...)> out{};
    size_t next = 0;
    ((std::copy(std::begin(blocks), std::end(blocks), out.begin() + static_cast<std::ptrdiff_t>(next)),
      next += paramrowjoin::ROW_COUNT<Blocks>),
     ...);
    return out;
}
