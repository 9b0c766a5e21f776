/*
 * Stores parameter values in per-group tables and gathers the marks of changed ones. A store finds
 * its group, writes the value and sets a mark byte, a summary bit for the mark's word and a bit
 * for the group's rank; a take walks those three levels from the top down and clears them. The
 * groups and dependants have to be added first, since stores and takes rely on the ranks and
 * pointers set up then.
 */
#include "comm/sync/ParamMirror.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

ParamMirror::ParamMirror() = default;
ParamMirror::~ParamMirror() = default;

bool ParamMirror::AddGroup(uint8_t type, uint8_t group, int32_t idCount)
{
    if (idCount < 1 || idCount > MAX_GROUP_IDS || Find(type, group))
        return false;
    return Insert(std::make_unique<Group>(type, group, idCount, nullptr));
}

bool ParamMirror::AddSharedGroup(uint8_t type, uint8_t group, uint8_t owner)
{
    Group* store = Find(type, owner);
    // A view may not own another view, so each shared table has one group whose `own` vector holds
    // it.
    if (!store || store->view || Find(type, group))
        return false;
    // The view borrows the owner's value pointer but gets marks of its own, so the two groups
    // report changes separately.
    auto added = std::make_unique<Group>(type, group, store->idCount, store->values);
    added->view = true;
    return Insert(std::move(added));
}

bool ParamMirror::Insert(std::unique_ptr<Group> added)
{
    std::unique_ptr<GroupsOfType>& groups = m_byType[added->type];
    if (!groups)
        groups = std::make_unique<GroupsOfType>();   // all null
    (*groups)[added->group] = added.get();
    // The raw pointer in the type table stays good when this vector grows or shifts, because the
    // groups themselves live on the heap.
    const auto at = std::upper_bound(m_byRank.begin(), m_byRank.end(), added->Key(),
                                     [](uint16_t key, const std::unique_ptr<Group>& g) { return key < g->Key(); });
    m_byRank.insert(at, std::move(added));
    // An insertion shifts the rank of each later group, so ranks are renumbered and the changed
    // bits rebuilt from the summaries. Marks set before the insertion therefore survive it.
    m_changedRanks.assign((m_byRank.size() + 63) / 64, 0);
    for (size_t r = 0; r < m_byRank.size(); ++r) {
        Group& g = *m_byRank[r];
        g.rank = static_cast<uint32_t>(r);
        if (std::any_of(g.summary.begin(), g.summary.end(), [](uint64_t w) { return w != 0; }))
            m_changedRanks[r / 64] |= uint64_t{1} << (r % 64);
    }
    return true;
}

bool ParamMirror::AddDependant(const ParamAddress& source, const ParamAddress& dependant)
{
    Group* from = Find(source.type, source.group);
    Group* to = Find(dependant.type, dependant.group);
    if (!from || !to || !from->Holds(source.id) || !to->Holds(dependant.id))
        return false;
    // Keeps the list sorted by source id, which MarkDependants' equal_range needs; entries of the
    // same source stay in the order they were added.
    const auto at = std::upper_bound(from->dependants.begin(), from->dependants.end(), source.id,
                                     [](int32_t id, const Dependant& d) { return id < d.sourceId; });
    from->dependants.insert(at, Dependant{source.id, to, dependant.id});
    // Source id 130 sets bit 2 of word 2.
    from->sources[static_cast<size_t>(source.id) / 64] |= uint64_t{1} << (source.id % 64);
    from->hasDependants = true;
    return true;
}

ParamMirror::Group* ParamMirror::Find(uint8_t type, uint8_t group) const
{
    const std::unique_ptr<GroupsOfType>& groups = m_byType[type];
    return groups ? (*groups)[group] : nullptr;
}

[[gnu::noinline]] ParamMirror::Group& ParamMirror::FindAndRemember(uint32_t key)
{
    // The key holds the type in its low byte and the group above it: 0x0503 is type 3, group 5.
    Group* found = Find(static_cast<uint8_t>(key & 0xff), static_cast<uint8_t>(key >> 8));
    // A miss is not remembered, so the cached group stays usable for the next store.
    if (!found)
        return m_none;
    m_lastGroup = found;
    m_lastKey = key;
    return *found;
}

void ParamMirror::MarkDependants(int32_t id, const Group& g)
{
    // One bit test spares the search for the ids of this group that have no dependants.
    if (!(g.sources[static_cast<size_t>(id) / 64] & uint64_t{1} << (id % 64)))
        return;
    const auto [first, last] =
        std::equal_range(g.dependants.begin(), g.dependants.end(), Dependant{id, nullptr, 0},
                         [](const Dependant& a, const Dependant& b) { return a.sourceId < b.sourceId; });
    // Uses MarkIn, not MarkWithDependants: dependants of a dependant are not followed, so two
    // parameters that name each other cannot loop.
    for (auto d = first; d != last; ++d)
        MarkIn(*d->group, d->id);
}

