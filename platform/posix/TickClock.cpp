/*
 * Holds the process-wide clock in an atomic pointer that starts at the system clock and is never
 * set to null.
 */
#include "platform/posix/TickClock.h"

#include <time.h>

namespace {

class MonotonicClock : public TickClock {
public:
    uint32_t Milliseconds() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // The sum is made in 64 bits and then truncated, so the tick wraps modulo 2^32.
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    }
};

MonotonicClock g_systemClock;
std::atomic<TickClock*> g_clock{&g_systemClock};

}  // namespace

uint32_t TickClock::NowMs()
{
    return g_clock.load(std::memory_order_acquire)->Milliseconds();
}

void TickClock::Install(TickClock* clock)
{
    g_clock.store(clock ? clock : &g_systemClock, std::memory_order_release);
}

TickClock& TickClock::System()
{
    return g_systemClock;
}
