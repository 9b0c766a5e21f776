#pragma once
#include "platform/posix/TickClock.h"

#include <atomic>
#include <chrono>
#include <thread>

// A manual clock that a thread of its own moves `step` ms per real millisecond, so that an
// operation blocking on the program's tick meets its time-out quickly. The step may change while
// it runs; 0 holds the clock.
class ClockPump {
public:
    explicit ClockPump(uint32_t step) : m_step(step)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                m_clock.Advance(m_step.load());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));   // the pump is the passing of time
            }
        });
    }
    ~ClockPump()
    {
        m_stop.store(true);
        m_thread.join();
    }
    ClockPump(const ClockPump&) = delete;
    ClockPump& operator=(const ClockPump&) = delete;

    void SetStep(uint32_t step) { m_step.store(step); }
    uint32_t GetStep() const { return m_step.load(); }
    void Advance(uint32_t ms) { m_clock.Advance(ms); }
    uint32_t Now() { return m_clock.Milliseconds(); }

private:
    ScopedManualClock m_clock;
    std::atomic<uint32_t> m_step;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
