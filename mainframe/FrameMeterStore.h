#pragma once
#include "platform/posix/TimeStamp.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The frame's meters and status indicators with their peak, hold and indicator ballistics, the
// decay in time and the meter request state. Owned by the frame's synchronisation task; every
// member runs under the task mutex except GetChangeCount, which reads one counter word without it.
//
// Kinds: 0 inputs, 1 outputs, 2..5 engines 1..4 (entries 0..15 peaks, 16..31 holds); 6..9 the
// algorithm meters of engines 1..4 (128 values, no ballistics); indicators 0..2000: 10 output clip
// (16), 11 engine status (4), 12 warning, 13 error, 14 warning level, 15 error level.
class FrameMeterStore {
public:
    static constexpr int32_t KIND_COUNT = 16;
    static constexpr int32_t LEVEL_KINDS = 6;          // kinds 0..5 carry peaks and holds
    static constexpr int32_t METERS_PER_LEVEL_KIND = 16;
    static constexpr int32_t ALGO_FIRST_KIND = 6;
    static constexpr int32_t ALGO_KINDS = 4;
    static constexpr int32_t ALGO_ENTRIES = 128;
    static constexpr int32_t INDICATOR_FIRST_KIND = 10;
    static constexpr int32_t INDICATOR_COUNT = 24;     // kinds 10..15: 16 + 4 + 1 + 1 + 1 + 1

    static constexpr int32_t KIND_CLIP = 10;
    static constexpr int32_t KIND_ENGINE_STATUS = 11;
    static constexpr int32_t KIND_WARNING = 12;
    static constexpr int32_t KIND_ERROR = 13;
    static constexpr int32_t KIND_WARNING_LEVEL = 14;
    static constexpr int32_t KIND_ERROR_LEVEL = 15;

    static constexpr int32_t LEVEL_OFF = -2000;        // a level meter that never showed a value
    static constexpr int32_t LEVEL_MAX = 2000;
    static constexpr int32_t IO_LEVEL_MAX = 72;        // frame inputs and outputs read no higher
    static constexpr int32_t DECAY_FLOOR = -480;       // levels below it no longer fall
    static constexpr int32_t SIGNAL_LEVEL = -479;      // an input or output at or above it shows signal
    static constexpr int32_t INDICATOR_ON = 2000;
    static constexpr int32_t INDICATOR_STICKY = 1000;  // with sticky clips an indicator stops falling here
    static constexpr int32_t INDICATOR_STEP = 100;

    static constexpr uint32_t STORE_DELAY_MS = 200;    // a stored value starts to fall this much later
    static constexpr uint32_t STEP_MS = 40;            // one decay step per meter per 40 ms
    static constexpr uint32_t HOLD_MS = 3000;
    static constexpr uint32_t REQUEST_REPEAT_MS = 800;
    static constexpr size_t MIN_MESSAGE = 13;

    FrameMeterStore();

    // One whole meter message, F0 .. F7 (byte 7 the kind, then (index, high, low) triples).
    // Task thread, mutex held. Short messages, kinds above 9 and bad indexes are skipped.
    void Store(const uint8_t* message, size_t size, TimeStamp now);

    // Stores one value by the kind's rule; `fallTime` is when it may start to fall.
    void StoreValue(int32_t kind, int32_t index, int32_t value, TimeStamp fallTime);
    // Stores the full value into a status indicator (12..15), as the mirror's status pulses do.
    void Pulse(int32_t kind, TimeStamp now);

    // One decay pass: the requested or still falling level kinds and every indicator.
    void Decay(TimeStamp now);

