#pragma once
#include <cstdint>

// The names of the units' preset types 0 to 6, shared by every Avocet family: fifteen rows of
// seven. Rows 0 to 4 serve Heron, Plover and Osprey, 5 to 9 Kestrel, 10 to 14 Ibis; rows 1, 6 and
// 11 are the lower-case forms for messages.
class AvocetPresetTypeNames {
public:
    static constexpr int ROWS = 15;
    static constexpr int TYPES = 7;
    static constexpr int KESTREL_FIRST_ROW = 5;
    static constexpr int IBIS_FIRST_ROW = 10;

    // "" for a row or type outside the table and for the table's empty cells; never null.
    static const char* Get(int row, int type);
    // The row of `row` (0 to 4) in the device type's block: + 5 on Kestrel, + 10 on Ibis.
    static int RowFor(int32_t deviceType, int row);
};
