/*
 * Keeps a local store of a four-engine unit's words and fills it in stages. RequestStage asks for
 * the current stage's blocks, ParseHvMsgCmdRspRead files the replies, and the reply a stage waits
 * for calls NextStage. System, scene, routing and engine ids share one number line, so an id's
 * range decides where it may be stored. The version stage has to come first, since it clears the
 * store and sets the layouts its reads are addressed with. m_rules holds what differs between
 * families; m_requestStage is in the family's numbering and goes through StageOf before it is
 * compared with a Stage.
 */
#include "device/avocet/AvocetFourEngineTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetFourEngineTables.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;
using Task = AvocetFourEngineTask;

constexpr int CONTROL_TEXTS = 10;   // the last control module
constexpr int32_t ALGORITHM_OFFSET = AvocetParamGroupEngGeneral::ALGORITHM_OFFSET;
constexpr int32_t ENGINE_GENERAL_IDS = AvocetParamGroupEngGeneral::BLOCK_IDS;
constexpr uint8_t ENGINE_GENERAL = AvocetParamGroupEngGeneral::GROUP;
constexpr int32_t USER_FADERS = 6;   // the words after an engine's algorithm word, -1 until set
constexpr int32_t NO_FADER = -1;

// The gap from 78 to 593 belongs to the scene (78 to 114), the routing (115 to 191) and the
// engines (192 to 593), so 77 and 594 are system ids while 78 and 593 are not. Reads and writes
// both use this test, which keeps them agreed on what the system group stores.
bool IsSystemId(int32_t id)
{
    return (id >= 0 && id <= 77) || (id >= 594 && id <= 811) || (id >= 2000 && id <= 2099) || (id >= 2144 && id <= 2955)
           || (id >= 3660 && id <= avocet4::STATUS_LAST);
}

// Indexed by Stage, so the entries must stay in the order of the enum, one for each value from 0
// to REQ_DONE (19).
constexpr const char* kStageNames[] = {
    "REQ_VERSION = REQ_FIRST", "REQ_VERSION_CHECK", "REQ_SYSTEM_CONTROL", "REQ_SCENE_EDIT", "REQ_ROUTING_EDIT",
    "REQ_ENGINE_1_EDIT", "REQ_ENGINE_2_EDIT", "REQ_ENGINE_3_EDIT", "REQ_ENGINE_4_EDIT", "REQ_SYSTEM_STATUS",
    "REQ_SCENE_BANKINFOS", "REQ_ROUTING_BANKINFOS", "REQ_PROCESSING_BANKINFOS", "REQ_METERING_BANKINFOS",
    "REQ_SCENE_PRESETHEADERS", "REQ_ROUTING_PRESETHEADERS", "REQ_PROCESSING_PRESETHEADERS",
    "REQ_METERING_PRESETHEADERS", "REQ_STARTMETER", "REQ_DONE",
};

// The control module a stage of the engine and scene readings waits for.
constexpr int kStageModule[] = {-1, -1, CONTROL_TEXTS, 3, 4, 7, 8, 5, 6};

// The engines' loudness-meter modules in the program's numbering: their first status ids.

}  // namespace

// Ordered by preset type from PRESET_ENGINE_1, not by id: engines 3 and 4 have the lower blocks.
// The order also makes the pairs, since SetEngineValue finds the partner as index ^ 1 (0 with 1, 2
// with 3).
const AvocetFourEngineTask::EngineBlock AvocetFourEngineTask::kEngines[4] = {
    {318, 455, 7},
    {456, 593, 8},
    {192, 254, 5},
    {255, 317, 6},
};

const char* AvocetFourEngineTask::NameOf(Stage stage)
{
    return stage >= REQ_VERSION && stage <= REQ_DONE ? kStageNames[stage] : "";
}

// With a stageGap of 1, REQ_SYSTEM_CONTROL stays 2 while REQ_SCENE_EDIT goes from 3 to 4 and
// REQ_DONE from 19 to 20.
int32_t AvocetFourEngineTask::StageIndex(Stage stage) const
{
    return stage >= REQ_SCENE_EDIT ? stage + m_rules.stageGap : stage;
}

