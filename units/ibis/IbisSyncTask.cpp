/*
 * Keeps the host's copy of the Ibis's parameters: it tells the shared unit task through kConfig
 * what to read and in which stages, and files the values that arrive. SetParamValue sorts a value
 * by preset type, stores it in the mirror and marks the change together with its dependants;
 * GetParamValue reads the same words back and answers 0 for ids that don't belong to the type.
 * Meter blocks come in through ParseHvMsgMeterCmd and go on to SetMeterValue, where status words
 * that changed are marked like any other parameter. ResetStore brings mirror, meters and pending
 * marks back to the start together.
 */
#include "units/ibis/IbisSyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/sync/ParamAddress.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/SysLog.h"
#include "units/ibis/IbisIdTables.h"

#include <algorithm>
#include <vector>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;
using Task = IbisSyncTask;

// Added to the engine bases 261, 375 and 489 it gives 286, 400 and 514, the entries of
// kAlgorithmIds; the two have to agree.
constexpr int32_t ALGORITHM_OFFSET = 25;
constexpr int32_t ENGINE_GENERAL_IDS = 34;   // an engine's first ids, marked in its general group
constexpr int32_t USER_WORDS = 6;            // after the algorithm word, -1 until set
constexpr int32_t ROUTER_FIRST = 183;
constexpr int32_t ROUTER_LAST = 260;
// Up to this id a routing change is marked in group 0 whatever group the caller names; see
// SetParamValue.
constexpr int32_t ROUTER_GROUP_0_LAST = 209;
constexpr int32_t SCENE_FIRST = 58;
constexpr int32_t SCENE_LAST = 94;
constexpr int32_t SYSTEM_0_FIRST = 95;
constexpr int32_t SYSTEM_0_LAST = 131;
// 261 + 3 * 114 - 1 = 602, which is why the next system ids start at 603.
constexpr int32_t ENGINE_LAST = Task::ENGINE_FIRST + Task::ENGINES * Task::ENGINE_IDS - 1;
constexpr int32_t ENGINE_METERS_FIRST = 10169;
constexpr int32_t ENGINE_METERS_LAST = 10252;
constexpr int UNIT_STATUS_MODULE = 1;
constexpr int ROUTER_METER_MODULE = 3;

