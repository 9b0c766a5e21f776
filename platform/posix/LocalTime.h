#pragma once
#include <cstdint>

// Calendar time in the process's time zone (TZ). Any thread.
struct LocalTime {
    int year = 1970;
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;   // 0 Sunday .. 6 Saturday

    // Seconds since 1970 now.
    static int64_t Now();
    // Breaks `time` down; false when it cannot be represented.
    static bool FromTime(int64_t time, LocalTime& local);
    // The time of the fields (year, month, day, hour, minute, second), which may run out of their
    // ranges and are carried as on a calendar; a time that a daylight-saving change skips or
    // repeats is resolved by the C library. -1 when it cannot be represented.
    static int64_t ToTime(const LocalTime& local);
};
