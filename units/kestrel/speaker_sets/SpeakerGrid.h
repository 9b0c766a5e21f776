#pragma once
#include <cstdint>

// Where each channel of a speaker-set format stands in a three-column, three-row speaker picture
// (front row 0, the row behind 1, the back row 2). The calibration page's channel displays and the
// wizard's displays, size fields and result displays all stand on it, each user with its own origin
// and pitch. Mono's one channel stands in the middle of the front row.
class SpeakerGrid {
public:
    static constexpr int32_t COLUMNS = 3;
    static constexpr int32_t ROWS = 3;

    struct Cell {
        int32_t column = 0;
        int32_t row = 0;
        bool operator==(const Cell&) const = default;
    };
    // A user's grid: the top-left cell's corner and the distance from one cell to the next.
    struct Pitch {
        int32_t x = 0;
        int32_t y = 0;
        int32_t dx = 0;
        int32_t dy = 0;
    };
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Point&) const = default;
    };

    // The cell of `channel` of `format` (0 Mono .. 6 7.1); false for a channel the format does not
    // have or a format outside 0..6, and `cell` is left as it was.
    static bool CellOf(int32_t format, int32_t channel, Cell& cell);
    // Where that channel's widget goes on a grid of `pitch`; false (and `at` unchanged) as CellOf.
    static bool PlaceOf(const Pitch& pitch, int32_t format, int32_t channel, Point& at);
};
