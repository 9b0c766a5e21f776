#pragma once
#include <algorithm>
#include <array>
#include <cstddef>

// One constant table made of blocks in order, so that tables which share a block write it once:
//     constexpr auto kPages = JoinTables(kOwnPages, kSharedPages);
template <typename T, size_t... N>
constexpr std::array<T, (N + ...)> JoinTables(const T (&... blocks)[N])
{
    std::array<T, (N + ...)> out{};
    size_t next = 0;
    ((std::copy(blocks, blocks + N, out.begin() + static_cast<std::ptrdiff_t>(next)), next += N), ...);
    return out;
}
