/*
 * Supplies the Kestrel's part of a sync task whose base class does the staged reading: the stage
 * and target tables, the id ranges and the rules for storing a value. Values lie in a mirror of
 * atomic words, one set per preset type, indexed by the parameter's full id. SetParamValue files
 * parameters and marks them in changed maps; meter messages go from ParseHvMsgMeterCmd to
 * SetMeterValue. The two paths meet in the system words, where some status words are both
 * parameter and meter. The constructor registers the groups before ResetStore, which walks their
 * words.
 */
#include "units/kestrel/KestrelSyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/sync/ParamAddress.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/SysLog.h"
#include "units/kestrel/KestrelIdTables.h"

#include <vector>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;
using Task = KestrelSyncTask;

// Ids 95 to 131 lie in the system group's words but are reached under group 0 only; GetParamValue
// answers 0 for them under group 1.
constexpr int32_t SYSTEM_0_FIRST = 95;
constexpr int32_t SYSTEM_0_LAST = 131;
constexpr int32_t LOUDNESS_FIRST = 10285;   // the two loudness-meter status modules
constexpr int32_t LOUDNESS_LAST = 11096;
constexpr int32_t CAL_STATUS_FIRST = 11136;
constexpr int32_t CAL_STATUS_LAST = 11250;
constexpr int32_t IN_METERS_FIRST = 11097;
constexpr int32_t IN_METERS_LAST = 11116;
constexpr int32_t SILENT = -1000;
constexpr int32_t NO_PARAM = -1;            // a general block's parameter-id words after a reset
// Offsets 26 to 31 of a block; for the input type, which starts at 498, these are ids 524 to 529.
constexpr int32_t PARAM_WORDS_OFFSET = 26;
constexpr int32_t PARAM_WORDS = 6;
constexpr int32_t CAL_WORDS_FIRST = 1665;
constexpr int32_t CAL_WORDS_LAST = 1668;
// Both dose limits are highest indices, not counts: writes accept 0 to 11, reads 0 to 12.
constexpr int DOSE_WRITTEN = 11;            // the dose values a meter message writes
constexpr int DOSE_READ = 12;
constexpr int WRITE_VALUES_MAX = 396;
constexpr uint8_t MODEL = 0x5C;
// Every group keeps as many ids as its changed map has bits, so that a store marks any id the map can name.
constexpr int32_t MAP_BITS = 16384;

