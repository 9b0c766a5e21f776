/*
 * Holds a frame's meter values, lets them fall over time and works out which meters to ask the
 * frame for. Store decodes a message into StoreValue, which raises levels and indicators and
 * replaces algorithm values; Decay then lowers levels and indicators once their fall times pass.
 * Values, change counters and fall times lie in separate flat arrays with different layouts, so
 * the slot functions must agree with the loops that index them directly. SelectMeters decides the
 * request and feeds the mask that tells Decay which level kinds to work on.
 */
#include "mainframe/FrameMeterStore.h"

#include <algorithm>

namespace {

constexpr int32_t ENTRIES_PER_LEVEL_KIND = 2 * FrameMeterStore::METERS_PER_LEVEL_KIND;   // peaks then holds
constexpr int32_t ALGO_MIN = -4096;   // the 13-bit range of a decoded value
constexpr int32_t ALGO_MAX = 4095;
constexpr uint8_t SYSEX_END = 0xF7;
constexpr size_t KIND_BYTE = 7;
constexpr size_t FIRST_TRIPLE = 8;
constexpr uint8_t CLIP_FLAG = 0x40;

// Indicator entries of kinds 10..15, in slot order.
constexpr int32_t INDICATOR_FIRST[] = { 0, 16, 20, 21, 22, 23 };
// The table above holds the running sums of these counts (16, then 16 + 4 = 20), so the two must
// change together.
constexpr int32_t INDICATOR_ENTRIES[] = { 16, 4, 1, 1, 1, 1 };

// Poll counters 3..12 of the task select the meter groups.
constexpr size_t POLL_INPUTS = 3;
constexpr size_t POLL_OUTPUTS = 4;
constexpr size_t POLL_ENGINES = 5;
constexpr size_t POLL_ALGO = 9;

int32_t PollCounter(const int32_t* counters, size_t count, size_t index)
{
    // A missing counter reads as 0, which MakeRequestMask treats differently from a negative one.
    return counters && index < count ? counters[index] : 0;
}

}  // namespace

FrameMeterStore::FrameMeterStore()
{
    std::fill(m_values.begin(), m_values.begin() + LEVEL_VALUES, LEVEL_OFF);
}

int32_t FrameMeterStore::DecodeValue(uint8_t high, uint8_t low)
{
    // Six bits of the high byte and seven of the low make a 13-bit two's complement number. 0x3F,
    // 0x7F gives 8191 - 8192 = -1, and 0x20, 0x00 gives 4096 - 8192 = -4096. Bit 0x40 of the high
    // byte is masked off here; Store reads it as the clip flag.
    const int32_t raw = ((high & 0x3F) << 7) | (low & 0x7F);
    return (high & 0x20) ? raw - 0x2000 : raw;
}

int32_t FrameMeterStore::DecayStep(int32_t value)
{
    const int32_t magnitude = value < 0 ? -value : value;
    // The step grows with the distance from zero and always goes down: 160 becomes 146, -160
    // becomes -174, and 0 becomes -4.
    return value - magnitude / 16 - 4;
}

int32_t FrameMeterStore::IndicatorSlot(int32_t kind, int32_t entry)
{
    if (kind < INDICATOR_FIRST_KIND || kind >= KIND_COUNT)
        return -1;
    const int32_t k = kind - INDICATOR_FIRST_KIND;
    if (entry < 0 || entry >= INDICATOR_ENTRIES[k])
        return -1;
    return INDICATOR_FIRST[k] + entry;
}

int32_t FrameMeterStore::ValueSlot(int32_t kind, int32_t entry)
{
    // Order in m_values: level kinds, each with its peaks and then its holds, then algorithm
    // values, then indicators. -1 marks a kind or entry out of range.
    if (kind >= 0 && kind < LEVEL_KINDS)
        return entry >= 0 && entry < ENTRIES_PER_LEVEL_KIND ? kind * ENTRIES_PER_LEVEL_KIND + entry : -1;
    if (kind >= ALGO_FIRST_KIND && kind < ALGO_FIRST_KIND + ALGO_KINDS)
        return entry >= 0 && entry < ALGO_ENTRIES
                   ? static_cast<int32_t>(LEVEL_VALUES) + (kind - ALGO_FIRST_KIND) * ALGO_ENTRIES + entry
                   : -1;
    const int32_t indicator = IndicatorSlot(kind, entry);
    return indicator < 0 ? -1 : static_cast<int32_t>(LEVEL_VALUES + ALGO_VALUES) + indicator;
}

