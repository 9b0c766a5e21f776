/*
 * Turns the numeric unit, descriptor and time values of the loudness meters into the selections
 * and texts that the read-outs show.
 */
#include "device/loudness/GaugeUnits.h"

#include <cstdio>

namespace GaugeBase {

namespace {
constexpr const char* UNIT_NAMES[UNIT_COUNT] = {"LUFS", "LU", "LKFS"};
constexpr uint32_t DAY = 86400;
}  // namespace

std::string UnitName(int32_t unit)
{
    if (unit < 0 || unit >= UNIT_COUNT)
        return std::to_string(unit);
    return UNIT_NAMES[unit];
}

int32_t SelectionOfValue(int32_t value, bool offFirst)
{
    if (value < 0 || value >= SELECT_COUNT)
        return SELECT_OFF;
    if (!offFirst)
        return value;
    // With Off first the table is shifted by one: 0 is Off, 1 becomes 0 (Range) and 4 becomes 3
    // (max).
    return value == 0 ? SELECT_OFF : value - 1;
}

std::string ReadoutUnit(int32_t row, int32_t unit)
{
    switch (row) {
    case SELECT_RANGE:
        return "LU";
    case SELECT_PROGRAM:
    case SELECT_SLIDING:
    case SELECT_MAX:
        return UnitName(unit);
    case SELECT_OFF:
        return "";
    default:
        return "?";
    }
}

std::string FormatElapsedTime(bool valid, uint32_t seconds)
{
    if (!valid)
        return "--:--:--";
    char text[48];
    const uint32_t days = seconds / DAY;
    // Hours wrap at 24 because whole days are counted apart: 93784 seconds are 1 day, 2 hours, 3
    // minutes and 4 seconds, shown as "1 - 02:03:04".
    const uint32_t h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
    if (days == 0)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", h, m, s);
    else
        std::snprintf(text, sizeof text, "%u - %02u:%02u:%02u", days, h, m, s);
    return text;
}

}  // namespace GaugeBase
