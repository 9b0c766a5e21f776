#pragma once
#include <cstdint>

namespace kestrel {

// The cell (column, row) of a channel of a speaker-set format in the three-by-three speaker
// picture; Mono's one channel stands in the middle of the top row. False for a channel past the
// format's.
inline bool CalGridCell(int32_t format, int32_t channel, int32_t& column, int32_t& row)
{
    struct Cell {
        int8_t column, row;
    };
    static constexpr Cell kCells[7][8] = {
        {{1, 0}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {1, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 1}, {2, 1}},
    };
    static constexpr int32_t kCounts[7] = {1, 2, 3, 4, 6, 7, 8};
    if (format < 0 || format > 6 || channel < 0 || channel >= kCounts[format])
        return false;
    column = kCells[format][channel].column;
    row = kCells[format][channel].row;
    return true;
}

}  // namespace kestrel
