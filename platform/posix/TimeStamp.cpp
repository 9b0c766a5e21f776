/*
 * Takes stamps from TickClock, while SleepMs waits in real time.
 */
#include "platform/posix/TimeStamp.h"

#include "platform/posix/TickClock.h"

#include <time.h>

uint32_t TimeStamp::Now()
{
    m_ms = TickClock::NowMs();
    return m_ms;
}

uint32_t TimeStamp::Elapsed() const
{
    // Unsigned subtraction carries across the wrap: 5 - 0xFFFFFFFB is 10.
    return TickClock::NowMs() - m_ms;
}

void SleepMs(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the remaining time back into ts, so the loop sleeps only the
    // rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}
