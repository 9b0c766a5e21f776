/*
 * Stores meter readings and lets them decay over time. ParseMeterMessage cuts a message into
 * triples and passes them to SetMeterValue, which raises levels, holds and indicators at once but
 * does not lower them. Lowering is the work of RunBallistics, which has to be called regularly,
 * and of ResetHolds. Changes made by these methods go through Count, so a reader can compare
 * change counters instead of values.
 */
#include "units/sysex_common/SysExMeterStore.h"

#include <algorithm>

namespace {

constexpr uint8_t TYPE_LEVELS_AND_VALUES = 0;
constexpr uint8_t TYPE_LEVELS = 1;
constexpr uint8_t TYPE_VALUES = 2;
// Below this a level or a hold no longer falls.
constexpr int16_t DECAY_FLOOR = -480;
constexpr int16_t INDICATOR_STEP = 100;

// Saturates instead of wrapping: 40000 becomes 32767, not a negative number.
int16_t ToShort(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// A level or hold one step down: value + value / 16 - 4.
int16_t Fall(int16_t value)
{
    // The division rounds toward zero: -160 gives -160 - 10 - 4 = -174. From -480 the step leads
    // to -514, which is under DECAY_FLOOR, so the value then rests there.
    return ToShort(value + value / 16 - 4);
}

}  // namespace

SysExMeterStore::SysExMeterStore(const Rules& rules) : m_rules(rules)
{
    // An Entry starts at 0, which would outrank negative readings, since only a higher reading
    // replaces a stored one.
    for (int i = 0; i < LEVELS; ++i) {
        m_level[i].value = LEVEL_FLOOR;
        m_hold[i].value = LEVEL_FLOOR;
    }
}

// Maps kind 3 to slots 0 and 1 and kinds 4..7 to slots 2..5. RaiseIndicator uses the slot
// unchecked, so a caller must rule out the -1 first.
int SysExMeterStore::IndicatorSlot(int kind, int index)
{
    if (kind == 3)
        return (index == 0 || index == 1) ? index : -1;
    return (kind >= 4 && kind <= 7) ? kind - 2 : -1;
}

void SysExMeterStore::Count(std::atomic<uint32_t>& counter)
{
    // Relaxed order is enough because the counters only tell that something changed; the values
    // themselves are read under the task's mutex.
    counter.fetch_add(1, std::memory_order_relaxed);
    m_changed.store(true, std::memory_order_relaxed);
}

void SysExMeterStore::RaiseIndicator(int slot, int32_t value, uint32_t time)
{
    Entry& entry = m_indicator[slot];
    const int16_t v = ToShort(value);
    if (v > entry.value) {
        entry.value = v;
        Count(m_indicatorCount[slot]);
    }
    // True both for a new peak and for a repeat of the current one, so a steady reading keeps
    // pushing the decay back. A lower reading changes nothing. Slots 0 and 1 also copy the time to
    // an atomic for readers without the mutex.
    if (v == entry.value) {
        entry.time.Set(time);
        if (slot < 2)
            m_overloadTime[slot].store(time, std::memory_order_relaxed);
    }
}

void SysExMeterStore::SetMeterValue(int kind, int index, int32_t value, uint32_t time)
{
    switch (kind) {
    case 1: {
        if (index < 0 || index >= LEVELS)
            return;
        const int16_t v = ToShort(m_rules.levelClamp > 0 ? std::min(value, m_rules.levelClamp) : value);
        Entry& level = m_level[index];
        Entry& hold = m_hold[index];
        if (v > level.value) {
            level.value = v;
            Count(m_levelCount[index]);
        }
        if (v == level.value)
            level.time.Set(time);
        if (v > hold.value) {
            hold.value = v;
            Count(m_levelCount[index]);
        }
        // `time` from ParseMeterMessage is already 200 ms after arrival, so a hold stays 3200 ms
        // after the message before it starts to fall.
        if (v == hold.value)
            hold.time.Set(time + PEAK_HOLD_MS);
        return;
    }
    // These values have no peak or decay: the latest reading replaces the old one and counts only
    // if it differs.
    case 2:
        if (index >= 0 && index < VALUES && m_values[index] != ToShort(value)) {
            m_values[index] = ToShort(value);
            Count(m_valueCount[index]);
        }
        return;
    case 3:
        if (index != 0 && index != 1)
            return;
        // An overload also raises kinds 5 and 6, and kinds 4 and 5 below raise kind 6 as well, so
        // kind 6 gathers all of them.
        RaiseIndicator(IndicatorSlot(3, index), value, time);
        RaiseIndicator(IndicatorSlot(5, 0), value, time);
        RaiseIndicator(IndicatorSlot(6, 0), value, time);
        return;
    case 4:
    case 5:
        RaiseIndicator(IndicatorSlot(kind, 0), value, time);
        RaiseIndicator(IndicatorSlot(6, 0), value, time);
        return;
    case 6:
    case 7:
        RaiseIndicator(IndicatorSlot(kind, 0), value, time);
        return;
    default:
        return;
    }
}

int32_t SysExMeterStore::TripleValue(uint8_t high, uint8_t low)
{
    // High 0x3F and low 0x70 give 8176, or 0x1FF0; bit 0x1000 is the sign, and setting the upper
    // bits gives 0xFFF0, or -16. The overload flag lands on bit 0x2000, which the mask drops and
    // the sign extension covers, so it does not alter the value.
    const int32_t v = (high & 0x7F) * 128 + (low & 0x7F);
    if (v & 0x1000)
        return static_cast<int16_t>(static_cast<uint16_t>(v | 0xE000));
    return v & 0x0FFF;
}

void SysExMeterStore::ParseMeterMessage(const uint8_t* message, int length, uint32_t now)
{
    if (!message || length < MIN_METER_MESSAGE)
        return;
    const uint8_t type = message[7];
    if (type != TYPE_LEVELS_AND_VALUES && type != TYPE_LEVELS && type != TYPE_VALUES)
        return;
    const uint32_t time = now + READING_HOLD_MS;
    // Every whole triple before the closing F7.
    for (int i = FIRST_TRIPLE; i + 2 <= length - 2; i += 3) {
        const int item = message[i];
        const int32_t value = TripleValue(message[i + 1], message[i + 2]);
        const bool overload = TripleOverload(message[i + 1]);
        // A value of 2000 or -2000 is skipped for kind 2, which keeps its last reading. Levels are
        // stored without this test.
        const bool absent = value == LIT || value == -LIT;
        if (type == TYPE_VALUES) {
            if (absent)
                continue;
            SetMeterValue(2, item, value, time);
            if (item == 0 && value != 0)
                SetMeterValue(4, 0, LIT, time);
            continue;
        }
        if (item < LEVELS) {
            SetMeterValue(1, item, value, time);
            if (overload && item <= 1)
                SetMeterValue(3, item, LIT, time);
            continue;
        }
        if (type != TYPE_LEVELS_AND_VALUES || item > m_rules.lastType0ValueItem || absent)
            continue;
        // In type 0 the values follow the four levels, so item 4 is value 0. As in type 2, a value
        // 0 that is not zero lights the kind 4 indicator.
        SetMeterValue(2, item - LEVELS, value, time);
        if (item == LEVELS && value != 0)
            SetMeterValue(4, 0, LIT, time);
    }
}

void SysExMeterStore::RunBallistics(uint32_t now, bool stickyClip)
{
    // Levels move before holds because a hold is compared with the level of this same step.
    for (int ch = 0; ch < LEVELS; ++ch) {
        Entry& level = m_level[ch];
        if (level.value >= DECAY_FLOOR && Due(now, level)) {
            level.value = Fall(level.value);
            // The time advances from its old value, not from `now`, so after a late call the
            // missed steps are caught up at one per call.
            level.time.Set(level.time.Value() + STEP_MS);
            Count(m_levelCount[ch]);
        }
    }
    for (int ch = 0; ch < LEVELS; ++ch) {
        Entry& hold = m_hold[ch];
        if (hold.value >= DECAY_FLOOR && Due(now, hold)) {
            const int16_t before = hold.value;
            const int16_t d = Fall(hold.value);
            // A hold falls only while it stays above its level. Once it would meet the level it
            // takes that value and waits another 3000 ms.
            if (d > m_level[ch].value) {
                hold.value = d;
                hold.time.Set(hold.time.Value() + STEP_MS);
            } else {
                hold.value = m_level[ch].value;
                hold.time.Set(hold.time.Value() + PEAK_HOLD_MS);
            }
            if (hold.value != before)
                Count(m_levelCount[ch]);
        }
    }
    for (int slot = 0; slot < INDICATORS; ++slot) {
        Entry& entry = m_indicator[slot];
        // With stickyClip a lit indicator drops from 2000 in ten steps to 1000 and stays there
        // until ResetHolds or a new reading. Without it, twenty steps take it to 0.
        if (entry.value <= 0 || !Due(now, entry) || (stickyClip && entry.value <= STICKY_LEVEL))
            continue;
        entry.value = static_cast<int16_t>(std::max(0, entry.value - INDICATOR_STEP));
        entry.time.Set(entry.time.Value() + STEP_MS);
        if (slot < 2)
            m_overloadTime[slot].store(entry.time.Value(), std::memory_order_relaxed);
        Count(m_indicatorCount[slot]);
    }
}

void SysExMeterStore::ResetHolds()
{
    for (int slot = 0; slot < INDICATORS; ++slot) {
        if (m_indicator[slot].value > 0) {
            m_indicator[slot].value = 0;
            Count(m_indicatorCount[slot]);
        }
    }
}

int32_t SysExMeterStore::GetValue(int kind, int index) const
{
    switch (kind) {
    case 1:
        if (index >= 0 && index < LEVELS)
            return m_level[index].value;
        // Indices 4..7 read the holds of levels 0..3.
        return (index >= LEVELS && index < 2 * LEVELS) ? m_hold[index - LEVELS].value : 0;
    case 2:
        return (index >= 0 && index < VALUES) ? m_values[index] : 0;
    case 3:
        return (index == 0 || index == 1) ? m_indicator[index].value : 0;
    case 4:
        return m_indicator[IndicatorSlot(4, 0)].value;
    case 5:
    case 6:
        // The state only covers the stored indicator, which keeps decaying beneath it and shows
        // again when the state ends.
        return m_stateZeroCount > 0 ? LIT : m_indicator[IndicatorSlot(kind, 0)].value;
    case 7:
        return m_stateFour ? LIT : m_indicator[IndicatorSlot(7, 0)].value;
    default:
        return 0;
    }
}

uint32_t SysExMeterStore::GetChangeCount(int kind, int index) const
{
    switch (kind) {
    case 1:
        // A level and its hold share one counter, so indices 1 and 5 return the same count.
        return index >= 0 ? m_levelCount[index % LEVELS].load(std::memory_order_relaxed) : 0;
    case 2:
        return (index >= 0 && index < VALUES) ? m_valueCount[index].load(std::memory_order_relaxed) : 0;
    case 3:
        return (index == 0 || index == 1) ? m_indicatorCount[index].load(std::memory_order_relaxed) : 0;
    case 4:
    case 5:
    case 6:
    case 7:
        return m_indicatorCount[IndicatorSlot(kind, 0)].load(std::memory_order_relaxed);
    default:
        return 0;
    }
}
