// The log-retrieval settings texts (start and interval): the schedule and the steps must stay in
// range whatever the settings file holds.
#include "shell/HelmAutoLogTask.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int hour = -1;
    int minute = -1;
    HelmAutoLogTask::StartHourMinute(text, hour, minute);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        __builtin_trap();
    // A text taken as a start must read as its own day, hour and minute.
    if (HelmAutoLogTask::IsStartText(text) &&
        (HelmAutoLogTask::DayIndex(text) > 6 || hour != (text[4] - '0') * 10 + (text[5] - '0') ||
         minute != (text[7] - '0') * 10 + (text[8] - '0')))
        __builtin_trap();
    const int day = HelmAutoLogTask::DayIndex(text);
    const int row = HelmAutoLogTask::IntervalIndex(text);
    if (day < 0 || day > 7 || row < 0 || row >= HelmAutoLogTask::INTERVAL_COUNT)
        __builtin_trap();
    for (int direction : { -1, 1 }) {
        HelmAutoLogTask::StepStartDay(text, direction);
        HelmAutoLogTask::StepStartHour(text, direction);
        HelmAutoLogTask::StepStartMinute(text, direction);
    }
    HelmAutoLogTask::Schedule schedule;
    schedule.now = 1773630000;   // a Monday in 2026
    schedule.start = schedule.now + 120;
    schedule.startPassed = size % 2 == 0;
    schedule.interval = text;
    schedule.startText = text;
    bool due = false;
    const int64_t next = HelmAutoLogTask::NextTime(schedule, due);
    if (next < schedule.now - 3600 || next > schedule.now + 8 * 86400)
        __builtin_trap();
    return 0;
}
