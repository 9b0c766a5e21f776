/*
 * Keeps the control and status words of a unit whose engines each own a block of ids, and routes
 * reads and writes by preset type, group and id. The constructor declares the mirror's groups from
 * the rules, and the getter, setter and reset then work on those. A write is stored in the range
 * its id falls in and its dependants are marked; an id without a word is refused or only marked,
 * as the rules say.
 */
#include "device/avocet/AvocetEngineBlockTask.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "platform/posix/SysLog.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t ALGORITHM_OFFSET = AvocetParamGroupEngGeneral::ALGORITHM_OFFSET;
constexpr int32_t ENGINE_GENERAL_IDS = AvocetParamGroupEngGeneral::BLOCK_IDS;
constexpr uint8_t ENGINE_GENERAL = AvocetParamGroupEngGeneral::GROUP;
constexpr int32_t USER_FADERS = 6;   // the words after an engine's algorithm word, -1 until set
constexpr int32_t NO_FADER = -1;

bool Within(int32_t id, const AvocetIdModule& range)
{
    return id >= range.first && id <= range.last;
}

}  // namespace

AvocetEngineBlockTask::AvocetEngineBlockTask(DeviceBaseBall* ball, const Rules& rules)
    : AvocetUnitTask(ball, rules.unit), m_rules(rules)
{
    DeclareGroups();
}

AvocetEngineBlockTask::~AvocetEngineBlockTask() = default;

void AvocetEngineBlockTask::DeclareGroups()
{
    ParamMirror& mirror = GetMirror();
    // Words are indexed by the id itself, not by its offset in the block, so a group needs last +
    // 1 of them: the block 318 to 455 gets 456 words.
    const auto words = [&](int32_t last) { return m_rules.groupWords > 0 ? m_rules.groupWords : last + 1; };
    mirror.AddGroup(PRESET_SCENE, 0, words(m_rules.scene.last));
    mirror.AddGroup(PRESET_ROUTING, 0, words(m_rules.routing.last));
    for (int e = 0; e < Engines(); ++e) {
        const uint8_t type = static_cast<uint8_t>(PRESET_ENGINE_1 + e);
        const uint8_t* groups = m_rules.engineGroups[e];
        // Only the engine's first group gets words of its own; the others are views of it, so a
        // value written through one group reads the same through another.
        mirror.AddGroup(type, groups[0], words(m_rules.engines[static_cast<size_t>(e)].last));
        for (int g = 1; g < m_rules.engineGroupCounts[e]; ++g)
            mirror.AddSharedGroup(type, groups[g], groups[0]);
    }
}

// Null for the system, scene and routing types and for types past the last engine; with four
// engines, types 3 to 6 give blocks 0 to 3.
const AvocetEngineBlockTask::EngineBlock* AvocetEngineBlockTask::EngineOf(uint8_t type) const
{
    return type >= PRESET_ENGINE_1 && type < PRESET_ENGINE_1 + Engines() ? &m_rules.engines[type - PRESET_ENGINE_1] : nullptr;
}

bool AvocetEngineBlockTask::AcceptsGroup(int engine, uint8_t group) const
{
    const uint8_t* groups = m_rules.engineGroups[engine];
    return std::find(groups, groups + m_rules.engineGroupCounts[engine], group) != groups + m_rules.engineGroupCounts[engine];
}

bool AvocetEngineBlockTask::IsSystemId(int32_t id) const
{
    return std::any_of(m_rules.systemIds.begin(), m_rules.systemIds.end(), [id](const AvocetIdModule& r) { return Within(id, r); });
}

// ---- the store ----

