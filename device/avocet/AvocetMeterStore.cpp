/*
 * Turns the meter values of a unit into levels that fall, peak holds and timed flags. StoreBlock
 * spreads an arriving block over Set, and Set only raises a held level, so nothing comes down
 * again until Step is called with a clock that matches the times given to Set. Kind and index are
 * mapped by Position to one place that the words and the parallel hold, time and count arrays
 * share. Set and Step count the changes they make, so a reader can compare counts instead of
 * values.
 */
#include "device/avocet/AvocetMeterStore.h"

#include "platform/posix/TimeStamp.h"

#include <algorithm>

namespace {

constexpr int32_t SILENT = -1000;

// The two modes differ only when both times are equal: for now = 4000 and time = 4000 the result
// is false with `after` and true without it.
bool Passed(uint32_t now, uint32_t time, bool after)
{
    return after ? TimeStamp(now).IsAfter(TimeStamp(time)) : TimeStamp(now).IsLaterOrEqual(TimeStamp(time));
}

// At 30 the result is 30 + 1 - 4 = 27, at -100 it is -100 - 6 - 4 = -110. A level of exactly -600
// still falls, to -641, and then rests because it is below FLOOR.
int32_t Fall(int32_t v)
{
    return v + v / 16 - 4;
}

}  // namespace

// The layout is copied, but its spans are only views, so the tables behind kinds, fills and
// rawBlocks must outlive the store as well. Construction already writes to the caller's words
// through Reset.
AvocetMeterStore::AvocetMeterStore(const Layout& layout, std::span<std::atomic<int32_t>> words)
    : m_layout(layout), m_words(words),
      m_hold(std::make_unique<int32_t[]>(words.size())),
      m_release(std::make_unique<uint32_t[]>(words.size())),
      m_holdTime(std::make_unique<uint32_t[]>(words.size())),
      m_flagTime(std::make_unique<uint32_t[]>(words.size())),
      m_count(std::make_unique<std::atomic<uint32_t>[]>(words.size()))
{
    Reset();
}

AvocetMeterStore::~AvocetMeterStore() = default;

// Gives -1 for a kind or index out of range and for a module that lies outside the words, so
// callers test only the sign. The sum is made in 64 bits so that extreme ids cannot overflow
// before the range check.
int32_t AvocetMeterStore::Position(int kind, int index) const
{
    if (kind < 0 || kind >= KINDS)
        return -1;
    const AvocetMeterKind& k = m_layout.kinds[static_cast<size_t>(kind)];
    if (index < 0 || index >= k.size)
        return -1;
    const int64_t position = static_cast<int64_t>(k.firstId) - m_layout.firstStatusId + index;
    return position >= 0 && position < static_cast<int64_t>(m_words.size()) ? static_cast<int32_t>(position) : -1;
}

// The relaxed increment keeps the count itself exact but orders nothing else: a thread without the
// mutex may see a new count before the new word.
void AvocetMeterStore::Counted(int32_t position)
{
    m_count[static_cast<size_t>(position)].fetch_add(1, std::memory_order_relaxed);
}

void AvocetMeterStore::Reset()
{
    const size_t n = m_words.size();
    std::fill(m_hold.get(), m_hold.get() + n, 0);
    std::fill(m_release.get(), m_release.get() + n, 0u);
    std::fill(m_holdTime.get(), m_holdTime.get() + n, 0u);
    std::fill(m_flagTime.get(), m_flagTime.get() + n, 0u);
    for (size_t i = 0; i < n; ++i)
        m_count[i].store(0, std::memory_order_relaxed);
    // Index 0 is left out because a module's first word is its valid flag, not a level.
    for (int kind = 0; kind < KINDS; ++kind) {
        for (int32_t i = 1; i <= m_layout.kinds[static_cast<size_t>(kind)].levels; ++i) {
            const int32_t p = Position(kind, i);
            if (p < 0)
                continue;
            m_words[static_cast<size_t>(p)].store(SILENT, std::memory_order_relaxed);
            m_hold[static_cast<size_t>(p)] = SILENT;
        }
    }
    // The fills come after the levels, so where the two overlap the fill's value stays in the
    // word, while the hold remains at SILENT.
    for (const AvocetMeterFill& fill : m_layout.fills) {
        for (int32_t i = fill.firstIndex; i <= fill.lastIndex; ++i) {
            const int32_t p = Position(fill.kind, i);
            if (p >= 0)
                m_words[static_cast<size_t>(p)].store(fill.value, std::memory_order_relaxed);
        }
    }
}

