#pragma once
#include "comm/sync/ParamAddress.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The parameter values of one device by (preset type, group, id), and which of them changed since
// the device ball last took the changes. A synchronisation task owns one; its family declares the
// groups and the dependants before the task's thread starts, and the layout is fixed from then on.
//
// Values are written only with the task mutex held and may be read from any thread without it
// (a reader may see a dump half applied, never a torn value). The changed marks are guarded by the
// task mutex. Ids outside a group and groups never added are ignored: nothing here trusts an id.
class ParamMirror {
public:
    // One word of a group's changed marks: bit b stands for id word * 64 + b.
    struct ChangedWord {
        uint8_t type;
        uint8_t group;
        uint16_t word;
        uint64_t ids;
    };

    // A bound on one group's table, so that a bad count cannot allocate without limit.
    static constexpr int32_t MAX_GROUP_IDS = 65536;

    ParamMirror();
    ~ParamMirror();
    ParamMirror(const ParamMirror&) = delete;
    ParamMirror& operator=(const ParamMirror&) = delete;

    // Before the task starts: ids 0..idCount-1 of (type, group), all 0. False for a group already
    // there or a count outside 1..MAX_GROUP_IDS.
    bool AddGroup(uint8_t type, uint8_t group, int32_t idCount);
    // Before the task starts: (type, group) as a second view of (type, owner)'s values, for a unit
    // that keeps one word per id however many groups number into it. Its ids are the owner's; a
    // store through either marks only the group it names. False when (type, group) is there
    // already or the owner is not (nor may the owner be a view itself).
    bool AddSharedGroup(uint8_t type, uint8_t group, uint8_t owner);
    // Before the task starts: storing `source` marks `dependant` changed too. False unless both
    // are in the mirror.
    bool AddDependant(const ParamAddress& source, const ParamAddress& dependant);

