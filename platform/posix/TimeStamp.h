#pragma once
#include <cstdint>

// A reading of the 32-bit millisecond tick. Comparisons survive the wrap every 49.7 days:
// a lies after b when (a - b) mod 2^32 is 1..0x7FFFFFFF; a difference of exactly 0x80000000
// counts as after only when a is the smaller number.
class TimeStamp {
public:
    TimeStamp() = default;
    explicit TimeStamp(uint32_t ms) : m_ms(ms) {}

    uint32_t Now();                  // reads the tick, stores and answers it
    uint32_t Value() const { return m_ms; }
    void Set(uint32_t ms) { m_ms = ms; }

    bool IsAfter(TimeStamp other) const;
    bool IsLaterOrEqual(TimeStamp other) const;
    bool IsBefore(TimeStamp other) const;

    // Milliseconds from this stamp to the current tick (wrap-safe).
    uint32_t Elapsed() const;

private:
    uint32_t m_ms = 0;
};

// Blocks the calling thread for real time.
void SleepMs(uint32_t ms);