// Kind 0 is only counted, kind 1 and indices outside heldFirst..heldLast take the value as it is,
// and the rest are levels that only rise. For example, 45 arriving at t = 1000 on a silent level
// stores 30 as word and hold, lets the level fall from 1000 on and keeps the hold until 4000.
bool AvocetMeterStore::Set(int kind, int index, int32_t value, uint32_t t)
{
    const int32_t p = Position(kind, index);
    if (p < 0 || index > m_layout.kinds[static_cast<size_t>(kind)].lastIndex)
        return false;
    const size_t at = static_cast<size_t>(p);
    std::atomic<int32_t>& word = m_words[at];
    const int32_t stored = word.load(std::memory_order_relaxed);
    const AvocetMeterKind& k = m_layout.kinds[static_cast<size_t>(kind)];
    if (kind == 0) {
        // Unit status: its words come as parameters; a meter value only says they moved.
        Counted(p);
        return true;
    }
    if (kind == 1 || index < k.heldFirst || index > k.heldLast) {
        // This stands before the comparison with the stored word, so a repeated nonzero value
        // keeps its flag alive although it changes nothing.
        if (kind != 1 && value != 0)
            m_flagTime[at] = t + HOLD_MS;
        if (stored == value)
            return false;
        word.store(value, std::memory_order_relaxed);
        Counted(p);
        return true;
    }
    bool changed = false;
    const int32_t v = std::min(value, LEVEL_LIMIT);
    if (v > stored) {
        word.store(v, std::memory_order_relaxed);
        Counted(p);
        changed = true;
    }
    // A value equal to the current level also restarts the release; a lower one leaves it alone
    // and the fall goes on.
    if (v == word.load(std::memory_order_relaxed))
        m_release[at] = t;
    if (v > m_hold[at]) {
        m_hold[at] = v;
        if (m_layout.countsHolds) {
            Counted(p);
            changed = true;
        }
    }
    if (v == m_hold[at])
        m_holdTime[at] = t + HOLD_MS;
    if (value >= ACTIVE_LEVEL)
        m_flagTime[at] = t + HOLD_MS;
    return changed;
}

// Each call moves a level by one step at most, however late it comes.
bool AvocetMeterStore::Step(uint32_t now)
{
    bool changed = false;
    for (int kind = 0; kind < KINDS; ++kind) {
        const AvocetMeterKind& k = m_layout.kinds[static_cast<size_t>(kind)];
        for (int32_t i = 1; i <= k.levels; ++i) {
            const int32_t p = Position(kind, i);
            if (p < 0)
                continue;
            const size_t at = static_cast<size_t>(p);
            std::atomic<int32_t>& word = m_words[at];
            int32_t value = word.load(std::memory_order_relaxed);
            if (value >= FLOOR && Passed(now, m_release[at], m_layout.passesAfter)) {
                value = Fall(value);
                word.store(value, std::memory_order_relaxed);
                // The time advances from its old value, not from `now`, so late passes are caught
                // up: with a release at 1000 and calls at 1100 and 1105, both calls make a step
                // and the release ends at 1080.
                m_release[at] += STEP_MS;
                Counted(p);
                changed = true;
            }
            if (m_hold[at] >= FLOOR && Passed(now, m_holdTime[at], m_layout.passesAfter)) {
                const int32_t h = Fall(m_hold[at]);
                // The hold never drops under the level, which has already fallen in this pass.
                // From a hold of -100 the next step is -110: with the level at -200 the hold goes
                // to -110 and moves again after STEP_MS, with the level at -105 it settles there
                // and waits HOLD_MS.
                if (value < h) {
                    m_hold[at] = h;
                    m_holdTime[at] += STEP_MS;
                } else {
                    m_hold[at] = value;
                    m_holdTime[at] += HOLD_MS;
                }
                if (m_layout.countsHolds) {
                    Counted(p);
                    changed = true;
                }
            }
        }
        for (int32_t i = k.flagFirst; i <= k.flagLast; ++i) {
            const int32_t p = Position(kind, i);
            if (p < 0)
                continue;
            const size_t at = static_cast<size_t>(p);
            if (m_words[at].load(std::memory_order_relaxed) == 0 || !Passed(now, m_flagTime[at], m_layout.passesAfter))
                continue;
            m_words[at].store(i == k.zeroFlag ? 0 : k.flagReset, std::memory_order_relaxed);
            Counted(p);
            changed = true;
        }
    }
    return changed;
}