    // The words of (type, group) by id, for a store that keeps more per word (meters); empty for a
    // group not there. Written under the task mutex, like Set.
    std::span<std::atomic<int32_t>> Words(uint8_t type, uint8_t group);
    bool Has(uint8_t type, uint8_t group, int32_t id) const;
    // Any thread: the value, 0 for a parameter the mirror does not hold.
    int32_t Get(uint8_t type, uint8_t group, int32_t id) const;
    // Any thread: false, `value` untouched, for a parameter the mirror does not hold.
    bool Peek(uint8_t type, uint8_t group, int32_t id, int32_t& value) const;
    // Mutex held: stores the value and marks it and its dependants changed, also when the value
    // is the one already there. False for a parameter the mirror does not hold.
    bool Set(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // Mutex held: stores the value and marks it and its dependants changed only when it differs
    // from the one there. True when it did.
    bool Update(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // Mutex held: marks one parameter changed (not its dependants).
    bool Mark(uint8_t type, uint8_t group, int32_t id);
    // Mutex held: replaces `out` with every parameter marked since the last take, by ascending
    // (type, group) and then ascending id, and clears those marks. The work is in proportion to
    // the number of marks (and to a 64th of the number of groups and a 4096th of a marked group's
    // ids), not to the size of the mirror.
    void TakeChanges(std::vector<ParamAddress>& out);
    // Mutex held: the same marks a word at a time (the words with any mark, in the same order),
    // for a walk that takes a group's changes together; clears them.
    void TakeChangedWords(std::vector<ChangedWord>& out);

private:
    struct Group;
    struct Dependant {
        int32_t sourceId;
        Group* group;
        int32_t id;
    };
    // The fields a store reads come first, together at the start of the group.
    struct Group {
        Group(uint8_t t, uint8_t g, int32_t count, std::atomic<int32_t>* shared)
            : type(t), group(g), idCount(count), marks((static_cast<size_t>(count) + 63) / 64 * 64), sources(marks.size() / 64),
              summary((sources.size() + 63) / 64), own(shared ? 0 : static_cast<size_t>(count))
        {
            values = shared ? shared : own.data();
        }
        uint16_t Key() const { return static_cast<uint16_t>((type << 8) | group); }
        bool Holds(int32_t id) const { return static_cast<uint32_t>(id) < static_cast<uint32_t>(idCount); }

        uint8_t type;
        uint8_t group;
        bool view = false;
        bool hasDependants = false;                 // any id has: most groups have none
        int32_t idCount;
        uint32_t rank = 0;                          // place in ascending (type, group) order
        std::atomic<int32_t>* values = nullptr;     // written under the task mutex, read anywhere
        // The marks, guarded by the task mutex: byte id is 1 while id is marked (a whole number of
        // words of 64), and bit w % 64 of summary word w / 64 while word w (ids w * 64 onwards)
        // has any, so that a take skips the unmarked words.
        std::vector<uint8_t> marks;
        std::vector<uint64_t> sources;              // bit id % 64 of word id / 64: id has dependants
        std::vector<uint64_t> summary;
        std::vector<std::atomic<int32_t>> own;      // empty in a view of another group's values
        std::vector<Dependant> dependants;          // by source id; fixed once the task runs
    };

    using GroupsOfType = std::array<Group*, 256>;

    bool Insert(std::unique_ptr<Group> added);
    Group* Find(uint8_t type, uint8_t group) const;
    // Mutex held: Find, remembering the last group found (a dump or a block stores group by group);
    // for a group not there, an empty one that holds no id, so that a store tests only the id.
    Group& FindLocked(uint8_t type, uint8_t group);
    // FindLocked's call when the group is not the last one: kept out of the stores' loops.
    Group& FindAndRemember(uint32_t key);
    void MarkIn(Group& group, int32_t id);
    void MarkWithDependants(Group& group, int32_t id);
    // The dependants of `id` in `group`, if it has any.
    void MarkDependants(int32_t id, const Group& group);
    // Calls take(group, word, marks) for every group's marked words in ascending (type, group)
    // and word order and clears them.
    template <typename Take>
    void TakeMarkedWords(Take&& take);
    // The 64 marks from `marks` on as a word's bits, cleared.
    static uint64_t TakeWord(uint8_t* marks);

    // The layout is fixed once the task runs: every thread reads it without a lock.
    std::vector<std::unique_ptr<Group>> m_byRank;               // in ascending (type, group) order
    std::array<std::unique_ptr<GroupsOfType>, 256> m_byType;    // by preset type, then group
    // Guarded by the task mutex: bit r of word r / 64 is set while the group of rank r has marks,
    // so a take visits the groups in order without sorting them.
    std::vector<uint64_t> m_changedRanks;
    // Guarded by the task mutex: the group found last, by its key ((group << 8) | type; none: a key
    // no group has).
    Group* m_lastGroup = &m_none;
    uint32_t m_lastKey = NO_KEY;
    static constexpr uint32_t NO_KEY = 0x10000;
    Group m_none{0, 0, 0, nullptr};   // FindLocked's answer for a group not there: no id in it
};

// Inline, as every store of a dump or a block comes through these: a store that calls costs as
// much again as the widgets' notification of its change.
inline ParamMirror::Group& ParamMirror::FindLocked(uint8_t type, uint8_t group)
{
    // The cache's own key, in the order the two bytes lie in a ParamAddress.
    const uint32_t key = (static_cast<uint32_t>(group) << 8) | type;
    if (key != m_lastKey) [[unlikely]]
        return FindAndRemember(key);
    return *m_lastGroup;
}

// The summary and the group's rank are marked only by the first mark of a word, so that a run of
// stores (a dump, a block) writes one word of summary each. The mark itself is a byte of its own,
// written without reading it: a run of stores marking bits of one word would each wait for the
// last one's write of it.
inline void ParamMirror::MarkIn(Group& group, int32_t id)
{
    const auto at = static_cast<size_t>(id);
    const size_t word = at / 64;
    uint64_t& summary = group.summary[word / 64];
    const uint64_t wordBit = uint64_t{1} << (word % 64);
    if ((summary & wordBit) == 0) [[unlikely]] {
        if (summary == 0)   // else the group's rank is marked already
            m_changedRanks[group.rank / 64] |= uint64_t{1} << (group.rank % 64);
        summary |= wordBit;
    }
    group.marks[at] = 1;
}

inline void ParamMirror::MarkWithDependants(Group& g, int32_t id)
{
    MarkIn(g, id);
    // A flag tells whether the group has dependants at all (most have none); the call looks
    // for the id's.
    if (g.hasDependants) [[unlikely]]
        MarkDependants(id, g);
}

inline bool ParamMirror::Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Group& g = FindLocked(type, group);
    if (!g.Holds(id)) [[unlikely]]
        return false;
    g.values[id].store(value, std::memory_order_relaxed);
    MarkWithDependants(g, id);
    return true;
}