int32_t FrameMeterStore::CounterSlot(int32_t kind, int32_t entry)
{
    constexpr int32_t levelCounters = LEVEL_KINDS * METERS_PER_LEVEL_KIND;
    if (kind >= 0 && kind < LEVEL_KINDS)
        return entry >= 0 && entry < ENTRIES_PER_LEVEL_KIND
                   ? kind * METERS_PER_LEVEL_KIND + entry % METERS_PER_LEVEL_KIND
                   : -1;
    if (kind >= ALGO_FIRST_KIND && kind < ALGO_FIRST_KIND + ALGO_KINDS)
        return entry >= 0 && entry < ALGO_ENTRIES ? levelCounters + (kind - ALGO_FIRST_KIND) * ALGO_ENTRIES + entry
                                                  : -1;
    const int32_t indicator = IndicatorSlot(kind, entry);
    return indicator < 0 ? -1 : levelCounters + static_cast<int32_t>(ALGO_VALUES) + indicator;
}

void FrameMeterStore::CountUp(size_t counter)
{
    // A separate load and store, not an atomic increment: two writers at once could lose a count,
    // so calls that change values must not overlap. The atomics let a reader load a count
    // meanwhile.
    m_counters[counter].store(m_counters[counter].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void FrameMeterStore::Raise(size_t slot, size_t counter, size_t fall, int32_t value, TimeStamp fallTime)
{
    // Values only go up here; a lower one leaves both value and fall time alone. An equal one
    // counts no change but renews the fall time, so a steady signal does not sag between messages.
    if (value > m_values[slot]) {
        m_values[slot] = value;
        CountUp(counter);
        m_refresh = true;
    }
    if (value == m_values[slot])
        m_fallTimes[fall] = fallTime;
}

void FrameMeterStore::RaiseIndicator(int32_t kind, int32_t entry, int32_t value, TimeStamp fallTime)
{
    const int32_t indicator = IndicatorSlot(kind, entry);
    if (indicator < 0)
        return;
    // Fall times have no algorithm section, so the indicators follow the levels directly there,
    // unlike in m_values.
    Raise(static_cast<size_t>(ValueSlot(kind, entry)), static_cast<size_t>(CounterSlot(kind, entry)),
          LEVEL_VALUES + static_cast<size_t>(indicator), value, fallTime);
}

void FrameMeterStore::StoreLevel(int32_t kind, int32_t index, int32_t value, TimeStamp fallTime)
{
    if (index < 0 || index >= METERS_PER_LEVEL_KIND)
        return;
    int32_t top = LEVEL_MAX;
    if (kind < 2) {
        // Tested before the clamp, on the value as received. Signal times exist for kinds 0 and 1
        // alone.
        if (value >= SIGNAL_LEVEL)
            m_signalTimes[static_cast<size_t>(kind * METERS_PER_LEVEL_KIND + index)] = fallTime;
        top = IO_LEVEL_MAX;
    }
    value = std::clamp(value, LEVEL_OFF, top);
    const size_t peak = static_cast<size_t>(kind * ENTRIES_PER_LEVEL_KIND + index);
    const size_t hold = peak + METERS_PER_LEVEL_KIND;
    const size_t counter = static_cast<size_t>(kind * METERS_PER_LEVEL_KIND + index);
    Raise(peak, counter, peak, value, fallTime);
    // The hold gets the same value but starts to fall HOLD_MS later. A value above both moves the
    // shared counter twice.
    Raise(hold, counter, hold, value, TimeStamp(fallTime.Value() + HOLD_MS));
}

void FrameMeterStore::StoreValue(int32_t kind, int32_t index, int32_t value, TimeStamp fallTime)
{
    if (kind >= 0 && kind < LEVEL_KINDS) {
        StoreLevel(kind, index, value, fallTime);
        return;
    }
    if (kind >= ALGO_FIRST_KIND && kind < ALGO_FIRST_KIND + ALGO_KINDS) {
        const int32_t slot = ValueSlot(kind, index);
        if (slot < 0)
            return;
        value = std::clamp(value, ALGO_MIN, ALGO_MAX);
        // Algorithm values are replaced, downwards too, and have no fall time.
        if (m_values[static_cast<size_t>(slot)] != value) {
            m_values[static_cast<size_t>(slot)] = value;
            CountUp(static_cast<size_t>(CounterSlot(kind, index)));
            m_refresh = true;
        }
        return;
    }
    if (IndicatorSlot(kind, index) < 0)
        return;
    value = std::clamp(value, 0, INDICATOR_ON);
    RaiseIndicator(kind, index, value, fallTime);
    // Raises the summary indicators as well. Each case names all its targets, because
    // RaiseIndicator does not come back through this switch.
    switch (kind) {
    case KIND_CLIP:
        RaiseIndicator(KIND_WARNING, 0, value, fallTime);
        RaiseIndicator(KIND_WARNING_LEVEL, 0, value, fallTime);
        break;
    case KIND_ENGINE_STATUS:
        RaiseIndicator(KIND_WARNING_LEVEL, 0, value, fallTime);
        break;
    case KIND_WARNING:
        RaiseIndicator(KIND_WARNING_LEVEL, 0, value, fallTime);
        break;
    case KIND_ERROR:
        RaiseIndicator(KIND_ERROR_LEVEL, 0, value, fallTime);
        break;
    default:
        break;
    }
}

void FrameMeterStore::Pulse(int32_t kind, TimeStamp now)
{
    if (kind >= KIND_WARNING && kind <= KIND_ERROR_LEVEL)
        StoreValue(kind, 0, INDICATOR_ON, TimeStamp(now.Value() + STORE_DELAY_MS));
}

void FrameMeterStore::Store(const uint8_t* message, size_t size, TimeStamp now)
{
    if (!message || size < MIN_MESSAGE)
        return;
    const int32_t kind = message[KIND_BYTE];
    // Indicators are derived here and by Pulse, not taken from messages.
    if (kind >= INDICATOR_FIRST_KIND)
        return;
    const size_t end = message[size - 1] == SYSEX_END ? size - 1 : size;
    const TimeStamp t(now.Value() + STORE_DELAY_MS);
    // An incomplete last triple is dropped. With 16 bytes ending in 0xF7, end is 15: triples start
    // at 8 and 11, and byte 14 is left over.
    for (size_t i = FIRST_TRIPLE; i + 3 <= end; i += 3) {
        const int32_t index = message[i];
        const uint8_t high = message[i + 1];
        const int32_t value = DecodeValue(high, message[i + 2]);
        if (kind >= ALGO_FIRST_KIND) {
            // Either extreme leaves the stored value as it was and lights no engine status.
            if (value == -INDICATOR_ON || value == INDICATOR_ON)
                continue;
            StoreValue(kind, index, value, t);
            if (index == 0 && value != 0)
                StoreValue(KIND_ENGINE_STATUS, kind - ALGO_FIRST_KIND, INDICATOR_ON, t);
            continue;
        }
        StoreValue(kind, index, value, t);
        if (kind == 1 && (high & CLIP_FLAG))
            StoreValue(KIND_CLIP, index, INDICATOR_ON, t);
    }
}

bool FrameMeterStore::DecayLevels(int32_t kind, TimeStamp now)
{
    // Stays true while a peak or hold is at or above the floor, even if none is due yet, so the
    // caller keeps the kind in its mask.
    bool falling = false;
    const size_t base = static_cast<size_t>(kind * ENTRIES_PER_LEVEL_KIND);
    const size_t counters = static_cast<size_t>(kind * METERS_PER_LEVEL_KIND);
    for (size_t i = 0; i < METERS_PER_LEVEL_KIND; ++i) {
        int32_t& peak = m_values[base + i];
        TimeStamp& fall = m_fallTimes[base + i];
        if (peak < DECAY_FLOOR)
            continue;
        falling = true;
        if (!now.IsAfter(fall))
            continue;
        peak = std::max(DecayStep(peak), LEVEL_OFF);
        // Advanced from the old time, not from now, so a late caller catches up by one step per
        // call.
        fall = TimeStamp(fall.Value() + STEP_MS);
        CountUp(counters + i);
        m_refresh = true;
    }
    // Holds come second because they are compared with peaks already lowered in this pass.
    for (size_t i = 0; i < METERS_PER_LEVEL_KIND; ++i) {
        const int32_t peak = m_values[base + i];
        int32_t& hold = m_values[base + METERS_PER_LEVEL_KIND + i];
        TimeStamp& fall = m_fallTimes[base + METERS_PER_LEVEL_KIND + i];
        if (hold < DECAY_FLOOR)
            continue;
        falling = true;
        if (!now.IsAfter(fall))
            continue;
        const int32_t step = DecayStep(hold);
        // A hold never falls below its peak: -160 over a peak of -170 would step to -174, so it
        // takes -170 and waits HOLD_MS again.
        if (step > peak) {
            hold = step;
            fall = TimeStamp(fall.Value() + STEP_MS);
        } else {
            hold = peak;
            fall = TimeStamp(fall.Value() + HOLD_MS);
        }
        CountUp(counters + i);
        m_refresh = true;
    }
    return falling;
}

void FrameMeterStore::Decay(TimeStamp now)
{
    for (int32_t kind = 0; kind < LEVEL_KINDS; ++kind) {
        const uint32_t bit = 1u << kind;
        if (!(m_accumulatedMask & bit))
            continue;
        // DecayLevels stands first so that it runs for requested kinds too. A kind no longer
        // requested stays until its levels have fallen, then leaves the mask.
        if (!DecayLevels(kind, now) && !(m_lastMask & bit))
            m_accumulatedMask &= ~bit;
    }
    const size_t counterBase = LEVEL_KINDS * METERS_PER_LEVEL_KIND + ALGO_VALUES;
    for (size_t i = 0; i < INDICATOR_COUNT; ++i) {
        int32_t& value = m_values[LEVEL_VALUES + ALGO_VALUES + i];
        TimeStamp& fall = m_fallTimes[LEVEL_VALUES + i];
        // With sticky clip on, an indicator falls to INDICATOR_STICKY or just below and rests
        // there until ResetHolds.
        if (value <= 0 || !now.IsAfter(fall) || (m_stickyClip && value <= INDICATOR_STICKY))
            continue;
        value = std::max(value - INDICATOR_STEP, 0);
        fall = TimeStamp(fall.Value() + STEP_MS);
        CountUp(counterBase + i);
        m_refresh = true;
    }
}

bool FrameMeterStore::PeekValue(int32_t kind, int32_t entry, int32_t& value) const
{
    const int32_t slot = ValueSlot(kind, entry);
    if (slot < 0)
        return false;
    // A standing condition shows as fully lit without touching the stored value, which reappears
    // when the condition ends. On a bad slot the output is left unchanged.
    const bool warning = (kind == KIND_WARNING || kind == KIND_WARNING_LEVEL) && m_warningCondition;
    const bool error = (kind == KIND_ERROR || kind == KIND_ERROR_LEVEL) && m_errorCondition;
    value = warning || error ? INDICATOR_ON : m_values[static_cast<size_t>(slot)];
    return true;
}

int32_t FrameMeterStore::GetValue(int32_t kind, int32_t entry) const
{
    int32_t value = 0;
    return PeekValue(kind, entry, value) ? value : 0;
}

uint32_t FrameMeterStore::GetChangeCount(int32_t kind, int32_t entry) const
{
    const int32_t slot = CounterSlot(kind, entry);
    return slot < 0 ? 0 : m_counters[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
}

bool FrameMeterStore::GetSignalTime(int32_t kind, int32_t index, TimeStamp& time) const
{
    if (kind < 0 || kind > 1 || index < 0 || index >= METERS_PER_LEVEL_KIND)
        return false;
    time = m_signalTimes[static_cast<size_t>(kind * METERS_PER_LEVEL_KIND + index)];
    return true;
}

void FrameMeterStore::ResetHolds()
{
    // Clears the indicators, sticky ones included; the level kinds' holds are not touched.
    const size_t counterBase = LEVEL_KINDS * METERS_PER_LEVEL_KIND + ALGO_VALUES;
    for (size_t i = 0; i < INDICATOR_COUNT; ++i) {
        int32_t& value = m_values[LEVEL_VALUES + ALGO_VALUES + i];
        if (value <= 0)
            continue;
        value = 0;
        CountUp(counterBase + i);
        m_refresh = true;
    }
}

bool FrameMeterStore::TakeRefresh()
{
    // Reading clears the flag, so one caller alone sees each refresh.
    const bool refresh = m_refresh;
    m_refresh = false;
    return refresh;
}

uint32_t FrameMeterStore::MakeRequestMask(const int32_t* pollCounters, size_t count)
{
    // Above zero sets a group's normal bit, zero its alternative bit (10 to 14), and a negative
    // counter neither. With a null array all counters read 0 and the mask is 0x7C00.
    const auto polled = [&](size_t index) { return PollCounter(pollCounters, count, index) > 0; };
    uint32_t mask = 0;
    if (polled(POLL_INPUTS))
        mask |= 1u << 0;
    if (polled(POLL_OUTPUTS))
        mask |= 1u << 1;
    for (size_t e = 0; e < 4; ++e) {
        if (polled(POLL_ENGINES + e))
            mask |= 1u << (2 + e);
        if (polled(POLL_ALGO + e))
            mask |= 1u << (6 + e);
        else if (PollCounter(pollCounters, count, POLL_ALGO + e) == 0)
            mask |= 1u << (11 + e);
    }
    if (PollCounter(pollCounters, count, POLL_INPUTS) == 0 || PollCounter(pollCounters, count, POLL_OUTPUTS) == 0)
        mask |= 1u << 10;
    return mask;
}

uint32_t FrameMeterStore::MakeServiceWord(uint32_t mask)
{
    // Folds the alternative bits onto normal ones: bit 10 to bit 1, bits 11 to 14 to bits 6 to 9.
    // 0x7C00 becomes 0x3C2.
    return (mask & 0x3FF) | ((mask & (1u << 10)) ? 2u : 0u) | (((mask >> 11) & 0xF) << 6);
}

bool FrameMeterStore::SelectMeters(const int32_t* pollCounters, size_t count, TimeStamp now, uint32_t& mask)
{
    const uint32_t d = MakeRequestMask(pollCounters, count);
    // An unchanged request goes out again after the repeat time; an empty one is not repeated. The
    // mask output is written only when the result is true.
    const bool repeat = m_lastMask != 0 && now.Value() - m_maskSent.Value() >= REQUEST_REPEAT_MS;
    if (d == m_lastMask && !repeat)
        return false;
    // Added, not assigned, so that kinds dropped from the request keep falling in Decay.
    m_accumulatedMask |= d;
    m_maskSent = now;
    m_lastMask = d;
    m_serviceWord = MakeServiceWord(d);
    mask = d;
    return true;
}

void FrameMeterStore::ResetRequest(TimeStamp now)
{
    // With the last mask at 0, the next non-empty request goes out at once. Clearing the
    // accumulated mask also stops the levels' decay until then, while indicators go on falling.
    m_lastMask = 0;
    m_accumulatedMask = 0;
    m_serviceWord = 0;
    m_maskSent = now;
}