int AvocetMeterStore::KindOf(int32_t id) const
{
    for (int kind = 0; kind < KINDS; ++kind) {
        const AvocetMeterKind& k = m_layout.kinds[static_cast<size_t>(kind)];
        if (id >= k.firstId && id - k.firstId < k.size)
            return kind;
    }
    return -1;
}

// Set's results are ignored, so BLOCK_STORED does not mean that a word changed, and values past
// the kind's lastIndex are dropped silently. `valid` is written only for BLOCK_INVALID, and `kind`
// may be set even for BLOCK_UNHANDLED.
AvocetMeterStore::BlockResult AvocetMeterStore::StoreBlock(int32_t firstId, std::span<const uint32_t> values,
                                                           uint32_t t, int& kind, int32_t& valid)
{
    kind = -1;
    if (values.empty() || values.size() > m_words.size())
        return BLOCK_UNHANDLED;
    const int64_t lastId = static_cast<int64_t>(firstId) + static_cast<int64_t>(values.size()) - 1;
    // Raw blocks are tried first, since in them even a value at index 0 is data; the block must
    // lie wholly inside one of them.
    for (const AvocetMeterRawBlock& raw : m_layout.rawBlocks) {
        if (firstId < raw.firstId || lastId > raw.lastId)
            continue;
        kind = raw.kind;
        const int32_t first = firstId - m_layout.kinds[static_cast<size_t>(kind)].firstId;
        for (size_t k = 0; k < values.size(); ++k)
            Set(kind, first + static_cast<int32_t>(k), static_cast<int32_t>(values[k]), t);
        return BLOCK_STORED;
    }
    kind = KindOf(firstId);
    if (kind < 0 || KindOf(static_cast<int32_t>(lastId)) != kind)
        return BLOCK_UNHANDLED;
    const int32_t first = firstId - m_layout.kinds[static_cast<size_t>(kind)].firstId;
    if (first == 0 && values[0] != 1) {
        valid = static_cast<int32_t>(values[0]);
        return BLOCK_INVALID;
    }
    // The flag itself is not stored: {1, -50, -60} from the module's first id puts -50 at index 1
    // and -60 at index 2.
    for (size_t k = first == 0 ? 1 : 0; k < values.size(); ++k)
        Set(kind, first + static_cast<int32_t>(k), static_cast<int32_t>(values[k]), t);
    return BLOCK_STORED;
}

int32_t AvocetMeterStore::Get(int kind, int index) const
{
    if (kind >= 0 && kind < KINDS) {
        const AvocetMeterKind& k = m_layout.kinds[static_cast<size_t>(kind)];
        // With a size of 40 and heldFirst 1, index 41 reads the hold of index 1.
        if (index >= k.size + k.heldFirst && index <= k.size + k.heldLast)
            return GetHold(kind, index - k.size);
    }
    const int32_t p = Position(kind, index);
    // Outside the words the answer is 0, which a caller cannot tell from a stored 0.
    return p < 0 ? 0 : m_words[static_cast<size_t>(p)].load(std::memory_order_relaxed);
}

int32_t AvocetMeterStore::GetHold(int kind, int index) const
{
    const int32_t p = Position(kind, index);
    return p < 0 ? 0 : m_hold[static_cast<size_t>(p)];
}

uint32_t AvocetMeterStore::GetCount(int kind, int index) const
{
    const int32_t p = Position(kind, index);
    return p < 0 ? 0 : m_count[static_cast<size_t>(p)].load(std::memory_order_relaxed);
}

uint32_t AvocetMeterStore::GetCountOf(int32_t id) const
{
    const int64_t p = static_cast<int64_t>(id) - m_layout.firstStatusId;
    return p >= 0 && p < static_cast<int64_t>(m_words.size()) ? m_count[static_cast<size_t>(p)].load(std::memory_order_relaxed) : 0;
}

// Changes only the count, never the word, and ignores ids outside the words.
void AvocetMeterStore::Count(int32_t id)
{
    const int64_t p = static_cast<int64_t>(id) - m_layout.firstStatusId;
    if (p >= 0 && p < static_cast<int64_t>(m_words.size()))
        Counted(static_cast<int32_t>(p));
}