std::span<std::atomic<int32_t>> ParamMirror::Words(uint8_t type, uint8_t group)
{
    Group* g = Find(type, group);
    if (!g)
        return {};
    return {g->values, static_cast<size_t>(g->idCount)};
}

bool ParamMirror::Has(uint8_t type, uint8_t group, int32_t id) const
{
    const Group* g = Find(type, group);
    return g && g->Holds(id);
}

int32_t ParamMirror::Get(uint8_t type, uint8_t group, int32_t id) const
{
    int32_t value = 0;
    Peek(type, group, id, value);
    return value;
}

bool ParamMirror::Peek(uint8_t type, uint8_t group, int32_t id, int32_t& value) const
{
    const Group* g = Find(type, group);
    if (!g || !g->Holds(id))
        return false;
    value = g->values[id].load(std::memory_order_relaxed);
    return true;
}

bool ParamMirror::Update(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Group& g = FindLocked(type, group);
    if (!g.Holds(id))
        return false;
    std::atomic<int32_t>& stored = g.values[id];
    // Relaxed order is enough here, because the task mutex already puts the writers in sequence.
    if (stored.load(std::memory_order_relaxed) == value)
        return false;
    stored.store(value, std::memory_order_relaxed);
    MarkWithDependants(g, id);
    return true;
}

bool ParamMirror::Mark(uint8_t type, uint8_t group, int32_t id)
{
    Group& g = FindLocked(type, group);
    if (!g.Holds(id))
        return false;
    MarkIn(g, id);
    return true;
}

uint64_t ParamMirror::TakeWord(uint8_t* marks)
{
    uint64_t ids = 0;
#if defined(__SSE2__)
    // Sixteen marks at a time: each byte's low bit moved to its top, where one instruction
    // gathers them.
    for (size_t k = 0; k < 4; ++k) {
        auto* at = reinterpret_cast<__m128i*>(marks + k * 16);
        const __m128i sixteen = _mm_loadu_si128(at);
        // SSE2 has no shift for single bytes. The 64-bit shift serves because a mark is 0 or 1, so
        // no set bit crosses into the next byte.
        ids |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi64(sixteen, 7)))} << (k * 16);
        _mm_storeu_si128(at, _mm_setzero_si128());
    }
#else
    for (size_t k = 0; k < 64; ++k)
        ids |= uint64_t{marks[k]} << k;
    std::memset(marks, 0, 64);
#endif
    return ids;
}

template <typename Take>
void ParamMirror::TakeMarkedWords(Take&& take)
{
    for (size_t rankWord = 0; rankWord < m_changedRanks.size(); ++rankWord) {
        // Clearing the lowest set bit each round visits ranks in ascending order, and ranks follow
        // (type, group).
        for (uint64_t ranks = m_changedRanks[rankWord]; ranks != 0; ranks &= ranks - 1) {
            Group& g = *m_byRank[rankWord * 64 + static_cast<size_t>(std::countr_zero(ranks))];
            for (size_t s = 0; s < g.summary.size(); ++s) {
                for (uint64_t words = g.summary[s]; words != 0; words &= words - 1) {
                    // Summary word 1, bit 3 is word 67, which starts at id 4288.
                    const size_t word = s * 64 + static_cast<size_t>(std::countr_zero(words));
                    // The mark table is rounded up to whole words, so the last one can be read in
                    // full: 100 ids have 128 bytes.
                    uint8_t* const marks = g.marks.data() + word * 64;
                    take(g, word, TakeWord(marks));
                }
                g.summary[s] = 0;
            }
        }
        m_changedRanks[rankWord] = 0;
    }
}

void ParamMirror::TakeChanges(std::vector<ParamAddress>& out)
{
    out.clear();
    TakeMarkedWords([&out](const Group& g, size_t word, uint64_t marked) {
        const auto first = static_cast<int32_t>(word * 64);
        // All 64 bits can be set only if all 64 ids exist, as marks past idCount are never made.
        if (marked == ~uint64_t{0}) {   // a whole word (a dump, a block): counted, not searched
            for (int32_t id = first; id < first + 64; ++id)
                out.push_back(ParamAddress{g.type, g.group, id});
        } else {
            for (uint64_t ids = marked; ids != 0; ids &= ids - 1)
                out.push_back(ParamAddress{g.type, g.group, first + std::countr_zero(ids)});
        }
    });
}

void ParamMirror::TakeChangedWords(std::vector<ChangedWord>& out)
{
    out.clear();
    TakeMarkedWords([&out](const Group& g, size_t word, uint64_t marked) {
        // The index fits 16 bits: 65536 ids make 1024 words.
        out.push_back(ChangedWord{g.type, g.group, static_cast<uint16_t>(word), marked});
    });
}
