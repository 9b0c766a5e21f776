/*
 * Converts between seconds since 1970 and local calendar fields through the C library.
 */
#include "platform/posix/LocalTime.h"

#include <ctime>

int64_t LocalTime::Now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool LocalTime::FromTime(int64_t time, LocalTime& local)
{
    const time_t t = static_cast<time_t>(time);
    std::tm parts{};
    if (!localtime_r(&t, &parts))
        return false;
    // The library counts years from 1900 and months from 0; ToTime undoes both shifts.
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    local.weekday = parts.tm_wday;
    return true;
}

int64_t LocalTime::ToTime(const LocalTime& local)
{
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // A negative value lets mktime decide on daylight saving; it also carries fields, so month 13
    // of 2023 becomes January 2024.
    parts.tm_isdst = -1;
    const time_t t = std::mktime(&parts);
    return static_cast<int64_t>(t);
}
