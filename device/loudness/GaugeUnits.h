#pragma once
#include <cstdint>
#include <string>

namespace GaugeBase {

// Loudness units as the unit parameters count them.
enum GaugeUnit : int32_t { UNIT_LUFS = 0, UNIT_LU = 1, UNIT_LKFS = 2, UNIT_COUNT = 3 };

// Descriptor selections ("Descriptor 1", "Descriptor 2"), which are also the rows of the unit table.
enum DescriptorSelection : int32_t {
    SELECT_RANGE = 0, SELECT_PROGRAM = 1, SELECT_SLIDING = 2, SELECT_MAX = 3, SELECT_OFF = 4, SELECT_COUNT = 5,
};

// A descriptor parameter's value as a selection: values count Range, program, sliding, max, Off,
// or with `offFirst` Off, Range, program, sliding, max. A value outside the table is "Off".
int32_t SelectionOfValue(int32_t value, bool offFirst);
// The name of a unit: "LUFS", "LU", "LKFS"; a value outside the table shows as its number.
std::string UnitName(int32_t unit);
// The unit text of a read-out: "LU" for the range, the unit's name for the loudness rows, empty
// for "Off"; a row outside the table gives "?", a unit outside it its number.
std::string ReadoutUnit(int32_t row, int32_t unit);
// "--:--:--" when not valid; "HH:MM:SS" under a day; "D - HH:MM:SS" from a day on.
std::string FormatElapsedTime(bool valid, uint32_t seconds);

}  // namespace GaugeBase
