#include "comm/sync/ParamMirror.h"

#include <algorithm>

namespace {

uint16_t KeyOf(uint8_t type, uint8_t group)
{
    return static_cast<uint16_t>((type << 8) | group);
}

}  // namespace

ParamMirror::ParamMirror() = default;
ParamMirror::~ParamMirror() = default;

bool ParamMirror::AddGroup(uint8_t type, uint8_t group, int32_t idCount)
{
    if (idCount < 1 || idCount > MAX_GROUP_IDS)
        return false;
    const uint16_t key = KeyOf(type, group);
    const auto at = std::lower_bound(m_groups.begin(), m_groups.end(), key,
                                     [](const std::unique_ptr<Group>& g, uint16_t k) { return g->Key() < k; });
    if (at != m_groups.end() && (*at)->Key() == key)
        return false;
    m_groups.insert(at, std::make_unique<Group>(type, group, idCount));
    return true;
}

bool ParamMirror::AddDependant(const ParamAddress& source, const ParamAddress& dependant)
{
    Group* from = Find(source.type, source.group);
    Group* to = Find(dependant.type, dependant.group);
    if (!from || !to || !from->Holds(source.id) || !to->Holds(dependant.id))
        return false;
    const auto at = std::upper_bound(from->dependants.begin(), from->dependants.end(), source.id,
                                     [](int32_t id, const Dependant& d) { return id < d.sourceId; });
    from->dependants.insert(at, Dependant{source.id, to, dependant.id});
    return true;
}

ParamMirror::Group* ParamMirror::Find(uint8_t type, uint8_t group) const
{
    const uint16_t key = KeyOf(type, group);
    const auto at = std::lower_bound(m_groups.begin(), m_groups.end(), key,
                                     [](const std::unique_ptr<Group>& g, uint16_t k) { return g->Key() < k; });
    return at != m_groups.end() && (*at)->Key() == key ? at->get() : nullptr;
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
    value = g->values[static_cast<size_t>(id)].load(std::memory_order_relaxed);
    return true;
}

bool ParamMirror::Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    Group* g = Find(type, group);
    if (!g || !g->Holds(id))
        return false;
    g->values[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
    MarkIn(*g, id);
    if (!g->dependants.empty()) {
        const auto [first, last] = std::equal_range(
            g->dependants.begin(), g->dependants.end(), Dependant{id, nullptr, 0},
            [](const Dependant& a, const Dependant& b) { return a.sourceId < b.sourceId; });
        for (auto d = first; d != last; ++d)
            MarkIn(*d->group, d->id);
    }
    return true;
}

bool ParamMirror::Mark(uint8_t type, uint8_t group, int32_t id)
{
    Group* g = Find(type, group);
    if (!g || !g->Holds(id))
        return false;
    MarkIn(*g, id);
    return true;
}

void ParamMirror::MarkIn(Group& group, int32_t id)
{
    if (group.changed.IsMarked(id))
        return;
    group.changed.Mark(id);
    if (group.marked.empty())
        m_changedGroups.push_back(&group);
    group.marked.push_back(id);
}

void ParamMirror::TakeChanges(std::vector<ParamAddress>& out)
{
    out.clear();
    std::sort(m_changedGroups.begin(), m_changedGroups.end(),
              [](const Group* a, const Group* b) { return a->Key() < b->Key(); });
    for (Group* g : m_changedGroups) {
        std::sort(g->marked.begin(), g->marked.end());
        for (int32_t id : g->marked) {
            out.push_back(ParamAddress{g->type, g->group, id});
            g->changed.Unmark(id);
        }
        g->marked.clear();
    }
    m_changedGroups.clear();
}
