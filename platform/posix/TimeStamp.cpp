#include "platform/posix/TimeStamp.h"

#include "platform/posix/TickClock.h"

#include <time.h>

uint32_t TimeStamp::Now()
{
    m_ms = TickClock::NowMs();
    return m_ms;
}

bool TimeStamp::IsAfter(TimeStamp other) const
{
    const uint32_t a = m_ms, b = other.m_ms;
    if (a == b)
        return false;
    if (a < b)
        return static_cast<int32_t>(b - a) < 0;
    return !(static_cast<int32_t>(a - b) < 0);
}

bool TimeStamp::IsLaterOrEqual(TimeStamp other) const
{
    return m_ms == other.m_ms || IsAfter(other);
}

bool TimeStamp::IsBefore(TimeStamp other) const
{
    const uint32_t a = m_ms, b = other.m_ms;
    if (a == b)
        return false;
    if (a < b)
        return !(static_cast<int32_t>(b - a) < 0);
    return static_cast<int32_t>(a - b) < 0;
}

uint32_t TimeStamp::Elapsed() const
{
    return TickClock::NowMs() - m_ms;
}

void SleepMs(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
