#pragma once
#include <atomic>
#include <cstdint>

// The millisecond tick of the whole program. Every time-out reads it through TickClock::NowMs(),
// so tests can install a ManualClock and step time instead of waiting.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual uint32_t Milliseconds() = 0;

    // Reads the installed clock (the monotonic system clock unless a test installed another).
    static uint32_t NowMs();
    // Installs a clock for the whole process; null restores the system clock. The caller keeps ownership.
    static void Install(TickClock* clock);
    static TickClock& System();
};

// A clock that moves only when told to. Thread-safe: tasks read it while the test advances it.
class ManualClock : public TickClock {
public:
    explicit ManualClock(uint32_t start = 1000) : m_now(start) {}
    uint32_t Milliseconds() override { return m_now.load(); }
    void Advance(uint32_t ms) { m_now.fetch_add(ms); }
    void Set(uint32_t ms) { m_now.store(ms); }

private:
    std::atomic<uint32_t> m_now;
};

// Installs a ManualClock for the lifetime of the scope.
class ScopedManualClock : public ManualClock {
public:
    explicit ScopedManualClock(uint32_t start = 1000) : ManualClock(start) { TickClock::Install(this); }
    ~ScopedManualClock() override { TickClock::Install(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};
