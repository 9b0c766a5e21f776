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

private:
    struct Group;
    struct Dependant {
        int32_t sourceId;
        Group* group;
        int32_t id;
    };
    struct Group {
        Group(uint8_t t, uint8_t g, int32_t count, std::atomic<int32_t>* shared)
            : type(t), group(g), idCount(count), own(shared ? 0 : static_cast<size_t>(count)),
              values(shared ? shared : own.data()), bits((static_cast<size_t>(count) + 63) / 64),
              summary((bits.size() + 63) / 64), sources(bits.size())
        {
        }
        uint16_t Key() const { return static_cast<uint16_t>((type << 8) | group); }
        bool Holds(int32_t id) const { return static_cast<uint32_t>(id) < static_cast<uint32_t>(idCount); }

        uint8_t type;
        uint8_t group;
        int32_t idCount;
        uint32_t rank = 0;                          // place in ascending (type, group) order
        std::vector<std::atomic<int32_t>> own;      // empty in a view of another group's values
        std::atomic<int32_t>* values;               // written under the task mutex, read anywhere
        bool view = false;
        // The marks, guarded by the task mutex: bit id % 64 of word id / 64, and bit w % 64 of
        // summary word w / 64 while word w has any, so that a take skips the unmarked words.
        std::vector<uint64_t> bits;
        std::vector<uint64_t> summary;
        std::vector<Dependant> dependants;          // by source id; fixed once the task runs
        std::vector<uint64_t> sources;              // bit id % 64 of word id / 64: id has dependants
    };

    using GroupsOfType = std::array<Group*, 256>;

    bool Insert(std::unique_ptr<Group> added);
    Group* Find(uint8_t type, uint8_t group) const;
    // Mutex held: Find, remembering the last group found (a dump or a block stores group by group).
    Group* FindLocked(uint8_t type, uint8_t group);
    void MarkIn(Group& group, int32_t id);
    void MarkWithDependants(Group& group, int32_t id);
    // Moves the group's marks to `out` in ascending id order and clears them.
    static void TakeGroup(Group& group, std::vector<ParamAddress>& out);

    // The layout is fixed once the task runs: every thread reads it without a lock.
    std::vector<std::unique_ptr<Group>> m_byRank;               // in ascending (type, group) order
    std::array<std::unique_ptr<GroupsOfType>, 256> m_byType;    // by preset type, then group
    // Guarded by the task mutex: bit r of word r / 64 is set while the group of rank r has marks,
    // so a take visits the groups in order without sorting them.
    std::vector<uint64_t> m_changedRanks;
    // Guarded by the task mutex: the group found last, by its key ((type << 8) | group; none: a key
    // no group has).
    Group* m_lastGroup = nullptr;
    uint32_t m_lastKey = NO_KEY;
    static constexpr uint32_t NO_KEY = 0x10000;
};
