/*
 * Checks the texts shown beside the loudness values: the elapsed time, and the unit that goes with
 * a read-out row. The tables pin down the fallback texts for input out of range as well as the
 * normal ones.
 */
#include "device/loudness/GaugeUnits.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace GaugeUnitsTestLocal {

namespace {

using namespace GaugeBase;

TEST(GaugeUnits, FormatElapsedTime)
{
    // Days appear only from 86400 seconds on. 0xFFFFFF is 16777215: 194 days take 16761600, and
    // the remaining 15615 seconds are 04:20:15. When the time is not valid the seconds are
    // ignored.
    const struct { const char* name; bool valid; uint32_t seconds; const char* text; } cases[] = {
        {"not valid", false, 100, "--:--:--"},
        {"zero", true, 0, "00:00:00"},
        {"one of each", true, 3661, "01:01:01"},
        {"last second of a day", true, 86399, "23:59:59"},
        {"one day", true, 86400, "1 - 00:00:00"},
        {"a day and one of each", true, 90061, "1 - 01:01:01"},
        {"the largest time the words carry", true, 0xFFFFFF, "194 - 04:20:15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatElapsedTime(c.valid, c.seconds), c.text);
    }
}

TEST(GaugeUnits, UnitTextsAndOutOfRangeValues)
{
    // The row decides first: range is LU even with LKFS set, and off has no unit. An unknown unit
    // shows its number, but an unknown row shows "?" even when the unit is a good one.
    const struct { const char* name; int32_t row, unit; const char* readout; } cases[] = {
        {"range is LU whatever the unit", SELECT_RANGE, UNIT_LKFS, "LU"},
        {"program in LUFS", SELECT_PROGRAM, UNIT_LUFS, "LUFS"},
        {"sliding in LU", SELECT_SLIDING, UNIT_LU, "LU"},
        {"max in LKFS", SELECT_MAX, UNIT_LKFS, "LKFS"},
        {"off is empty", SELECT_OFF, UNIT_LU, ""},
        {"a unit past the table shows its number", SELECT_PROGRAM, 7, "7"},
        {"a negative unit", SELECT_MAX, -1, "-1"},
        {"a row past the table", 5, UNIT_LU, "?"},
        {"a negative row", -1, UNIT_LU, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadoutUnit(c.row, c.unit), c.readout);
    }
    EXPECT_EQ(UnitName(UNIT_LU), "LU");
    EXPECT_EQ(UnitName(3), "3");
}

}  // namespace

}  // namespace GaugeUnitsTestLocal
