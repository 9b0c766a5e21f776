/*
 * Turns periods and time-outs into absolute nanoseconds on the monotonic clock, then sleeps in
 * ppoll until an event's descriptor is readable or that moment passes. The deadline stays
 * absolute, so a wait cut short by a signal goes on with only the time that is left. Waiting for
 * several events resets none of them; the task's wait resets the one it answers, except for a task
 * already stopping.
 */
#include "platform/posix/BeatWait.h"

#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"

#include <cerrno>
#include <poll.h>
#include <time.h>

uint64_t BeatWait::NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t BeatWait::DeadlineAfterMs(uint32_t ms)
{
    return ms == Event::INFINITE_WAIT ? NO_DEADLINE : NowNs() + uint64_t{ms} * 1000000u;
}

uint64_t BeatWait::NextBeatNs(uint32_t beatMs)
{
    const uint64_t beat = uint64_t{beatMs > 0 ? beatMs : 1} * 1000000u;
    // Strictly after now, even when now lies exactly on a beat: with a beat of 10 ms, both 20 ms
    // and 23 ms give 30 ms.
    return (NowNs() / beat + 1) * beat;
}

int BeatWait::WaitAnyUntil(Event* const* events, int count, uint64_t deadlineNs)
{
    constexpr int MAX_EVENTS = 8;
    if (count <= 0 || count > MAX_EVENTS)
        return -1;
    pollfd fds[MAX_EVENTS];
    // Null and closed events get no entry in fds, so this leads back to the caller's position: for
    // {null, A}, fds[0] is A and index[0] is 1.
    int index[MAX_EVENTS];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (events[i] && events[i]->Fd() >= 0) {
            fds[n] = pollfd{events[i]->Fd(), POLLIN, 0};
            index[n] = i;
            ++n;
        }
    }
    if (n == 0)
        return -1;
    for (;;) {
        timespec left{};
        if (deadlineNs != NO_DEADLINE) {
            const uint64_t now = NowNs();
            // A deadline already passed gives a zero time-out, so ppoll still looks once and finds
            // an event that is set.
            const uint64_t rest = deadlineNs > now ? deadlineNs - now : 0;
            left.tv_sec = static_cast<time_t>(rest / 1000000000u);
            left.tv_nsec = static_cast<long>(rest % 1000000000u);
        }
        const int r = ppoll(fds, static_cast<nfds_t>(n), deadlineNs == NO_DEADLINE ? nullptr : &left, nullptr);
        if (r > 0) {
            for (int i = 0; i < n; ++i)
                if (fds[i].revents & POLLIN)
                    return index[i];
            return -1;
        }
        if (r == 0)
            return -1;
        if (errno != EINTR)
            return -1;
    }
}

Event* BeatWait::TaskWaitUntil(ITask& task, Event* extra1, Event* extra2, uint64_t deadlineNs)
{
    if (task.IsStopping())
        return &task.GetEvent();
    // The task's own event comes last, so an extra event set at the same time is answered first.
    Event* events[3] = {extra1, extra2, &task.GetEvent()};
    const int i = WaitAnyUntil(events, 3, deadlineNs);
    if (i < 0)
        return nullptr;
    events[i]->Reset();
    return events[i];
}
