#pragma once
#include "platform/posix/TimeStamp.h"

#include <atomic>
#include <cstdint>

// The meters of a System-Exclusive unit with their ballistics: kind 1 four levels and their holds,
// kind 2 forty values, kind 3 two overload indicators, kinds 4..7 one indicator each
// (0 dark .. 2000 lit). Fixed size, no allocation.
//
// Threads: every write and every value read happens under the owning task's mutex; the change
// counters and the overload times are atomic and may be read without it.
class SysExMeterStore {
public:
    static constexpr int LEVELS = 4;
    static constexpr int VALUES = 40;
    static constexpr int16_t LEVEL_FLOOR = -2000;
    static constexpr int16_t LIT = 2000;
    static constexpr uint32_t READING_HOLD_MS = 200;   // one reading holds a level this long
    static constexpr uint32_t PEAK_HOLD_MS = 3000;
    static constexpr uint32_t STEP_MS = 40;
    static constexpr int16_t STICKY_LEVEL = 1000;
    // A 0x2A message: F0 00 3C 21 unit model 2A type, then triples (item, high, low), F7; the
    // shortest carries one triple.
    static constexpr int FIRST_TRIPLE = 8;
    static constexpr int MIN_METER_MESSAGE = FIRST_TRIPLE + 3 + 1;

    struct Rules {
        int32_t levelClamp = 0;           // 0: levels are not clamped
        int32_t lastType0ValueItem = 20;  // meter type 0 items 4..this are kind-2 values
    };

    explicit SysExMeterStore(const Rules& rules);

    // Stores one reading with the time it holds until (kinds 1..7).
    void SetMeterValue(int kind, int index, int32_t value, uint32_t time);
    // A whole 0x2A message (F0 .. F7); `now` is the time of arrival.
    void ParseMeterMessage(const uint8_t* message, int length, uint32_t now);
    // One 20 ms step of the ballistics at `now`.
    void RunBallistics(uint32_t now, bool stickyClip);
    // Every lit indicator of kinds 3..7 goes dark.
    void ResetHolds();

    // The clock-status indicators that unit value 66 drives.
    int32_t GetStateZeroCount() const { return m_stateZeroCount; }
    void SetStateZeroCount(int32_t count) { m_stateZeroCount = count; }
    bool IsStateFour() const { return m_stateFour; }
    void SetStateFour(bool on) { m_stateFour = on; }

    int32_t GetValue(int kind, int index) const;
    uint32_t GetChangeCount(int kind, int index) const;
    // When overload indicator 0 or 1 last took a reading (its decay time).
    uint32_t GetOverloadTime(int index) const
    {
        return (index == 0 || index == 1) ? m_overloadTime[index].load(std::memory_order_relaxed) : 0;
    }
    // True once after any entry changed.
    bool TakeChanged() { return m_changed.exchange(false); }

    // The 13-bit two's-complement value of a meter triple's two data bytes, and its overload flag.
    static int32_t TripleValue(uint8_t high, uint8_t low);
    static bool TripleOverload(uint8_t high) { return (high & 0x40) != 0; }

private:
    static constexpr int INDICATORS = 6;   // kind 3 (two), kinds 4..7

    struct Entry {
        int16_t value = 0;
        TimeStamp time;
    };

    static int IndicatorSlot(int kind, int index);
    void RaiseIndicator(int slot, int32_t value, uint32_t time);
    void Count(std::atomic<uint32_t>& counter);
    static bool Due(uint32_t now, const Entry& entry) { return TimeStamp(now).IsAfter(entry.time); }

    Rules m_rules;
    Entry m_level[LEVELS];
    Entry m_hold[LEVELS];
    int16_t m_values[VALUES] = {};
    Entry m_indicator[INDICATORS];
    int32_t m_stateZeroCount = 0;
    bool m_stateFour = false;

    std::atomic<uint32_t> m_levelCount[LEVELS] = {};
    std::atomic<uint32_t> m_valueCount[VALUES] = {};
    std::atomic<uint32_t> m_indicatorCount[INDICATORS] = {};
    std::atomic<uint32_t> m_overloadTime[2] = {};
    std::atomic<bool> m_changed{false};
};