using Stage = AvocetUnitTask::Stage;
// An entry's position is its stage number, so the entry without a name has to keep its place or
// the later stages would move up by one. The version words come first and are checked before the
// bulk of the reads.
constexpr Stage kStages[] = {
    {.name = "REQ_VERSION = REQ_FIRST", .kind = Task::STAGE_VERSION, .space = Conv::STATUS, .endLast = Task::STATUS_VERSION,
     .controlWords = 4},
    {.name = "REQ_VERSION_CHECK", .kind = Task::STAGE_VERSION_CHECK},
    {.name = "REQ_SYSTEM_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({1, 4, 9, 10}), .endModule = 10},
    {.name = ""},
    {.name = "REQ_SYSTEM", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({2}), .endModule = 2},
    {.name = "REQ_SCENE_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({3}), .endModule = 3},
    {.name = "REQ_ENGINE_1_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({6}), .endModule = 6},
    {.name = "REQ_ENGINE_2_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({7}), .endModule = 7},
    {.name = "REQ_ENGINE_3_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({8}), .endModule = 8},
    {.name = "REQ_ROUTER_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({5}), .endModule = 5,
     .endLast = ROUTER_LAST},
    {.name = "REQ_SYSTEM_STATUS", .kind = Task::STAGE_MODULE_READS, .space = Conv::STATUS, .modules = Task::Modules({0, 1, 2, 7}),
     .endModule = 2},
    {.name = "REQ_SCENE_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_ROUTING_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_CHERT_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_SCENE_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_ROUTING_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_CHERT_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_STARTMETER", .kind = Task::STAGE_START_METERS, .meterIndex = 5},
    {.name = "REQ_DONE", .kind = Task::STAGE_DONE},
};
// Catches a stage added to the table but not to the enumeration, or the other way round.
static_assert(std::size(kStages) == Task::REQ_DONE + 1);

// The (preset type, group) a read reply of each control module files into.
constexpr AvocetUnitTask::ControlTarget kControlTargets[ibis::CONTROL_MODULES] = {
    {0, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {2, 0}, {3, 9}, {4, 9}, {5, 9}, {0, 1}, {0, 1},
};
// The mirror group each changed-map slot marks.
constexpr struct { uint8_t type; uint8_t group; } kSlots[8] = {
    {0, 0}, {0, 1}, {1, 0}, {255, 255}, {2, 0}, {3, 9}, {4, 9}, {5, 9},
};

// Status modules as meter types (-1: no meters).
constexpr int kModuleType[ibis::STATUS_MODULES] = {-1, 0, 1, 2, 5, 6, 7, -1};

// One id per engine, in engine order: ResetStore indexes it with the preset type less
// PRESET_ENGINE_1.
constexpr int32_t kAlgorithmIds[] = {286, 400, 514};
constexpr int32_t kUnitTypes[] = {0, 1, 2, 2, 2};
constexpr int32_t kEngineSelectors[] = {0, 0, 0, 1, 2};
// One stretch of 28 ids per engine; together they fill ENGINE_METERS_FIRST to ENGINE_METERS_LAST
// without a gap.
constexpr AvocetIdModule kBlockRanges[] = {{10169, 10196}, {10197, 10224}, {10225, 10252}};
constexpr int32_t WRITE_VALUES_MAX = 396;
constexpr uint8_t MODEL = 0x5C;

// The status modules named as value modules here are the same four that the REQ_SYSTEM_STATUS
// stage reads.
const AvocetUnitTask::Config kConfig = {
    .family = "IbisSyncTask",
    .ids = &ibis::kIdTables,
    .meters = &ibis::kMeterLayout,
    .systemWords = ibis::STATUS_LAST + 1,
    .stages = kStages,
    .controlTargets = kControlTargets,
    .statusValueModules = Task::Modules({0, 1, 2, 7}),
    .statusBlockModules = Task::Modules({4, 5, 6}),
    .readsMoveFaders = true,
    .alwaysStored = kAlgorithmIds,
    .spaced = "Ibis SyncTask",
    .unitTypes = kUnitTypes,
    .engineSelectors = kEngineSelectors,
    .directoryTypes = 3,
    .headerStepsByBanks = true,
    .blockValuesMax = WRITE_VALUES_MAX,
    .blockRanges = kBlockRanges,
    .remoteLockId = Task::REMOTE_LOCK,
    .directoryStageTypes = {},
    .firstPresetType = 1,
    .lockedFirst = 1,
    .lockedLast = 5,
    .historyModules = {},
    .historyLines = AvocetUnitTask::HISTORY_LINES_POSITION,
};

bool IsSystemId(int32_t id)
{
    // The gaps belong to other groups in the same numbering: 58..94 to the scene, 95..131 to
    // system group 0, 183..260 to the router and 261..602 to the engines.
    return (id >= 0 && id <= 57) || (id >= 132 && id <= 182) || (id >= 603 && id <= ibis::CONTROL_LAST)
           || (id >= ibis::STATUS_FIRST && id <= 10118) || (id >= ENGINE_METERS_FIRST && id <= ibis::STATUS_LAST);
}

// The ids the system group stores without more ado.
bool IsPlainSystemId(int32_t id)
{
    // 10023..10082 and 10169..10252 are left out because SetSystemValue has branches of its own
    // for them, in which the meters take part.
    return (id >= 1 && id <= SCENE_LAST) || (id >= 132 && id <= 182) || (id >= 603 && id <= ibis::CONTROL_LAST)
           || (id >= 10001 && id <= 10022) || (id >= 10083 && id <= 10118) || (id >= 10253 && id <= ibis::STATUS_LAST);
}

}  // namespace

// Each group is as long as its last id plus one, since words are indexed by the full id and not by
// an offset: the third engine's group has 261 + 3 * 114 = 603 words. The groups have to be added
// before ResetStore, which walks through them.
IbisSyncTask::IbisSyncTask(DeviceBaseBall* ball) : AvocetUnitTask(ball, kConfig)
{
    SetSysExAddress(0, MODEL);
    ParamMirror& mirror = GetMirror();
    mirror.AddSharedGroup(PRESET_SYSTEM, SYSTEM_GROUP_0, SYSTEM_GROUP);
    mirror.AddGroup(PRESET_SCENE, 0, SCENE_LAST + 1);
    mirror.AddGroup(PRESET_ROUTING, 0, ROUTER_LAST + 1);
    for (uint8_t e = 0; e < ENGINES; ++e)
        mirror.AddGroup(static_cast<uint8_t>(PRESET_ENGINE_1 + e), ENGINE_GENERAL, ENGINE_FIRST + (e + 1) * ENGINE_IDS);
    ResetStore();
}

IbisSyncTask::~IbisSyncTask()
{
    // Called here, while virtual calls still reach this class's overrides; by the time the base
    // destructor runs they no longer would.
    Stop();
}

const char* IbisSyncTask::StageName(int32_t stage)
{
    return NameOf(kStages, stage);
}

// Gives an index into kSlots, or -1 where changes are not tracked. Both engine groups share one
// slot: type 4 gives 5 + 1 = 6, which is {4, 9}. Slot 3 is not returned for any type, so its 255
// entries are mere filler.
int IbisSyncTask::GetDirtySlot(uint8_t type, uint8_t group)
{
    if (type == PRESET_SYSTEM)
        return group <= 1 ? group : -1;
    if (type == PRESET_SCENE || type == PRESET_ROUTING)
        return group == 0 ? (type == PRESET_SCENE ? 2 : 4) : -1;
    if (type >= PRESET_ENGINE_1 && type < PRESET_ENGINE_1 + ENGINES)
        return group == ENGINE_ALGORITHM || group == ENGINE_GENERAL ? 5 + (type - PRESET_ENGINE_1) : -1;
    return -1;
}

// ---- the store ----

void IbisSyncTask::ResetStore()
{
    for (uint8_t type = PRESET_SYSTEM; type < PRESET_ENGINE_1 + ENGINES; ++type) {
        // The system words are cleared through SYSTEM_GROUP, the scene's and the router's through
        // group 0, and an engine's through its general group, where SetEngineValue stores them.
        const uint8_t group = type == PRESET_SYSTEM ? SYSTEM_GROUP : type < PRESET_ENGINE_1 ? 0 : ENGINE_GENERAL;
        for (std::atomic<int32_t>& word : GetMirror().Words(type, group))
            word.store(0, std::memory_order_relaxed);
        if (type >= PRESET_ENGINE_1) {
            // Has to follow the zeroing above: for the first engine, ids 287..292 go from 0 to -1,
            // so a word not yet set can be told from a real 0.
            const int32_t algorithm = kAlgorithmIds[type - PRESET_ENGINE_1];
            std::span<std::atomic<int32_t>> words = GetMirror().Words(type, group);
            for (int32_t id = algorithm + 1; id <= algorithm + USER_WORDS; ++id)
                words[static_cast<size_t>(id)].store(-1, std::memory_order_relaxed);
        }
    }
    Meters().Reset();
    ResetPeaks();
    ResetIndicators();
    // Marks still pending belong to the values just cleared. They are taken out and thrown away so
    // that nobody is told of them after the reset.
    std::vector<ParamAddress> dropped;
    GetMirror().TakeChanges(dropped);
    m_ids.SetHostLayouts(0, 0);
}

int32_t IbisSyncTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM) {
        // Misses in the system type answer 0 without a log line, while wrong ids for the scene,
        // the router and the engines are logged.
        if (group == SYSTEM_GROUP_0)
            return id >= SYSTEM_0_FIRST && id <= SYSTEM_0_LAST ? mirror.Get(type, group, id) : 0;
        return group == SYSTEM_GROUP && IsSystemId(id) ? mirror.Get(type, group, id) : 0;
    }
    if (type == PRESET_SCENE) {
        if (group != 0)
            return 0;
        if (id >= SCENE_FIRST && id <= SCENE_LAST)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i", id);
        return 0;
    }
    if (type == PRESET_ROUTING) {
        if (id >= ROUTER_FIRST && id <= ROUTER_LAST)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ROUTER. paramID: %i", id);
        return 0;
    }
    if (type < PRESET_ENGINE_1 || type >= PRESET_ENGINE_1 + ENGINES)
        return 0;
    const int engine = type - PRESET_ENGINE_1;
    const int32_t base = ENGINE_FIRST + engine * ENGINE_IDS;
    // Reading is stricter than writing: an engine type answers for its own block alone, type 4 for
    // 375..488, whereas SetEngineValue takes the ids of all three. The group doesn't affect the
    // result, it just appears in the warning.
    if (id >= base && id < base + ENGINE_IDS)
        return mirror.Get(type, ENGINE_GENERAL, id);
    static const char* const kWarnings[ENGINES] = {
        "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: %d, paramID: %d",
        "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: %d, paramID: %d",
        "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_3, paramGroup: %d, paramID: %d",
    };
    SysLog::Write(kWarnings[engine], static_cast<int>(group), id);
    return 0;
}

void IbisSyncTask::Store(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    std::span<std::atomic<int32_t>> words = GetMirror().Words(type, group);
    // The last bound before the array: a negative id or one past the group's words is dropped
    // without a message.
    if (id >= 0 && static_cast<size_t>(id) < words.size())
        words[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

void IbisSyncTask::MarkChange(uint8_t type, uint8_t group, int32_t id)
{
    // Without a slot the mirror gets no mark, but the dependants are still marked.
    const int slot = GetDirtySlot(type, group);
    if (slot >= 0)
        GetMirror().Mark(kSlots[slot].type, kSlots[slot].group, id);
    MarkDependants(type, group, id);
}

void IbisSyncTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // While the task is blocked the value is dropped, neither stored nor marked.
    if (IsBlocked())
        return;
    if (type == PRESET_SYSTEM) {
        SetSystemValue(group, id, value);
        return;
    }
    if (type == PRESET_SCENE) {
        if (group != 0)
            return;
        if (id >= SCENE_FIRST && id <= SCENE_LAST)
            Store(type, 0, id, value);
        MarkChange(type, 0, id);
        return;
    }
    if (type == PRESET_ROUTING) {
        if (id >= ROUTER_FIRST && id <= ROUTER_LAST)
            Store(type, 0, id, value);
        // The group matters from 210 on: with a group other than 0 GetDirtySlot finds no slot, and
        // just the dependants are marked.
        MarkChange(type, id >= ROUTER_FIRST && id <= ROUTER_GROUP_0_LAST ? 0 : group, id);
        return;
    }
    if (type >= PRESET_ENGINE_1 && type < PRESET_ENGINE_1 + ENGINES
        && (group == 0 || group == ENGINE_ALGORITHM || group == ENGINE_GENERAL)) {
        SetEngineValue(type, group, id, value);
        return;
    }
    // For a preset type or engine group not handled above nothing is stored.
    MarkDependants(type, group, id);
}

void IbisSyncTask::SetSystemValue(uint8_t group, int32_t id, int32_t value)
{
    // Values of this group are stored without a mark, and an id outside 95..131 is logged and
    // dropped.
    if (group == SYSTEM_GROUP_0) {
        if (id >= SYSTEM_0_FIRST && id <= SYSTEM_0_LAST)
            Store(PRESET_SYSTEM, SYSTEM_GROUP_0, id, value);
        else
            SysLog::Write("WARNING: Ibis SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", id);
        return;
    }
    if (group != SYSTEM_GROUP) {
        MarkDependants(PRESET_SYSTEM, group, id);
        return;
    }
    if (id == CONTROL_VERSION || id == STATUS_VERSION) {
        Store(PRESET_SYSTEM, group, id, value);
        // The id layouts hang on the versions, so they are set anew as soon as either version word
        // is stored.
        m_ids.SetHostLayouts(0, 0);
    } else if (IsPlainSystemId(id)) {
        Store(PRESET_SYSTEM, group, id, value);
    } else if (id >= 10023 && id <= 10082) {
        // The meter word is the stored word: the meter compares and counts before it is stored.
        if ((id >= 10025 && id <= 10028) || id == 10060 || id == 10061)
            SetMeterValue(0, id - 10023, value);
        Store(PRESET_SYSTEM, group, id, value);
    } else if (id >= ENGINE_METERS_FIRST && id <= ENGINE_METERS_LAST) {
        Store(PRESET_SYSTEM, group, id, value);
        // Engine meter words that arrive as parameters bypass SetMeterValue, so the meter's count
        // is kept up here.
        Meters().Count(id);
    }
    MarkChange(PRESET_SYSTEM, group, id);
}

void IbisSyncTask::SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // Keeps ids outside the three blocks from the division below, which would give an owner that
    // doesn't exist.
    if (id < ENGINE_FIRST || id > ENGINE_LAST) {
        MarkChange(type, group, id);
        return;
    }
    // Any engine type takes the ids of all three blocks; each id lives in its own engine's block.
    const int owner = (id - ENGINE_FIRST) / ENGINE_IDS;
    // Id 400 gives (400 - 261) / 114 = 1, so it is stored under type 4 at offset 400 - 375 = 25,
    // even if the caller named type 3.
    const uint8_t storeType = static_cast<uint8_t>(PRESET_ENGINE_1 + owner);
    const int32_t offset = id - (ENGINE_FIRST + owner * ENGINE_IDS);
    Store(storeType, ENGINE_GENERAL, id, value);
    // The first 34 ids of a block are marked in the general group whatever group the caller gave,
    // except the algorithm word, which like the later ids is marked in the caller's group. The
    // value is stored in the general group in either case.
    const bool general = offset < ENGINE_GENERAL_IDS && offset != ALGORITHM_OFFSET;
    MarkChange(storeType, general ? static_cast<uint8_t>(ENGINE_GENERAL) : group, id);
}

// ---- the reading ----

void IbisSyncTask::CheckVersion()
{
    const int32_t control = SystemValue(CONTROL_VERSION);
    const int32_t status = SystemValue(STATUS_VERSION);
    // Words are 0 after a reset, so 0 means not yet received. That is logged and not counted as a
    // conflict.
    if (control <= 0 || status <= 0) {
        SysLog::Write("WARNING: IbisSyncTask::CheckVersionConflict() Called before version(s) have been received");
        m_versionConflict.store(0);
        return;
    }
    // Both numbers have to match exactly, a newer one is a conflict too. The same pair stands in
    // kVersionWords of the setup page, and the two places have to change together.
    m_versionConflict.store(status == 3 && control == 4 ? 0 : 1);
}

// ---- meters ----

void IbisSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    int32_t first = 0, a = 0, b = 0;
    int module = 0;
    if (!MeterMessageRange(message, first, a, b, module))
        return;
    // The first three words are the header; the values start at word 3.
    const int32_t count = static_cast<int32_t>(message.size() - 3);
    const int32_t last = first + count - 1;
    const int type = kModuleType[module];
    const int32_t length = ibis::kMeterLength[module];
    const int32_t moduleFirst = m_ids.Layout(Conv::STATUS, true).modules[static_cast<size_t>(module)].first;
    // Word k of a block is value k: a block from elsewhere than its module's first word, or too
    // short to reach its valid flag, has no valid flag to trust.
    if (type < 0 || first != moduleFirst || count < length) {
        SysLog::Write("ERROR: IbisSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i", message[2],
                      first, last);
        return;
    }
    const std::span<const uint32_t> values = message.subspan(3);
    // The valid flag is the last word of the module's block. The length check above makes this
    // index good even if the message is longer than the block.
    const int32_t valid = static_cast<int32_t>(values[static_cast<size_t>(length - 1)]);
    const int32_t validId = moduleFirst + length - 1;
    // Read before the new flag is stored at the end, so the log lines show the flag as it was.
    const int32_t stored = SystemValue(validId);
    if (valid == 1) {
        // Word 0 is not passed on as a meter; the flag itself, at length - 1, is.
        for (int32_t k = 1; k < length; ++k)
            SetMeterValue(type, k, static_cast<int32_t>(values[static_cast<size_t>(k)]));
    } else if (module == UNIT_STATUS_MODULE) {
        SysLog::Write("ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)", stored, SystemValue(moduleFirst));
    } else if (type == 1) {
        SysLog::Write("ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:%i (param:%i)", stored, SystemValue(moduleFirst));
    } else if (module != ROUTER_METER_MODULE) {
        // The engine modules have types 5, 6 and 7, which are logged as instances 1 to 3. The
        // router module's invalid blocks are passed over without a line.
        SysLog::Write("ParseHvMsgMeterCmd meter rsp - m_hvstatus.gauge[METER_INSTANCE_%i].valid:%i (inmeter:%i)", type - 4, stored,
                      SystemValue(moduleFirst + 1));
    }
    // Stored whether the block was valid or not, so the next message finds the present state. For
    // the unit status module the flag is not written here.
    if (module != UNIT_STATUS_MODULE)
        Store(PRESET_SYSTEM, SYSTEM_GROUP, validId, valid);
}

void IbisSyncTask::SetMeterValue(int type, int index, int32_t value)
{
    const uint32_t t = GetPassTime() + METER_ARRIVAL_MS;
    bool changed = false;
    if (type == 0 || type == 1) {
        // The unit-status and I/O status words are parameters too (the GPI lock and the clock lock
        // among them), and their meter blocks write the words the read replies do. A block may
        // arrive after a reply that was sent later, or bring a pushed value before its reply does,
        // which then finds the word unchanged and marks nothing: a word the block changes is
        // marked as a reply's is, so the pages bound to it read the last value.
        if (Meters().Set(ibis::StoreKind(type), index, value, t)) {
            changed = true;
            MarkChange(PRESET_SYSTEM, SYSTEM_GROUP, (type == 0 ? UNIT_STATUS_FIRST : IO_STATUS_FIRST) + index);
        }
        // ReadIndicators stands first so that it runs even when the word has already changed.
        if (type == 0)
            changed = ReadIndicators() || changed;
    } else if (type == 9) {
        // Type 9 can only raise the error indicator: with 2 on show, a 1 is ignored and a 3 is
        // taken.
        changed = value > Indicator(ERROR - WARNING) && SetIndicator(ERROR - WARNING, value);
    } else if (ibis::StoreKind(type) >= 0) {
        changed = Meters().Set(ibis::StoreKind(type), index, value, t);
    }
    // Repeated values don't ask for a redraw; the flag is set when something differs.
    if (changed)
        m_meterRefresh.store(1);
}

int32_t IbisSyncTask::GetMeterValue(int type, int index)
{
    // The lock is held until the return, over the indicators and the meter store alike. Warning
    // and error are single indicators, so the index has no meaning for them; a type without a
    // store answers 0.
    Mutex::Key key(GetMutex());
    if (type == WARNING || type == ERROR)
        return Indicator(type - WARNING);
    const int kind = ibis::StoreKind(type);
    return kind < 0 ? 0 : Meters().Get(kind, index);
}

uint32_t IbisSyncTask::GetMeterChangeCount(int type, int index)
{
    if (type == WARNING || type == ERROR)
        return IndicatorCount(type - WARNING);
    // Maps the type as GetMeterValue does, so a value and its count refer to the same meter.
    const int kind = ibis::StoreKind(type);
    return kind < 0 ? 0 : Meters().GetCount(kind, index);
}

// ---- the unit's address ----

bool IbisSyncTask::GetIpAddressText(char* buffer, int size)
{
    return AddressText(IP_ADDRESS, buffer, size);
}