// The inverse of StageIndex. With a gap of 1, number 4 gives stage 3, while number 3 falls in the
// gap and gives -1, as does a number below 0 or above 20. The result must be tested before it
// indexes a table.
int32_t AvocetFourEngineTask::StageOf(int32_t index) const
{
    if (index < 0 || index > REQ_DONE + m_rules.stageGap)
        return -1;
    if (index < REQ_SCENE_EDIT)
        return index;
    if (index < REQ_SCENE_EDIT + m_rules.stageGap)
        return -1;
    return index - m_rules.stageGap;
}

const char* AvocetFourEngineTask::StageName(int32_t index) const
{
    const int32_t stage = StageOf(index);
    return stage < 0 ? "" : kStageNames[stage];
}

// The base gets its Config from the argument because m_rules is not yet constructed when the base
// is.
AvocetFourEngineTask::AvocetFourEngineTask(DeviceBaseBall* ball, const Rules& rules)
    : AvocetUnitTask(ball, rules.unit), m_rules(rules)
{
    DeclareGroups();
}

AvocetFourEngineTask::~AvocetFourEngineTask() = default;

// Words are indexed by the id itself, with no offset, so a group is sized by its last id plus one:
// 115 for scene ids up to 114, 192 for routing ids up to 191.
void AvocetFourEngineTask::DeclareGroups()
{
    ParamMirror& mirror = GetMirror();
    mirror.AddGroup(PRESET_SCENE, 0, 115);
    mirror.AddGroup(PRESET_ROUTING, 0, 192);
    for (int e = 0; e < 4; ++e) {
        const uint8_t type = static_cast<uint8_t>(PRESET_ENGINE_1 + e);
        const uint8_t* groups = m_rules.engineGroups[e];
        mirror.AddGroup(type, groups[0], kEngines[e].last + 1);
        // The engine's further groups share the words of its first, so a value written under one
        // group is read under the others too.
        for (int g = 1; g < m_rules.engineGroupCounts[e]; ++g)
            mirror.AddSharedGroup(type, groups[g], groups[0]);
    }
}

// The result points into kEngines, so a caller gets the engine's index 0 to 3 by subtracting
// kEngines.
const AvocetFourEngineTask::EngineBlock* AvocetFourEngineTask::EngineOf(uint8_t type) const
{
    return type >= PRESET_ENGINE_1 && type < PRESET_ENGINE_1 + 4 ? &kEngines[type - PRESET_ENGINE_1] : nullptr;
}

// The engine is an index from 0 to 3. Entries of the row past engineGroupCounts[engine] are
// ignored.
bool AvocetFourEngineTask::AcceptsGroup(int engine, uint8_t group) const
{
    const uint8_t* groups = m_rules.engineGroups[engine];
    return std::find(groups, groups + m_rules.engineGroupCounts[engine], group) != groups + m_rules.engineGroupCounts[engine];
}

// ---- the store ----

int32_t AvocetFourEngineTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM)
        return group == SYSTEMGROUP_GENERAL && IsSystemId(id) ? mirror.Get(type, group, id) : 0;
    if (type == PRESET_SCENE) {
        if (group != 0)
            return 0;
        if (id >= 78 && id <= 114)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: %s::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i", Family(), id);
        return 0;
    }
    if (type == PRESET_ROUTING) {
        if (id >= 115 && id <= 191)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: %s::GetParamValue(): Device::PRESET_ROUTING. paramID: %i", Family(), id);
        return 0;
    }
    const EngineBlock* e = EngineOf(type);
    if (!e)
        return 0;
    const int engine = static_cast<int>(e - kEngines);
    // The group asked for matters only to the warning, since the engine's groups share their words
    // and the first serves for them all. A pair's id has to be read with the pair's type, even
    // when pairedEngineIds lets a write take it under this one.
    if (id >= e->base && id <= e->last)
        return mirror.Get(type, m_rules.engineGroups[engine][0], id);
    static const char* const kWarnings[] = {
        "WARNING: %s::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): PRESET_ENGINE_3, paramGroup: %d, paramID: %d",
        "WARNING: %s::GetParamValue(): PRESET_ENGINE_4, paramGroup: %d, paramID: %d",
    };
    SysLog::Write(kWarnings[engine], Family(), static_cast<int>(group), id);
    return 0;
}

void AvocetFourEngineTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (IsBlocked())
        return;
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM) {
        if (group != SYSTEMGROUP_GENERAL) {
            // Group 0 is refused in every family. Another group gets as far as its dependants when
            // marksWhatItKeepsNot is set, but no word is stored for it.
            if (group == 0 || !m_rules.marksWhatItKeepsNot) {
                SysLog::Write("WARNING: %s::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", Family(), id);
                return;
            }
            MarkDependants(type, group, id);
            return;
        }
        // The version words go through Set, not Update, so OnVersionWord runs at every report and
        // the family can choose the layouts again after ResetStore has put the defaults back. This
        // test must precede IsSystemId, which also covers ids 0 and 2000.
        if (id == CONTROL_VERSION || id == STATUS_VERSION) {
            mirror.Set(type, group, id, value);
            OnVersionWord(id, value);
        } else if (id >= 2144 && id <= 2955) {
            // These ids are counted at each arrival; the Update branch below could return early
            // and skip the count.
            mirror.Set(type, group, id, value);
            Meters().Count(id);
        } else if (IsSystemId(id)) {
            // A false from Update ends the call, so neither the meter values nor the dependants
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
        // Ids 2025 to 2030 feed meter values 2 to 7, for example 2025 - 2023 = 2. A stored write
        // of id 26 puts meter value 2 back to 0, whatever was written.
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
        // Both blocks are filed under group 0. For routing the caller's group is ignored, while a
        // scene write with another group has already been dropped.
        const int32_t first = type == PRESET_SCENE ? 78 : 115;
        const int32_t last = type == PRESET_SCENE ? 114 : 191;
        if (id >= first && id <= last)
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

// Works in three steps: the group must be one of the type's engine, the id then picks the engine
// that owns the word, and last the group to mark is chosen.
void AvocetFourEngineTask::SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    ParamMirror& mirror = GetMirror();
    const int engine = type - PRESET_ENGINE_1;
    if (!AcceptsGroup(engine, group)) {
        SysLog::Write("WARNING: %s::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: %i , paramID: %i",
                      Family(), static_cast<int>(group), id);
        return;
    }
    // The id's own engine: the type's, or with paired ids its pair's when the id is in that block.
    int owner = engine;
    // For example, PRESET_ENGINE_1 with id 456: engine is 0 and its partner 0 ^ 1 = 1 holds 456 to
    // 593, so the word is stored under PRESET_ENGINE_1 + 1.
    if (m_rules.pairedEngineIds && id >= kEngines[engine ^ 1].base && id <= kEngines[engine ^ 1].last)
        owner = engine ^ 1;
    const EngineBlock& e = kEngines[owner];
    if (id < e.base || id > e.last) {
        if (m_rules.marksWhatItKeepsNot) {
            mirror.Mark(type, group, id);
            MarkDependants(type, group, id);
        }
        return;
    }
    const uint8_t storeType = static_cast<uint8_t>(PRESET_ENGINE_1 + owner);
    const bool algorithm = id == e.base + ALGORITHM_OFFSET;
    // Ids in the engine's general part are marked under ENGINE_GENERAL whichever group the caller
    // named; the algorithm word keeps the caller's group. The group was tested against the type's
    // engine, so an owner that does not take it falls back to its own first group.
    uint8_t markGroup = id - e.base < ENGINE_GENERAL_IDS && !algorithm ? ENGINE_GENERAL : group;
    if (!AcceptsGroup(owner, markGroup))
        markGroup = m_rules.engineGroups[owner][0];
    // The algorithm word does not wait on the result of Update, so each write of it reaches
    // MarkDependants.
    if (algorithm) {
        mirror.Set(storeType, markGroup, id, value);
        // The editors follow the algorithm through the engine-general group as well.
        mirror.Mark(storeType, ENGINE_GENERAL, id);
    } else if (!mirror.Update(storeType, markGroup, id, value)) {
        return;
    }
    MarkDependants(storeType, markGroup, id);
}

// Writes the words directly, past Set, Update and Mark, so clearing the store marks no dependants.
void AvocetFourEngineTask::ResetStore()
{
    for (uint8_t type = PRESET_SYSTEM; type < PRESET_ENGINE_1 + 4; ++type) {
        const uint8_t group = type == PRESET_SYSTEM ? SYSTEMGROUP_GENERAL
                              : type <= PRESET_ROUTING ? 0 : m_rules.engineGroups[type - PRESET_ENGINE_1][0];
        for (std::atomic<int32_t>& word : GetMirror().Words(type, group))
            word.store(0, std::memory_order_relaxed);
        // Has to follow the zeroing, which would otherwise wipe the -1 that tells an unset fader
        // from one at 0.
        if (const EngineBlock* e = EngineOf(type)) {
            std::span<std::atomic<int32_t>> words = GetMirror().Words(type, group);
            for (int32_t id = e->base + ALGORITHM_OFFSET + 1; id <= e->base + ALGORITHM_OFFSET + USER_FADERS; ++id)
                if (static_cast<size_t>(id) < words.size())
                    words[static_cast<size_t>(id)].store(NO_FADER, std::memory_order_relaxed);
        }
    }
    Meters().Reset();
    ResetPeaks();
    // The version stage addresses its reads with these layouts, so they must be in place before it
    // asks for Layout.
    m_ids.SetHostLayouts(m_rules.controlHostOnReset, m_rules.statusHostOnReset);
    DropHistoryReads();
}

// ---- the reading ----

void AvocetFourEngineTask::NextStage()
{
    const int32_t stage = StageOf(m_requestStage);
    // REQ_DONE follows itself, so a further call cannot run past the end. A number without a
    // stage, such as 3 with a gap of 1, goes on to REQ_SCENE_EDIT.
    m_requestStage = stage < 0 ? StageIndex(REQ_SCENE_EDIT) : StageIndex(static_cast<Stage>(std::min<int32_t>(stage + 1, REQ_DONE)));
    m_requestStep = 0;
    m_requestRetryCount = 0;
    RequestStage();
}

void AvocetFourEngineTask::RequestStage()
{
    if (!BeginStage(StageName(m_requestStage), StageOf(m_requestStage) == REQ_VERSION))
        return;
    switch (StageOf(m_requestStage)) {
    case REQ_VERSION: {
        ResetSyncState();
        OnReadingStarts();
        ResetStore();
        m_requestRetryCount = 1;
        SysLog::Write("RequestStage: REQ_VERSION");
        RequestStageRead(Conv::CONTROL, m_ids.Layout(Conv::CONTROL, true).first + CONTROL_VERSION, 1);
        const int32_t status = m_ids.Layout(Conv::STATUS, true).first;
        // Offsets count from the layout's first id: SOFTWARE is 2004 - 2000 = 4 words on, BOARD is
        // 12.
        RequestStageRead(Conv::STATUS, status + (SOFTWARE - STATUS_VERSION), 1);
        RequestStageRead(Conv::STATUS, status + (BOARD - STATUS_VERSION), 1);
        // Asked last because the reply to this read ends the stage in ParseHvMsgCmdRspRead.
        RequestStageRead(Conv::STATUS, status, 1);
        break;
    }
    case REQ_VERSION_CHECK:
        VersionCheckStage(StageName(m_requestStage));
        break;
    case REQ_SYSTEM_CONTROL:
        // CONTROL_TEXTS stays last because kStageModule makes its reply the end of this stage.
        for (int module : {1, 2, 9, CONTROL_TEXTS})
            ReadModule(Conv::CONTROL, module);
        break;
    case REQ_SCENE_EDIT: case REQ_ROUTING_EDIT: case REQ_ENGINE_1_EDIT: case REQ_ENGINE_2_EDIT:
    case REQ_ENGINE_3_EDIT: case REQ_ENGINE_4_EDIT:
        ReadModule(Conv::CONTROL, kStageModule[StageOf(m_requestStage)]);
        break;
    case REQ_SYSTEM_STATUS:
        for (int module : {0, 1, 2, 8})
            ReadModule(Conv::STATUS, module);
        break;
    case REQ_SCENE_BANKINFOS: case REQ_ROUTING_BANKINFOS: case REQ_PROCESSING_BANKINFOS: case REQ_METERING_BANKINFOS:
        DirectoryBankStage();
        break;
    case REQ_SCENE_PRESETHEADERS: case REQ_ROUTING_PRESETHEADERS: case REQ_PROCESSING_PRESETHEADERS:
    case REQ_METERING_PRESETHEADERS:
        DirectoryHeaderStage();
        break;
    case REQ_STARTMETER:
        StartMeterStage(4);
        break;
    // REQ_DONE and a number without a stage ask for nothing, which ends the chain of requests.
    default:
        break;
    }
}

bool AvocetFourEngineTask::ControlTarget(int module, uint8_t& type, uint8_t& group)
{
    if (module <= 2 || module == 9 || module == CONTROL_TEXTS) {
        type = PRESET_SYSTEM;
        group = SYSTEMGROUP_GENERAL;
        return true;
    }
    if (module == 3 || module == 4) {
        type = module == 3 ? PRESET_SCENE : PRESET_ROUTING;
        group = 0;
        return true;
    }
    for (int e = 0; e < 4; ++e) {
        if (kEngines[e].module != module)
            continue;
        type = static_cast<uint8_t>(PRESET_ENGINE_1 + e);
        // The engine's group is its algorithm number, taken from the store as it stood before this
        // reply; just after ResetStore that is 0. A number that does not fit a byte, or is not
        // among the engine's groups, also gives 0.
        const int32_t algorithm = GetMirror().Get(type, m_rules.engineGroups[e][0], kEngines[e].base + ALGORITHM_OFFSET);
        group = algorithm >= 0 && algorithm <= UINT8_MAX ? static_cast<uint8_t>(algorithm) : 0;
        if (!AcceptsGroup(e, group))
            group = 0;
        return true;
    }
    return false;
}

void AvocetFourEngineTask::ParseHvMsgCmdRspRead(std::span<const uint32_t> message)
{
    int32_t first = 0, last = 0;
    int module = 0;
    Space space = Conv::ANY_SPACE;
    if (!ReadReplyRange(message, first, last, module, space))
        return;
    const bool control = space == Conv::CONTROL;
    const int32_t stage = StageOf(m_requestStage);
    if (control) {
        uint8_t type = 0, group = 0;
        if (!ControlTarget(module, type, group)) {
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled Control param(s) paramFirst:%i paramLast:%i", Family(),
                          first, last);
            return;
        }
        // Values are stored whatever the current stage is, so a late or unasked block still
        // updates the store. Only the module this stage waits for moves the reading on, for
        // example module 7 in REQ_ENGINE_1_EDIT.
        StoreReadValues(type, group, first, last, message, false);
        // The stage range also keeps the index inside kStageModule, whose last entry is for
        // REQ_ENGINE_4_EDIT.
        if (stage >= REQ_SYSTEM_CONTROL && stage <= REQ_ENGINE_4_EDIT && module == kStageModule[stage])
            NextStage();
        return;
    }
    if (module <= 2 || module == 8) {
        StoreReadValues(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, first, last, message, false);
    } else if (module >= 4 && module <= 7) {
        // History and other blocks of the meter modules: counted, not marked.
        SetHvMsgParamBlock(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, first, last - first + 1, message);
    } else {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i", Family(),
                      first, last);
        return;
    }
    // Only a reply holding the single word 2000 ends the version stage. CheckVersion comes before
    // NextStage so that the family's flags are set when the next stage starts.
    if (stage == REQ_VERSION && first == STATUS_VERSION && last == STATUS_VERSION) {
        CheckVersion();
        NextStage();
    } else if (stage == REQ_SYSTEM_STATUS && module == 2) {
        NextStage();
    }
}

bool AvocetFourEngineTask::RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count)
{
    return RequestRadarHistory(engineKind == 5 ? 0 : 1, first, count);
}