    // The stored value; indicators 12 and 14 read full while a warning condition holds, 13 and 15
    // while an error condition holds. False (and `value` untouched) for an unknown kind or entry.
    bool PeekValue(int32_t kind, int32_t entry, int32_t& value) const;
    int32_t GetValue(int32_t kind, int32_t entry) const;   // 0 where PeekValue fails
    // Any thread, without the mutex: a stale read only delays a redraw by one tick.
    uint32_t GetChangeCount(int32_t kind, int32_t entry) const;
    // When an input (kind 0) or output (kind 1) meter last showed signal; false for other entries.
    bool GetSignalTime(int32_t kind, int32_t index, TimeStamp& time) const;

    // Every indicator above 0 goes to 0.
    void ResetHolds();

    void SetWarningCondition(bool on) { m_warningCondition = on; }
    void SetErrorCondition(bool on) { m_errorCondition = on; }
    void SetStickyClip(bool on) { m_stickyClip = on; }

    // True once since the last call when a value or a counter changed.
    bool TakeRefresh();

    // The 'J' mask from the task's poll counters (counters past `count` count as 0).
    static uint32_t MakeRequestMask(const int32_t* pollCounters, size_t count);
    // The meter service's selection word for a request mask.
    static uint32_t MakeServiceWord(uint32_t mask);

    // The meter selection of a running pass: true when 'J' with `mask` is due now, and the
    // request state (last mask, send time, accumulated mask, service word) has been updated.
    bool SelectMeters(const int32_t* pollCounters, size_t count, TimeStamp now, uint32_t& mask);
    // A new resync: no mask sent, nothing accumulated.
    void ResetRequest(TimeStamp now);
    uint32_t GetServiceWord() const { return m_serviceWord; }
    uint32_t GetLastMask() const { return m_lastMask; }
    uint32_t GetAccumulatedMask() const { return m_accumulatedMask; }

    // One decay step of a level: it always falls, faster the further it is from 0.
    static int32_t DecayStep(int32_t value);
    // The 13-bit two's-complement value of a triple's two value bytes.
    static int32_t DecodeValue(uint8_t high, uint8_t low);

private:
    static constexpr size_t LEVEL_VALUES = LEVEL_KINDS * 2 * METERS_PER_LEVEL_KIND;
    static constexpr size_t ALGO_VALUES = ALGO_KINDS * ALGO_ENTRIES;

    // Where a (kind, entry) lives; -1 when it does not exist. Level holds share their peak's counter.
    static int32_t ValueSlot(int32_t kind, int32_t entry);
    static int32_t CounterSlot(int32_t kind, int32_t entry);
    static int32_t IndicatorSlot(int32_t kind, int32_t entry);

    void Raise(size_t slot, size_t counter, size_t fall, int32_t value, TimeStamp fallTime);
    void RaiseIndicator(int32_t kind, int32_t entry, int32_t value, TimeStamp fallTime);
    void StoreLevel(int32_t kind, int32_t index, int32_t value, TimeStamp fallTime);
    void CountUp(size_t counter);
    bool DecayLevels(int32_t kind, TimeStamp now);   // true when a level of the kind is still falling

    // Values of kinds 0..5, then 6..9, then the indicators; guarded by the task mutex.
    std::array<int32_t, LEVEL_VALUES + ALGO_VALUES + INDICATOR_COUNT> m_values{};
    // Fall times of the levels, then of the indicators (same order as their values).
    std::array<TimeStamp, LEVEL_VALUES + INDICATOR_COUNT> m_fallTimes{};
    std::array<TimeStamp, 2 * METERS_PER_LEVEL_KIND> m_signalTimes{};
    // Written under the task mutex, read by the UI thread without it.
    std::array<std::atomic<uint32_t>, LEVEL_KINDS * METERS_PER_LEVEL_KIND + ALGO_VALUES + INDICATOR_COUNT>
        m_counters{};

    bool m_warningCondition = false;
    bool m_errorCondition = false;
    bool m_stickyClip = false;
    bool m_refresh = false;

    uint32_t m_lastMask = 0;
    uint32_t m_accumulatedMask = 0;
    uint32_t m_serviceWord = 0;
    TimeStamp m_maskSent;
};
