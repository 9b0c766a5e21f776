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

    // Inline: the meters' ballistics compare a time per word at every pass.
    bool IsAfter(TimeStamp other) const
    {
        const uint32_t a = m_ms, b = other.m_ms;
        if (a == b)
            return false;
        if (a < b)
            return static_cast<int32_t>(b - a) < 0;
        return !(static_cast<int32_t>(a - b) < 0);
    }
    bool IsLaterOrEqual(TimeStamp other) const { return m_ms == other.m_ms || IsAfter(other); }
    bool IsBefore(TimeStamp other) const { return other.IsAfter(*this); }

    // Milliseconds from this stamp to the current tick (wrap-safe).
    uint32_t Elapsed() const;

private:
    uint32_t m_ms = 0;
};

// Blocks the calling thread for real time.
void SleepMs(uint32_t ms);