// The control stages from REQ_IN_M1 on end with the reply that reaches their module's end on the unit.
constexpr AvocetUnitTask::Stage kStages[] = {
    {.name = "REQ_VERSION = REQ_FIRST", .kind = Task::STAGE_VERSION, .space = Conv::STATUS, .endLast = Task::STATUS_VERSION,
     .controlWords = 4},
    {.name = "REQ_VERSION_CHECK", .kind = Task::STAGE_VERSION_CHECK},
    {.name = "REQ_SYSTEM_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({1, 5, 13, 14}), .endModule = 14},
    {.name = "REQ_SYSTEM", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({2}), .endModule = 2},
    {.name = "REQ_SCENE_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({3}), .endModule = 3},
    {.name = "REQ_IN_M1", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({4}), .endModule = 4,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_ROUTER_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({6}), .endModule = 6,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_GAUGE_1_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({7}), .endModule = 7,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_GAUGE_2_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({8}), .endModule = 8,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_IN_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({9}), .endModule = 9,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_OUT_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({10}), .endModule = 10,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_CAL_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({11}), .endModule = 11,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_DOSE_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({12}), .endModule = 12,
     .endLast = Task::UNIT_MODULE_END},
    {.name = "REQ_SYSTEM_STATUS", .kind = Task::STAGE_MODULE_READS, .space = Conv::STATUS,
     .modules = Task::Modules({0, 1, 2, 10}), .endModule = 2},
    {.name = "REQ_SYSTEM_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_SCENE_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_ROUTING_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_METERING_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_IN_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_SYSTEM_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_SCENE_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_ROUTING_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_METERING_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_IN_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_STARTMETER", .kind = Task::STAGE_START_METERS, .meterIndex = 5},
    {.name = "REQ_DONE", .kind = Task::STAGE_DONE},
};
// The stage enumerators number the rows of this table. The check catches a stage added or dropped
// on one side only; it does not notice two rows that have changed places.
static_assert(std::size(kStages) == Task::REQ_DONE + 1);

// The module of each preset type above the system's (program ids), its general block's length and
// the group that keeps its words.
struct TypeModule {
    // Both ends are inclusive, and ids are global rather than counted from the module's start. The
    // general block begins at this id as well.
    int32_t first;
    int32_t last;
    int32_t general;
    uint8_t group;
    const char* warning;
};
// Indexed by preset type. Row 0 only fills the system type's place: the methods branch off for
// that type before they look here, which they must, since its warning is null.
constexpr TypeModule kTypes[Task::PRESET_TYPES] = {
    {0, 0, 0, 0, nullptr},
    {58, 94, 27, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i"},
    {220, 365, 27, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_ROUTER. paramID: %i"},
    {498, 652, 34, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_IN. paramID: %i"},
    {653, 1630, 34, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_OUT. paramID: %i"},
    {366, 431, 34, 9, "WARNING: Kestrel SyncTask::GetParamValue(): PRESET_GAUGE_1, paramGroup: %d, paramID: %d"},
    {432, 497, 34, 9, "WARNING: Kestrel SyncTask::GetParamValue(): PRESET_GAUGE_2, paramGroup: %d, paramID: %d"},
    {1631, 1686, 34, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_CAL. paramID: %i"},
    {1687, 1731, 34, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_DOSE. paramID: %i"},
    {132, 168, 27, 0, "WARNING: Kestrel SyncTask::GetParamValue(): Device::PRESET_IN_M1. paramID: %i"},
};

// The (preset type, group) a read reply of each control module files into; the loudness meters' by
// the engine group word of the meter.
constexpr uint8_t BY_WORD = AvocetUnitTask::GROUP_BY_WORD;
// Indexed by control module, while the first number of a row is a preset type: module 4 goes to
// type 9, the last row of kTypes, with ids 132 to 168.
constexpr AvocetUnitTask::ControlTarget kControlTargets[kestrel::CONTROL_MODULES] = {
    {0, 1}, {0, 1}, {0, 0}, {1, 0}, {9, 0}, {0, 1}, {2, 0},
    {Task::PRESET_GAUGE_1, BY_WORD, Task::GAUGE_GENERAL, Task::GAUGE_1_GROUP_ID},
    {Task::PRESET_GAUGE_2, BY_WORD, Task::GAUGE_GENERAL, Task::GAUGE_2_GROUP_ID},
    {3, 0}, {4, 0}, {7, 0}, {8, 0}, {0, 1}, {0, 1},
};

// Status modules as meter modules (-1: none), and the log line of an invalid or short message.
constexpr int kMeterModule[kestrel::STATUS_MODULES] = {-1, 0, 1, 2, 5, 6, 3, 4, -1, 8, -1};
// Module 3 is a meter module without a line: ParseHvMsgMeterCmd uses its general error line when
// such a message is short, and drops an invalid one silently.
constexpr const char* kInvalidLines[kestrel::STATUS_MODULES] = {
    nullptr,
    "ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:%i (param:%i)",
    nullptr,
    "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_1].valid:%i (inmeter:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_2].valid:%i (inmeter:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusIn.valid:%i (inmeter:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusOut.valid:%i (outmeter:%i)",
    nullptr,
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusDose.valid:%i (inmeter:%i)",
    nullptr,
};

constexpr int32_t kAlwaysStored[] = {Task::GAUGE_1_GROUP_ID, Task::GAUGE_2_GROUP_ID};
// Program preset types 0..6 as the unit's preset types: the Studio presets are the system's, the
// outputs have none, both loudness meters share the metering presets (the second with its flag).
constexpr int32_t kUnitTypes[] = {4, 0, 1, 2, -1, 3, 3};
constexpr int32_t kEngineSelectors[] = {0, 0, 0, 0, 0, 0, 1};
// Unit preset types in the order of the bank-info and preset-header stages. Metering (3) comes
// before the inputs (2) in both runs of stages, so reordering the stages means reordering this
// list.
constexpr int32_t kDirectoryStageTypes[] = {4, 0, 1, 3, 2};
// Splits the loudness status ids at 10691 into the two meters' modules of 406 ids each;
// kHistoryModules repeats their first ids and has to move with them.
constexpr AvocetIdModule kBlockRanges[] = {{10285, 10690}, {10691, 11096}};
constexpr int32_t kHistoryModules[] = {10285, 10691};

const AvocetUnitTask::Config kConfig = {
    .family = "KestrelSyncTask",
    .ids = &kestrel::kIdTables,
    .meters = &kestrel::kMeterLayout,
    .systemWords = MAP_BITS,
    .stages = kStages,
    .controlTargets = kControlTargets,
    .statusValueModules = Task::Modules({0, 1, 2, 8, 10}),
    .statusBlockModules = Task::Modules({kestrel::LOUDNESS_MODULE_1, kestrel::LOUDNESS_MODULE_2}),
    .readsMoveFaders = true,
    .alwaysStored = kAlwaysStored,
    .spaced = "Kestrel SyncTask",
    .unitTypes = kUnitTypes,
    .engineSelectors = kEngineSelectors,
    .directoryTypes = static_cast<int32_t>(std::size(kDirectoryStageTypes)),
    .headerStepsByBanks = true,
    .blockValuesMax = WRITE_VALUES_MAX,
    .blockRanges = kBlockRanges,
    .remoteLockId = Task::REMOTE_LOCK,
    .directoryStageTypes = kDirectoryStageTypes,
    .firstPresetType = 0,
    .lockedFirst = 0,
    .lockedLast = Task::PRESET_IN_M1,
    .historyModules = kHistoryModules,
    .historyLines = AvocetUnitTask::HISTORY_LINES_SPLIT_ONLY,
};

bool InRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// The control ids the system group keeps (group 0's 95..131 are its own view).
bool IsSystemControlId(int32_t id)
{
    // Of the ids left out, 58 to 94, 132 to 168 and 220 to 1731 belong to the other preset types
    // listed in kTypes.
    return InRange(id, 0, 57) || InRange(id, 169, 219) || InRange(id, 1732, kestrel::CONTROL_LAST);
}

// The status ids the system group keeps as parameters; the level, output and dose meters are
// read through the meter store.
bool IsStoredStatusId(int32_t id)
{
    // An id in a gap, such as 10119 to 10284 or 11117 to 11135, is not stored by SetSystemValue,
    // and GetParamValue answers 0 for it.
    return InRange(id, kestrel::STATUS_FIRST, 10118) || InRange(id, LOUDNESS_FIRST, IN_METERS_LAST)
           || InRange(id, CAL_STATUS_FIRST, CAL_STATUS_LAST) || InRange(id, 11264, kestrel::STATUS_LAST);
}

}  // namespace

KestrelSyncTask::KestrelSyncTask(DeviceBaseBall* ball) : AvocetUnitTask(ball, kConfig)
{
    SetSysExAddress(0, MODEL);
    ParamMirror& mirror = GetMirror();
    mirror.AddSharedGroup(PRESET_SYSTEM, SYSTEM_GROUP_0, SYSTEM_GROUP);
    for (uint8_t type = PRESET_SCENE; type < PRESET_TYPES; ++type)
        mirror.AddGroup(type, kTypes[type].group, MAP_BITS);
    // The engine group of each meter is a second view of its general group's words, registered
    // after the loop that adds those. A value is therefore the same under either group, while the
    // changed maps stay separate.
    mirror.AddSharedGroup(PRESET_GAUGE_1, GAUGE_ENGINE, GAUGE_GENERAL);
    mirror.AddSharedGroup(PRESET_GAUGE_2, GAUGE_ENGINE, GAUGE_GENERAL);
    ResetStore();
}

KestrelSyncTask::~KestrelSyncTask()
{
    // Stopped here, while this class's overrides still exist: once the base destructor runs, a
    // virtual call from a task still at work would no longer reach them.
    Stop();
}

const char* KestrelSyncTask::StageName(int32_t stage)
{
    return NameOf(kStages, stage);
}

// Gives each changed map its own index; -1 means the group has no map, and MarkChange then sets no
// mark. A loudness meter has two maps, for the first one 6 for the general group and 8 for the
// engine group. An empty engine, group 0, has none, which SetParamValue has to make up for.
int KestrelSyncTask::GetChangedGroupIndex(uint8_t type, uint8_t group)
{
    switch (type) {
    case PRESET_SYSTEM: return group <= 1 ? group : -1;
    case PRESET_SCENE: return group == 0 ? 2 : -1;
    case PRESET_IN_M1: return group == 0 ? 3 : -1;
    case PRESET_ROUTER: return group == 0 ? 4 : -1;
    case PRESET_GAUGE_1:
    case PRESET_GAUGE_2:
        if (group == GAUGE_GENERAL)
            return type == PRESET_GAUGE_1 ? 6 : 7;
        return group == GAUGE_ENGINE ? (type == PRESET_GAUGE_1 ? 8 : 9) : -1;
    case PRESET_IN: return group == 0 ? 10 : -1;
    case PRESET_OUT: return group == 0 ? 11 : -1;
    case PRESET_CAL: return group == 0 ? 12 : -1;
    case PRESET_DOSE: return group == 0 ? 13 : -1;
    default: return -1;
    }
}

int KestrelSyncTask::GetPresetTypeOfParam(int32_t id)
{
    // Inclusive upper bounds in ascending order; the first one that is not below the id decides,
    // so the order of the rows matters. Id 365 is still the router's, 366 the first meter's, and
    // an id above 1731 passes all bounds and answers -1.
    const struct { int32_t last; int type; } bounds[] = {
        {131, PRESET_SYSTEM}, {168, PRESET_IN_M1}, {365, PRESET_ROUTER}, {431, PRESET_GAUGE_1}, {497, PRESET_GAUGE_2},
        {652, PRESET_IN}, {1630, PRESET_OUT}, {1686, PRESET_CAL}, {1731, PRESET_DOSE},
    };
    if (id < 0)
        return -1;
    for (const auto& b : bounds)
        if (id <= b.last)
            return b.type;
    return -1;
}

// ---- the store ----

void KestrelSyncTask::ResetStore()
{
    ParamMirror& mirror = GetMirror();
    for (std::atomic<int32_t>& word : mirror.Words(PRESET_SYSTEM, SYSTEM_GROUP))
        word.store(0, std::memory_order_relaxed);
    for (uint8_t type = PRESET_SCENE; type < PRESET_TYPES; ++type) {
        std::span<std::atomic<int32_t>> words = mirror.Words(type, kTypes[type].group);
        for (std::atomic<int32_t>& word : words)
            word.store(0, std::memory_order_relaxed);
        // The six parameter-id words of a general block of 34 ids name no parameter yet.
        if (kTypes[type].general == 34)
            for (int32_t k = 0; k < PARAM_WORDS; ++k)
                words[static_cast<size_t>(kTypes[type].first + PARAM_WORDS_OFFSET + k)].store(NO_PARAM, std::memory_order_relaxed);
    }
    // The calibration module has four more such words just behind its general block, which ends at
    // 1631 + 33 = 1664, so the loop above does not reach them.
    for (int32_t id = CAL_WORDS_FIRST; id <= CAL_WORDS_LAST; ++id)
        mirror.Words(PRESET_CAL, 0)[static_cast<size_t>(id)].store(NO_PARAM, std::memory_order_relaxed);
    Meters().Reset();
    std::span<std::atomic<int32_t>> system = mirror.Words(PRESET_SYSTEM, SYSTEM_GROUP);
    // SetMeterValue stores a dose value only when it is higher than the stored one, so these words
    // must start low: a reading of -300 would be refused against 0 but is taken against -1000.
    // Index 0 is left at 0.
    for (int32_t i = 1; i <= DOSE_WRITTEN; ++i)
        system[static_cast<size_t>(DOSE_FIRST + i)].store(SILENT, std::memory_order_relaxed);
    ResetPeaks();
    DropHistoryReads();
    ResetIndicators();
    // Changes marked before the reset are taken out and thrown away, so they are not reported
    // later for words that have been emptied.
    std::vector<ParamAddress> dropped;
    mirror.TakeChanges(dropped);
    // The stored versions are 0 again, so id conversion returns to its starting layouts;
    // SetSystemValue selects others once version words arrive.
    m_ids.SetHostLayouts(kestrel::CONTROL_HELM, kestrel::STATUS_HELM);
}

int32_t KestrelSyncTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM) {
        if (group == SYSTEM_GROUP_0)
            return InRange(id, SYSTEM_0_FIRST, SYSTEM_0_LAST) ? mirror.Get(type, SYSTEM_GROUP, id) : 0;
        return group == SYSTEM_GROUP && (IsSystemControlId(id) || IsStoredStatusId(id)) ? mirror.Get(type, SYSTEM_GROUP, id) : 0;
    }
    // Tested before kTypes is indexed. An unknown type and a scene group other than 0 both answer
    // 0 without a log line.
    if (type >= PRESET_TYPES || (type == PRESET_SCENE && group != 0))
        return 0;
    const TypeModule& m = kTypes[type];
    // The requested group is not compared for the types that get here: a meter id answers alike
    // under its engine group and its general group.
    if (InRange(id, m.first, m.last))
        return mirror.Get(type, m.group, id);
    // Calibration status can be asked for under the calibration type, but its words are kept with
    // the system's.
    if (type == PRESET_CAL && InRange(id, CAL_STATUS_FIRST, CAL_STATUS_LAST))
        return mirror.Get(PRESET_SYSTEM, SYSTEM_GROUP, id);
    // The two meter lines have two placeholders and the others one, so the arguments must follow
    // the type.
    if (type == PRESET_GAUGE_1 || type == PRESET_GAUGE_2)
        SysLog::Write(m.warning, static_cast<int>(group), id);
    else
        SysLog::Write(m.warning, id);
    return 0;
}

// Writes the word and nothing else: marks and counts are left to the caller. An id outside the
// group's words is dropped, but the type indexes kTypes unchecked and must be below PRESET_TYPES.
// Relaxed order keeps each word whole and promises nothing about the order in which another thread
// sees two of them.
void KestrelSyncTask::Store(uint8_t type, int32_t id, int32_t value)
{
    std::span<std::atomic<int32_t>> words = GetMirror().Words(type, type == PRESET_SYSTEM ? SYSTEM_GROUP : kTypes[type].group);
    if (id >= 0 && static_cast<size_t>(id) < words.size())
        words[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

void KestrelSyncTask::MarkChange(uint8_t type, uint8_t group, int32_t id)
{
    uint8_t markGroup = group;
    int32_t bit = id;
    // The two engine group words are exempt: they keep the group they came with, and their full id
    // is the bit.
    if (type > PRESET_SYSTEM && type < PRESET_TYPES && id != GAUGE_1_GROUP_ID && id != GAUGE_2_GROUP_ID) {
        const TypeModule& m = kTypes[type];
        if (id >= m.first && id < m.first + m.general) {
            // A general block is marked in its module's general group, at the id's place in the block.
            markGroup = m.group;
            // Input id 500 becomes bit 500 - 498 = 2. A meter id from 366 to 399, other than the
            // engine group word, moves to group 9 whichever group it was written under; one from
            // 400 on keeps its group and its own number as the bit.
            bit = id - m.first;
        }
    }
    if (GetChangedGroupIndex(type, markGroup) >= 0)
        GetMirror().Mark(type, markGroup, bit);
    // Done even when the group has no map, and with the full id, not the place in the block.
    MarkDependants(type, markGroup, id);
}

void KestrelSyncTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // While the task is blocked a write leaves no trace, neither in the store nor in the marks.
    if (IsBlocked())
        return;
    if (type == PRESET_SYSTEM) {
        if (group == SYSTEM_GROUP_0) {
            if (InRange(id, SYSTEM_0_FIRST, SYSTEM_0_LAST))
                Store(PRESET_SYSTEM, id, value);
            else
                SysLog::Write("WARNING: Kestrel SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", id);
            return;
        }
        if (group == SYSTEM_GROUP)
            SetSystemValue(id, value);
        // The mark does not depend on the value being different: writing the same value again
        // marks the id too.
        MarkChange(PRESET_SYSTEM, group, id);
        return;
    }
    if (type == PRESET_SCENE && group != 0)
        return;
    // A meter takes three groups: 0 while its engine is empty, the engine group and the general
    // group. Another one is logged and dropped before anything is stored.
    if ((type == PRESET_GAUGE_1 || type == PRESET_GAUGE_2) && group != 0 && group != GAUGE_ENGINE && group != GAUGE_GENERAL) {
        SysLog::Write("WARNING: Kestrel SyncTask::SetParamValue(): PRESET_GAUGE_1/PRESET_GAUGE_2, in default. paramGroup: %i , paramID: %i",
                      static_cast<int>(group), id);
        return;
    }
    if (type < PRESET_TYPES) {
        const TypeModule& m = kTypes[type];
        if (InRange(id, m.first, m.last))
            Store(type, id, value);
    }
    // A meter engine's reply is filed under the engine group it held; one that switches an empty
    // engine (group 0, which has no changed map) to a meter would be lost: its group word is marked
    // in the general group then, so the engine's page follows the unit.
    const bool groupWord = (type == PRESET_GAUGE_1 && id == GAUGE_1_GROUP_ID) || (type == PRESET_GAUGE_2 && id == GAUGE_2_GROUP_ID);
    // For group 0 the index is -1 and MarkChange would set no mark. Under the general group it
    // does, with the word's full id as the bit, since that word is exempt from renumbering.
    if (groupWord && GetChangedGroupIndex(type, group) < 0)
        group = GAUGE_GENERAL;
    MarkChange(type, group, id);
}

void KestrelSyncTask::SetSystemValue(int32_t id, int32_t value)
{
    if (IsSystemControlId(id)) {
        Store(PRESET_SYSTEM, id, value);
        // The version decides how ids are converted between unit and program, so the layout is
        // switched as soon as the word is stored. The status side is passed back as it is; the
        // status version further down does the same the other way round.
        if (id == CONTROL_VERSION)
            m_ids.SetHostLayouts(kestrel::ControlLayoutOf(value), m_ids.GetStatusHost());
        return;
    }
    if (!IsStoredStatusId(id))
        return;
    // A meter word is the stored word: the meter compares and counts before it is stored.
    if ((id >= 10025 && id <= 10028) || id == 10060 || id == 10061)
        SetMeterValue(0, id - UNIT_STATUS_FIRST, value);
    else if (InRange(id, IN_METERS_FIRST, IN_METERS_LAST))
        SetMeterValue(3, id - IN_METERS_FIRST, value);
    Store(PRESET_SYSTEM, id, value);
    if (id == STATUS_VERSION)
        m_ids.SetHostLayouts(m_ids.GetControlHost(), kestrel::StatusLayoutOf(value));
    // Loudness words do not pass through SetMeterValue, which counts changes for the ids sent
    // there, so they are counted here; a repeated value raises the count as well.
    if (InRange(id, LOUDNESS_FIRST, LOUDNESS_LAST))
        Meters().Count(id);
}

// ---- the reading ----

void KestrelSyncTask::CheckVersion()
{
    CheckVersionConflict();
    ApplyIOBoardKind();
}

void KestrelSyncTask::CheckVersionConflict()
{
    const int32_t control = SystemValue(CONTROL_VERSION);
    const int32_t status = SystemValue(STATUS_VERSION);
    // A version that has not arrived since the reset is still 0. Both flags are cleared, so the
    // verdict of an earlier connection does not stand.
    if (control <= 0 || status <= 0) {
        SysLog::Write("WARNING: KestrelSyncTask::CheckVersionConflict() Called before version(s) have been received");
        m_versionConflict.store(0);
        m_newSoftware.store(0);
        return;
    }
    const bool newer = control > CONTROL_TABLE;
    const bool older = control < CONTROL_TABLE;
    bool conflict = false, newSoftware = false;
    // With the expected status version the control version decides alone: newer is a conflict,
    // older sets the new-software flag, equal sets neither. Otherwise a status below 22 sets the
    // new-software flag in any case, and a higher one is a conflict in any case. Both flags can be
    // set together, for example by a status below 22 with a newer control version.
    if (status == STATUS_TABLE) {
        conflict = newer;
        newSoftware = older;
    } else if (status < 22) {
        conflict = newer;
        newSoftware = true;
    } else {
        conflict = true;
        newSoftware = older;
    }
    m_versionConflict.store(conflict ? 1 : 0);
    m_newSoftware.store(newSoftware ? 1 : 0);
}

void KestrelSyncTask::ApplyIOBoardKind()
{
    // The kind is stored before the count rises, so a reader that sees the count move finds the
    // new kind in place. The count rises for an unchanged kind too.
    m_ioBoardKind.store(SystemValue(IO_BOARD));
    m_ioBoardKindCount.fetch_add(1);
}

// ---- meters ----

void KestrelSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    int32_t hostFirst = 0, first = 0, last = 0;
    int module = 0;
    if (!MeterMessageRange(message, hostFirst, first, last, module))
        return;
    const int meter = kMeterModule[module];
    if (meter < 0) {
        SysLog::Write("ERROR: KestrelSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i", message[2],
                      first, last);
        return;
    }
    // Two layouts are at work: the unit's gives the number of words and the first id the message
    // must have, the program's gives the ids the words are stored under.
    const AvocetIdLayout& layout = m_ids.Layout(Conv::STATUS, true);
    const int32_t count = kestrel::ReadCount(layout, module);
    const int32_t moduleFirst = m_ids.Layout(Conv::STATUS, false).modules[static_cast<size_t>(module)].first;
    // The validity word is the last of the module: with a count of 10 it is index 9 of the message
    // and is stored at moduleFirst + 9.
    const int32_t validId = moduleFirst + count - 1;
    const char* line = kInvalidLines[module];
    // Used in the log lines only: the stored word 0 of the two status modules, word 1 of the
    // others.
    const int32_t shown = SystemValue(moduleFirst + (meter <= 1 ? 0 : 1));
    // Values are read at their places in the module: a message from elsewhere than the module's
    // first word, or too short to reach its validity word, has no validity word to trust.
    const std::span<const uint32_t> values = message.subspan(3);
    if (hostFirst != layout.modules[static_cast<size_t>(module)].first || values.size() < static_cast<size_t>(count)) {
        if (line)
            SysLog::Write(line, SystemValue(validId), shown);
        else
            SysLog::Write("ERROR: KestrelSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i",
                          message[2], first, last);
        return;
    }
    // Only exactly 1 lets the values through; with another validity the stored meter values stay
    // as they were.
    const int32_t valid = static_cast<int32_t>(values[static_cast<size_t>(count - 1)]);
    if (valid == 1) {
        // Starts at 1, so word 0 is not passed on from here; the last index passed on is the
        // validity word itself.
        for (int32_t i = 1; i < count; ++i)
            SetMeterValue(meter, i, static_cast<int32_t>(values[static_cast<size_t>(i)]));
    } else if (line) {
        // The line shows the validity stored by an earlier message, as the new one is stored only
        // after this.
        SysLog::Write(line, SystemValue(validId), shown);
    }
    // Kept even when it is not 1, so that the next log line can show it. Meter 0 is excepted,
    // which leaves writing its last word to SetMeterValue, where a change is also counted and
    // marked.
    if (meter != 0)
        Store(PRESET_SYSTEM, validId, valid);
}

void KestrelSyncTask::SetMeterValue(int module, int index, int32_t value)
{
    const uint32_t t = GetPassTime() + METER_ARRIVAL_MS;
    bool changed = false;
    if (module == 0 || module == 1) {
        // The unit-status and I/O status words are parameters too (the GPI lock among them): a word
        // a meter message changes is marked as a read reply's is, so the pages bound to it follow.
        const int32_t firstId = module == 0 ? UNIT_STATUS_FIRST : IO_STATUS_FIRST;
        const int32_t words = module == 0 ? 60 : 36;
        // The bounds keep an index from running into the ids behind the module: 60 is already
        // refused for module 0. An unchanged word ends here, with no count, mark or refresh.
        if (index >= 0 && index < words && SystemValue(firstId + index) != value) {
            Store(PRESET_SYSTEM, firstId + index, value);
            Meters().Count(firstId + index);
            MarkChange(PRESET_SYSTEM, SYSTEM_GROUP, firstId + index);
            changed = true;
        }
        // The call stands left of the ||, so it runs even when a word has already changed; the
        // other way round it would be skipped then.
        if (module == 0)
            changed = ReadIndicators() || changed;
    } else if (module >= 2 && module <= 6) {
        changed = Meters().Set(module, index, value, t);
    } else if (module == DOSE_METERS) {
        // The dose only rises.
        if (index >= 0 && index <= DOSE_WRITTEN && value > SystemValue(DOSE_FIRST + index)) {
            // After a reading of -200 a later -250 is dropped without a count or a refresh.
            Store(PRESET_SYSTEM, DOSE_FIRST + index, value);
            Meters().Count(DOSE_FIRST + index);
            changed = true;
        }
    } else if (module == ERROR_RAISE) {
        // Raises the error indicator and cannot lower it. Indicators are numbered from WARNING,
        // hence the difference as index.
        changed = value > Indicator(ERROR - WARNING) && SetIndicator(ERROR - WARNING, value);
    }
    if (changed)
        m_meterRefresh.store(1);
}

int32_t KestrelSyncTask::GetMeterValue(int module, int index)
{
    // Held for the whole read, so the value is not taken in the middle of a change made under the
    // same mutex. GetMeterChangeCount reads without it.
    Mutex::Key key(GetMutex());
    if (module == WARNING || module == ERROR)
        return Indicator(module - WARNING);
    if (module == DOSE_METERS)
        return index >= 0 && index <= DOSE_READ ? SystemValue(DOSE_FIRST + index) : 0;
    return module >= 0 && module <= 6 ? Meters().Get(module, index) : 0;
}

// Follows GetMeterValue branch by branch, and the two have to stay alike so that a count belongs
// to the value read with the same module and index. A caller that remembers the count can tell
// whether to read the value again. An unknown module or a dose index out of range answers 0 in
// both.
uint32_t KestrelSyncTask::GetMeterChangeCount(int module, int index)
{
    if (module == WARNING || module == ERROR)
        return IndicatorCount(module - WARNING);
    if (module == DOSE_METERS)
        return index >= 0 && index <= DOSE_READ ? Meters().GetCountOf(DOSE_FIRST + index) : 0;
    return module >= 0 && module <= 6 ? Meters().GetCount(module, index) : 0;
}

// ---- the unit's address ----

bool KestrelSyncTask::GetIpAddressText(char* buffer, int size)
{
    return AddressText(IP_ADDRESS, buffer, size);
}
