#pragma once
#include <cstdint>

class Event;
class ITask;

// Waits that end at a moment of the system's monotonic clock (never the tests' replaceable one),
// to the nanosecond. Periodic passes of many tasks that wait for the next whole multiple of one
// beat wake the system once for all of them at each beat, instead of once each at moments of
// their own; every task still passes once a beat, only in step with the others.
class BeatWait {
public:
    static constexpr uint64_t NO_DEADLINE = UINT64_MAX;

    static uint64_t NowNs();
    // `ms` from now; NO_DEADLINE for Event::INFINITE_WAIT.
    static uint64_t DeadlineAfterMs(uint32_t ms);
    // The next whole multiple of `beatMs` (0 counts as 1) after now.
    static uint64_t NextBeatNs(uint32_t beatMs);

    // As Event::WaitAny, up to the deadline.
    static int WaitAnyUntil(Event* const* events, int count, uint64_t deadlineNs);
    // As ITask::WaitEvents on the task's thread, up to the deadline.
    static Event* TaskWaitUntil(ITask& task, Event* extra1, Event* extra2, uint64_t deadlineNs);
    static Event* TaskWaitOnBeat(ITask& task, Event* extra1, Event* extra2, uint32_t beatMs)
    {
        return TaskWaitUntil(task, extra1, extra2, NextBeatNs(beatMs));
    }
};