int32_t AvocetEngineBlockTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM)
        return group == SYSTEMGROUP_GENERAL && IsSystemId(id) ? mirror.Get(type, group, id) : 0;
    if (type == PRESET_SCENE) {
        if (group != 0)
            return 0;
        if (Within(id, m_rules.scene))
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: %s::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i", Family(), id);
        return 0;
    }
    if (type == PRESET_ROUTING) {
        if (Within(id, m_rules.routing))
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: %s::GetParamValue(): Device::PRESET_ROUTING. paramID: %i", Family(), id);
        return 0;
    }
    const EngineBlock* e = EngineOf(type);
    if (!e)
        return 0;
    const int engine = type - PRESET_ENGINE_1;
    // The caller's group does not affect the result, as an engine's groups share one block; it
    // only appears in the warning.
    if (id >= e->base && id <= e->last)
        return mirror.Get(type, m_rules.engineGroups[engine][0], id);
    static const char* const kWarnings[MAX_ENGINES] = {
        "WARNING: %s::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): PRESET_ENGINE_3, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): PRESET_ENGINE_4, paramGroup: %d, paramID: %d",
    };
    SysLog::Write(kWarnings[engine], Family(), static_cast<int>(group), id);
    return 0;
}

void AvocetEngineBlockTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (IsBlocked())
        return;
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM) {
        if (group != SYSTEMGROUP_GENERAL) {
            // Group 0 is refused under either rule. Another group marks its dependants when the
            // rules allow it, but nothing is stored.
            if (group == 0 || !m_rules.marksWhatItKeepsNot) {
                SysLog::Write("WARNING: %s::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", Family(), id);
                return;
            }
            MarkDependants(type, group, id);
            return;
        }
        // Version and counted ids are tested before IsSystemId because they can lie in the system
        // ranges too: in the four-engine tables 0 is inside 0 to 77. Caught there first, a version
        // word would never reach OnVersionWord and a meter word would not be counted.
        if (id == CONTROL_VERSION || id == STATUS_VERSION) {
            mirror.Set(type, group, id, value);
            OnVersionWord(id, value);
        } else if (Within(id, m_rules.countedIds)) {
            mirror.Set(type, group, id, value);
            Meters().Count(id);
        } else if (IsSystemId(id)) {
            // A false from Update ends the write, so neither the meter value nor the dependants
            // below are touched.
            if (!mirror.Update(type, group, id, value))
                return;
        } else {
            // Ids the system group does not store (the engines', the router and processing meters).
            if (m_rules.marksWhatItKeepsNot) {
                mirror.Mark(type, group, id);
                MarkDependants(type, group, id);
            }
            return;
        }
        // Six status words also feed meter 0: id 2025 goes to index 2 and 2030 to index 7. A write
        // of word 26 puts index 2 back to 0, whatever the value written.
        if (id >= 2025 && id <= 2030)
            SetMeterValue(0, id - 2023, value);
        else if (id == 26)
            SetMeterValue(0, 2, 0);
        MarkDependants(type, group, id);
        return;
    }
    if (type == PRESET_SCENE || type == PRESET_ROUTING) {
        if (type == PRESET_SCENE && group != 0)
            return;
        if (Within(id, type == PRESET_SCENE ? m_rules.scene : m_rules.routing))
            mirror.Set(type, 0, id, value);
        else if (m_rules.marksWhatItKeepsNot)
            mirror.Mark(type, 0, id);
        else
            return;
        MarkDependants(type, 0, id);
        return;
    }
    if (EngineOf(type)) {
        SetEngineValue(type, group, id, value);
        return;
    }
    if (m_rules.marksWhatItKeepsNot)
        MarkDependants(type, group, id);
}

void AvocetEngineBlockTask::SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    ParamMirror& mirror = GetMirror();
    const int engine = type - PRESET_ENGINE_1;
    // The group is checked against the engine the type names, before the pair rule can move the
    // word to another engine.
    if (!AcceptsGroup(engine, group)) {
        SysLog::Write("WARNING: %s::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: %i , paramID: %i",
                      Family(), static_cast<int>(group), id);
        return;
    }
    // The id's own engine: the type's, or with paired ids its pair's when the id is in that block.
    int owner = engine;
    // Flipping the lowest bit pairs engine 0 with 1 and 2 with 3. With blocks 318 to 455 and 456
    // to 593, id 500 sent for engine 0 is stored under engine 1, type 4. The test against
    // Engines() keeps an unpaired last engine from indexing past the blocks.
    const int pair = engine ^ 1;
    if (m_rules.pairedEngineIds && pair < Engines() && id >= m_rules.engines[static_cast<size_t>(pair)].base
        && id <= m_rules.engines[static_cast<size_t>(pair)].last)
        owner = pair;
    const EngineBlock& e = m_rules.engines[static_cast<size_t>(owner)];
    if (id < e.base || id > e.last) {
        if (m_rules.marksWhatItKeepsNot) {
            mirror.Mark(type, group, id);
            MarkDependants(type, group, id);
        }
        return;
    }
    const uint8_t storeType = static_cast<uint8_t>(PRESET_ENGINE_1 + owner);
    const bool algorithm = id == e.base + ALGORITHM_OFFSET;
    // The first words of a block are marked under the engine-general group whatever group they
    // came with; the algorithm word keeps the caller's group. An owner that does not file into the
    // chosen group gets its store group instead.
    uint8_t markGroup = id - e.base < ENGINE_GENERAL_IDS && !algorithm ? ENGINE_GENERAL : group;
    if (!AcceptsGroup(owner, markGroup))
        markGroup = m_rules.engineGroups[owner][0];
    if (algorithm) {
        mirror.Set(storeType, markGroup, id, value);
        // The editors follow the algorithm through the engine-general group as well.
        mirror.Mark(storeType, ENGINE_GENERAL, id);
    } else if (!mirror.Update(storeType, markGroup, id, value)) {
        return;
    }
    MarkDependants(storeType, markGroup, id);
}

void AvocetEngineBlockTask::ResetStore()
{
    OnReadingStarts();
    for (uint8_t type = PRESET_SYSTEM; type < PRESET_ENGINE_1 + Engines(); ++type) {
        const uint8_t group = type == PRESET_SYSTEM ? SYSTEMGROUP_GENERAL
                              : type <= PRESET_ROUTING ? 0 : m_rules.engineGroups[type - PRESET_ENGINE_1][0];
        // These stores go straight to the words and mark nothing. One group per engine is enough,
        // since its other groups view the same words.
        for (std::atomic<int32_t>& word : GetMirror().Words(type, group))
            word.store(0, std::memory_order_relaxed);
        if (const EngineBlock* e = EngineOf(type)) {
            std::span<std::atomic<int32_t>> words = GetMirror().Words(type, group);
            // Runs after the zeroing, which would otherwise wipe the -1. Where the algorithm word
            // is id 343, ids 344 to 349 are set; the size test covers a fixed groupWords that ends
            // before the block does.
            for (int32_t id = e->base + ALGORITHM_OFFSET + 1; id <= e->base + ALGORITHM_OFFSET + USER_FADERS; ++id)
                if (static_cast<size_t>(id) < words.size())
                    words[static_cast<size_t>(id)].store(NO_FADER, std::memory_order_relaxed);
        }
    }
    Meters().Reset();
    ResetPeaks();
    m_ids.SetHostLayouts(m_rules.controlHostOnReset, m_rules.statusHostOnReset);
    DropHistoryReads();
}

// ---- the reading ----

uint8_t AvocetEngineBlockTask::GroupNamedBy(uint8_t type, int32_t word)
{
    if (!m_rules.knownGroupsOnly)
        return AvocetUnitTask::GroupNamedBy(type, word);
    // A word outside 0 to 255 becomes 0 instead of being cut to a byte, so 257 cannot pass for
    // group 1.
    const uint8_t group = word >= 0 && word <= UINT8_MAX ? static_cast<uint8_t>(word) : 0;
    return EngineOf(type) && AcceptsGroup(type - PRESET_ENGINE_1, group) ? group : 0;
}

bool AvocetEngineBlockTask::RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count)
{
    return RequestRadarHistory(engineKind == 5 ? 0 : 1, first, count);
}
