/*
 * Keeps the program's copy of one unit's words and decides, for each value that arrives, where it
 * is stored and which group is marked as changed. The tables at the top describe the unit's
 * stages, modules and id ranges to the shared engine-block link, which is built from them. A value
 * enters through SetParamValue, goes by preset type to the store or to the system or engine
 * setter, and ends in MarkChange, from whose marks a change is picked up. Version words also
 * choose the numbering used to translate ids, and CheckVersion weighs the two together. Meter
 * messages are checked for their start and length before their last item, the valid word, decides
 * whether the levels are taken.
 */
#include "units/osprey/OspreySyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/sync/ParamAddress.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/SysLog.h"
#include "units/osprey/OspreyIdTables.h"

#include <algorithm>
#include <vector>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;
using Task = OspreySyncTask;

constexpr int32_t SYSTEM_WORDS = 4096;   // a changed map's bits: every id below is markable
constexpr int32_t GROUP_IDS = 4096;
// The program's ids are split into ranges that do not overlap: system 0..57, scene 58..94, routing
// 95..171, the engines 298..475, then system ids again from 476. The range tests below rely on
// this, so moving one bound means moving its neighbour.
constexpr int32_t SCENE_FIRST = 58;
constexpr int32_t SCENE_LAST = 94;
constexpr int32_t ROUTING_FIRST = 95;
constexpr int32_t ROUTING_GROUP_0_LAST = 121;
constexpr int32_t ROUTING_LAST = 171;
constexpr int32_t PARAM_COMMAND_VALUES_MAX = 396;
constexpr uint8_t MODEL = 0x5C;
constexpr int STATUS_WORDS_MODULE = 2;

// Entries stand in the order of OspreyStage, because a stage's number is its index here; StageName
// looks names up the same way. A stage inserted in one list must go to the same place in the
// other.
constexpr AvocetUnitTask::Stage kStages[] = {
    {.name = "REQ_VERSION = REQ_FIRST", .kind = Task::STAGE_VERSION, .space = Conv::STATUS, .endLast = Task::STATUS_VERSION,
     .controlWords = 1},
    {.name = "REQ_VERSION_CHECK", .kind = Task::STAGE_VERSION_CHECK},
    {.name = "REQ_SYSTEM_CONTROL", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({1, 2, 9, 10}), .endModule = 10},
    {.name = "REQ_SCENE_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({3}), .endModule = 3},
    {.name = "REQ_ROUTING_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({4}), .endModule = 4},
    {.name = "REQ_ENGINE_1_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({7}), .endModule = 7},
    {.name = "REQ_ENGINE_2_EDIT", .kind = Task::STAGE_MODULE_READS, .modules = Task::Modules({8}), .endModule = 8},
    {.name = "REQ_SYSTEM_STATUS", .kind = Task::STAGE_MODULE_READS, .space = Conv::STATUS,
     .modules = Task::Modules({0, 1, 2, 8}), .endModule = STATUS_WORDS_MODULE},
    {.name = "REQ_SCENE_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_ROUTING_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_PROCESSING_BANKINFOS", .kind = Task::STAGE_BANK_INFO},
    {.name = "REQ_SCENE_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_ROUTING_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_PROCESSING_PRESETHEADERS", .kind = Task::STAGE_PRESET_HEADERS},
    {.name = "REQ_STARTMETER", .kind = Task::STAGE_START_METERS, .meterIndex = 4},
    {.name = "REQ_DONE", .kind = Task::STAGE_DONE},
};
// This checks only the number of entries: two swapped stages would still compile.
static_assert(std::size(kStages) == Task::REQ_DONE + 1);

// Each id is its engine's base plus ALGORITHM_OFFSET: 298 + 25 = 323 and 387 + 25 = 412. They are
// written out here, so they must be changed together with the bases.
constexpr int32_t kAlgorithmIds[] = {323, 412};
// The (preset type, group) a read reply of each control module files into, the engines' by the
// algorithm they run; modules 5 and 6 are not taken.
constexpr uint8_t NONE = AvocetUnitTask::NO_TARGET;
constexpr uint8_t BY_WORD = AvocetUnitTask::GROUP_BY_WORD;
constexpr AvocetUnitTask::ControlTarget kControlTargets[osprey::CONTROL_MODULES] = {
    {0, 1}, {0, 1}, {0, 1}, {1, 0}, {2, 0}, {NONE}, {NONE},
    {Task::PRESET_ENGINE_1, BY_WORD, Task::ENGINE_GENERAL, kAlgorithmIds[0]},
    {Task::PRESET_ENGINE_2, BY_WORD, Task::ENGINE_GENERAL, kAlgorithmIds[1]},
    {0, 1}, {0, 1},
};

// Status modules as meter types (-1: no meters).
constexpr int kModuleType[osprey::STATUS_MODULES] = {-1, 0, -1, 2, -1, -1, 3, 4, -1};
// The invalid-block line of each meter type.
constexpr const char* kInvalid[5] = {
    "ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)",
    nullptr,
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:%i (inmeter:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_1].valid:%i (inmeter:%i)",
    "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_2].valid:%i (inmeter:%i)",
};

// The last two entries share unit type 2 and are told apart by the selectors 0 and 1 in the next
// table, so the two tables must keep the same length and order.
constexpr int32_t kUnitTypes[] = {0, 1, 2, 2};
constexpr int32_t kEngineSelectors[] = {0, 0, 0, 1};
// Two adjoining ranges of 41 ids each. They lie in the gap that kSystemIds leaves between 2089 and
// 3028, so none of these ids is also listed there.
constexpr AvocetIdModule kBlockRanges[] = {{2946, 2986}, {2987, 3027}};
// With 89 ids each, the blocks are 298..386 in module 7 and 387..475 in module 8. The second
// starts right after the first, and the system ids resume at 476.
constexpr AvocetEngineBlockTask::EngineBlock kEngines[Task::ENGINES] = {
    {Task::ENGINE_BASES[0], Task::ENGINE_BASES[0] + Task::ENGINE_IDS - 1, 7},
    {Task::ENGINE_BASES[1], Task::ENGINE_BASES[1] + Task::ENGINE_IDS - 1, 8},
};
// The system ids that are read and stored as parameters (the versions aside).
constexpr AvocetIdModule kSystemIds[] = {{0, 57}, {476, osprey::CONTROL_LAST}, {2000, 2089}, {3028, 3144}};

// The rules point at the tables above instead of holding their contents, so those tables need
// static lifetime, as they have at namespace scope. The counted range {0, -1} ends before it
// begins and so holds no id.
const AvocetEngineBlockTask::Rules kRules = {
    .unit = {.family = "OspreySyncTask",
             .ids = &osprey::kIdTables,
             .meters = &osprey::kMeterLayout,
             .systemWords = SYSTEM_WORDS,
             .stages = kStages,
             .controlTargets = kControlTargets,
             .statusValueModules = Task::Modules({0, 1, STATUS_WORDS_MODULE, 8}),
             .statusBlockModules = Task::Modules({6, 7}),
             .readsMoveFaders = false,
             .alwaysStored = kAlgorithmIds,
             .spaced = "OspreySyncTask",
             .unitTypes = kUnitTypes,
             .engineSelectors = kEngineSelectors,
             .directoryTypes = 3,
             .headerStepsByBanks = true,
             .blockValuesMax = PARAM_COMMAND_VALUES_MAX,
             .blockRanges = kBlockRanges,
             .remoteLockId = Task::REMOTE_LOCK,
             .directoryStageTypes = {},
             .firstPresetType = 1,
             .lockedFirst = 1,
             .lockedLast = 4,
             .historyModules = {},
             .historyLines = AvocetUnitTask::HISTORY_LINES_POSITION},
    .engines = kEngines,
    .engineGroups = {{Task::ENGINE_GENERAL, 0, 1}, {Task::ENGINE_GENERAL, 0, 1}},
    .engineGroupCounts = {3, 3},
    .scene = {SCENE_FIRST, SCENE_LAST},
    .routing = {ROUTING_FIRST, ROUTING_LAST},
    .systemIds = kSystemIds,
    .countedIds = {0, -1},
    .groupWords = GROUP_IDS,
    .controlHostOnReset = 1,
    .statusHostOnReset = 1,
    .pairedEngineIds = true,
    .marksWhatItKeepsNot = true,
    .knownGroupsOnly = false,
};

// Both ends are included, so callers pass the last valid id, not one past it.
bool Within(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// The engine (0 or 1) whose block holds a program id, or -1.
int EngineHolding(int32_t id)
{
    // Examples: 323 gives 0, 387 gives 1, and 476, one past the second block, gives -1. Callers
    // must test for -1 before using the result as an index into ENGINE_BASES.
    for (int e = 0; e < Task::ENGINES; ++e)
        if (Within(id, Task::ENGINE_BASES[e], Task::ENGINE_BASES[e] + Task::ENGINE_IDS - 1))
            return e;
    return -1;
}

// The numbering a version word selects: 0 for version 1, else the program's.
int NumberingOf(int32_t version)
{
    // Any word other than 1, even 0 or an unknown version, selects the program's own numbering;
    // telling unknown versions apart is left to CheckVersion.
    return version == 1 ? 0 : 1;
}

}  // namespace

// The store is reset in this body and not left to a base constructor, since virtual calls reach
// this class's overrides only once the bases are built. The shared system group is registered
// first, so the reset already finds it.
OspreySyncTask::OspreySyncTask(DeviceBaseBall* ball) : AvocetEngineBlockTask(ball, kRules)
{
    SetSysExAddress(0, MODEL);
    GetMirror().AddSharedGroup(PRESET_SYSTEM, SYSTEM_GROUP_0, SYSTEM_GROUP);
    ResetStore();
}

OspreySyncTask::~OspreySyncTask()
{
    // Stopping must happen here, while m_olderFirmware and this class's overrides still exist.
    // Once a base destructor runs, virtual calls no longer arrive in this class.
    Stop();
}

const char* OspreySyncTask::StageName(int32_t stage)
{
    return NameOf(kStages, stage);
}

int OspreySyncTask::GetDirtySlot(uint8_t type, uint8_t group)
{
    // The system's groups 0 and 1 have slots 0 and 1 of their own, although they view the same
    // words.
    if (type == PRESET_SYSTEM)
        return group <= 1 ? group : -1;
    if (type == PRESET_SCENE || type == PRESET_ROUTING)
        return group == 0 ? (type == PRESET_SCENE ? 2 : 3) : -1;
    // Engine 1 uses slots 5 and 7, engine 2 slots 6 and 8. The general group is tested first
    // because its number, 9, would fail the test for groups 0 and 1, which share one slot.
    if (type == PRESET_ENGINE_1 || type == PRESET_ENGINE_2) {
        const int engine = type - PRESET_ENGINE_1;
        if (group == ENGINE_GENERAL)
            return 5 + engine;
        return group <= 1 ? 7 + engine : -1;
    }
    return -1;
}

// ---- the store ----

void OspreySyncTask::OnReadingStarts()
{
    m_olderFirmware.store(0);
    // Taking the marks empties the mirror's list, and the local vector is then thrown away.
    // Without this, changes marked before the reset would be reported against the new contents.
    std::vector<ParamAddress> dropped;
    GetMirror().TakeChanges(dropped);
}

int32_t OspreySyncTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    switch (type) {
    case PRESET_SYSTEM:
        // Reads are answered through SYSTEM_GROUP alone. A refused read gives 0, which the caller
        // cannot tell from a stored 0.
        return group == SYSTEM_GROUP && IsSystemId(id) ? mirror.Get(type, group, id) : 0;
    case PRESET_SCENE:
        if (group != 0)
            return 0;
        if (Within(id, SCENE_FIRST, SCENE_LAST))
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i", id);
        return 0;
    case PRESET_ROUTING:
        if (Within(id, ROUTING_FIRST, ROUTING_LAST))
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ROUTING. paramID: %i", id);
        return 0;
    case PRESET_ENGINE_1: case PRESET_ENGINE_2:
        // The type must match the block holding the id: 323 asked for as PRESET_ENGINE_2 is logged
        // and gives 0. The caller's group plays no part, since the whole block is kept under the
        // general group.
        if (EngineHolding(id) == type - PRESET_ENGINE_1)
            return mirror.Get(type, ENGINE_GENERAL, id);
        SysLog::Write(type == PRESET_ENGINE_1 ? "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramID: %i"
                                              : "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramID: %i",
                      id);
        return 0;
    default:
        return 0;
    }
}

void OspreySyncTask::MarkChange(uint8_t type, uint8_t group, int32_t id)
{
    // A pair without a slot gets no mark, so a value can be stored without any change being
    // reported for it.
    if (GetDirtySlot(type, group) >= 0)
        GetMirror().Mark(type, group, id);
    // Only the system group's limits follow other words; the scene and routing have no group to ask.
    if (type == PRESET_SYSTEM && group == SYSTEM_GROUP)
        MarkDependants(type, group, id);
}

void OspreySyncTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // While the unit is blocked the value is dropped whole, neither stored nor marked.
    if (IsBlocked())
        return;
    switch (type) {
    case PRESET_SYSTEM:
        if (group == SYSTEM_GROUP_0)
            SysLog::Write("WARNING: OspreySyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", id);
        else if (group == SYSTEM_GROUP)
            SetSystemValue(id, value);
        else
            MarkChange(type, group, id);
        return;
    case PRESET_SCENE:
        if (group != 0)
            return;
        // There is no comparison with the old value, so an equal one is marked again. An id
        // outside the range is marked as well, though nothing is stored for it.
        if (Within(id, SCENE_FIRST, SCENE_LAST))
            StoreWord(type, 0, id, value);
        MarkChange(type, 0, id);
        return;
    case PRESET_ROUTING:
        if (Within(id, ROUTING_FIRST, ROUTING_LAST))
            StoreWord(type, 0, id, value);
        MarkChange(type, Within(id, ROUTING_FIRST, ROUTING_GROUP_0_LAST) ? 0 : group, id);
        // Ids 95..121 are marked in group 0 whatever group the caller names. From 122 on the
        // caller's group is used, and GetDirtySlot has a routing slot only for group 0: id 130
        // sent in group 1 is stored but gets no mark.
        return;
    case PRESET_ENGINE_1: case PRESET_ENGINE_2:
        SetEngineValue(type, group, id, value);
        return;
    default:
        MarkChange(type, group, id);
        return;
    }
}

void OspreySyncTask::OnVersionWord(int32_t id, int32_t value)
{
    // Each version word changes the numbering of its own space and hands the other space's current
    // one back unchanged. Every id but CONTROL_VERSION is treated as the status version, so the
    // caller must pass only those two.
    const int numbering = NumberingOf(value);
    if (id == CONTROL_VERSION) {
        m_ids.SetHostLayouts(numbering, m_ids.GetStatusHost());
        SysLog::Write("OspreySyncTask::SetParamValue(): Device::HVCONTROL_VER_VER: value: %i, m_HvControlIndexHost: %i, m_HvControlIndexHelm: %i",
                      value, m_ids.GetControlHost(), m_ids.GetControlHelm());
    } else {
        m_ids.SetHostLayouts(m_ids.GetControlHost(), numbering);
        SysLog::Write("OspreySyncTask::SetParamValue(): Device::HVSTATUS_VER_VER: value: %i, m_HvStatusIndexHost: %i, m_HvStatusIndexHelm: %i",
                      value, m_ids.GetStatusHost(), m_ids.GetStatusHelm());
    }
}

void OspreySyncTask::SetSystemValue(int32_t id, int32_t value)
{
    // Version words skip the comparison used for other ids, so the numbering is set again each
    // time one arrives, even with the value already held.
    if (id == CONTROL_VERSION || id == STATUS_VERSION) {
        StoreWord(PRESET_SYSTEM, SYSTEM_GROUP, id, value);
        OnVersionWord(id, value);
    } else if (IsSystemId(id)) {
        // An unchanged value ends here, which keeps repeated replies from raising marks and from
        // touching the meters again.
        if (SystemValue(id) == value)
            return;
        StoreWord(PRESET_SYSTEM, SYSTEM_GROUP, id, value);
        // Some system words also feed the unit status meters: 2025..2030 become indexes 2..7 (2025
        // - 2023 = 2), and a change of word 26 sets index 2, the one fed by 2025, to 0.
        if (id == 26)
            SetMeterValue(0, 2, 0);
        else if (Within(id, 2025, 2030))
            SetMeterValue(0, id - 2023, value);
    }
    MarkChange(PRESET_SYSTEM, SYSTEM_GROUP, id);
}

void OspreySyncTask::SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    const int engine = EngineHolding(id);
    // Either engine type takes the ids of both blocks; each id lives in its own engine's block.
    const uint8_t owner = static_cast<uint8_t>(PRESET_ENGINE_1 + (engine < 0 ? 0 : engine));
    // For an id in neither block the offset is -1, which can never equal ALGORITHM_OFFSET. The
    // owner then falls back to engine 1 but is not used, as every path that stores needs an
    // engine. Id 412 gives engine 1 (the second) and offset 25.
    const int32_t offset = engine < 0 ? -1 : id - ENGINE_BASES[engine];
    if (group != 0 && group != 1 && group != ENGINE_GENERAL) {
        // A reply is filed under the algorithm the mirror holds, so while the engine runs an
        // algorithm without a group here, the word that switches it to another one comes in that
        // algorithm's group: it is taken and marked in the general group, or the engine would stay
        // on that algorithm for good.
        if (offset == ALGORITHM_OFFSET) {
            StoreWord(owner, ENGINE_GENERAL, id, value);
            MarkChange(type, ENGINE_GENERAL, id);
            return;
        }
        SysLog::Write("WARNING: OspreySyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: %i , paramID: %i",
                      static_cast<int>(group), id);
        return;
    }
    if (engine < 0) {
        MarkChange(type, group, id);
        return;
    }
    // The algorithm word is stored and marked even when it is unchanged, unlike the other words of
    // the block, which stop at the comparison below.
    if (offset == ALGORITHM_OFFSET) {
        StoreWord(owner, ENGINE_GENERAL, id, value);
        MarkChange(type, group, id);
        return;
    }
    if (GetMirror().Get(owner, ENGINE_GENERAL, id) == value)
        return;
    StoreWord(owner, ENGINE_GENERAL, id, value);
    // The first 34 words of a block are marked in the general group whatever group they came in:
    // 298..331 for the first engine. Later words, such as 340 at offset 42, are marked in the
    // caller's group. The mark carries the caller's type, while the value is stored under the
    // owner's.
    MarkChange(type, offset < ENGINE_GENERAL_IDS ? static_cast<uint8_t>(ENGINE_GENERAL) : group, id);
}

// ---- the reading ----

bool OspreySyncTask::SkipsDirectory()
{
    // A software word of 0 does not skip the directory, so a version that has not been read counts
    // as having one: 255 skips, 256 and 0 do not.
    const int32_t software = SystemValue(SOFTWARE);
    return software >= 1 && software < DIRECTORY_SOFTWARE;
}

void OspreySyncTask::CheckVersion()
{
    const int32_t control = SystemValue(CONTROL_VERSION);
    const int32_t status = SystemValue(STATUS_VERSION);
    bool older = false, conflict = false;
    // Both words must be above 0 before they are judged; until then both flags are cleared.
    // Versions 1 and 2 set only the older flag, 2 and 3 only the conflict flag, and 1 and 3 set
    // both.
    if (control > 0 && status > 0) {
        for (int32_t version : {control, status}) {
            older = older || version == 1;
            conflict = conflict || (version != 1 && version != 2);
        }
    }
    // The results are gathered in locals and stored once, so another thread calling HasOlderTables
    // never sees a half-finished answer.
    m_olderFirmware.store(older ? 1 : 0);
    m_versionConflict.store(conflict ? 1 : 0);
}

void OspreySyncTask::LogUnhandledStatus(int32_t, int32_t, std::span<const uint32_t> message)
{
    int32_t hostFirst = 0;
    Space hostSpace = Conv::ANY_SPACE;
    m_ids.AddressToHostId(message[2], hostFirst, hostSpace);
    // Three words precede the values, so the last id is the first plus size - 4: a message of 7
    // words carries 4 values and ends at first + 3.
    SysLog::Write("ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i",
                  hostFirst, hostFirst + static_cast<int32_t>(message.size() - 4));
}

// ---- meters ----

void OspreySyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    int32_t hostFirst = 0, first = 0, last = 0;
    int module = 0;
    if (!MeterMessageRange(message, hostFirst, first, last, module))
        return;
    const int type = kModuleType[module];
    const AvocetIdModule& unitModule = m_ids.Layout(Conv::STATUS, true).modules[static_cast<size_t>(module)];
    // The expected length comes from the unit's own numbering, not the program's, since the
    // message is laid out the way the unit numbers its words.
    const int32_t n = unitModule.last - unitModule.first + 1;
    const int32_t count = static_cast<int32_t>(message.size() - 3);
    // Item k of a module is value k: a message from elsewhere than its module's first word, or too
    // short to reach its valid word, has no valid word to trust.
    if (type < 0 || hostFirst != unitModule.first || count < n) {
        SysLog::Write("ERROR: OspreySyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i",
                      message[2], first, last);
        return;
    }
    // Words beyond the module's length are cut off here, so a longer message is accepted and its
    // valid word is still found at n - 1.
    const std::span<const uint32_t> items = message.subspan(3, static_cast<size_t>(n));
    const int32_t valid = static_cast<int32_t>(items[static_cast<size_t>(n - 1)]);
    const int32_t kindFirst = osprey::kMeterLayout.kinds[static_cast<size_t>(type)].firstId;
    const int32_t validId = kindFirst + osprey::kValidIndex[type];
    if (valid == 1) {
        // Dropping one word from the front puts item 1 where item 0 stood, behind three leading
        // words, to match a range that starts at first + 1. Item 0 is neither stored here nor
        // passed on as a meter below.
        if (type == 0) {
            // The unit status words are parameters too (the GPI lock among them): a message stores
            // and marks them as a read reply does, from its item 1 on.
            StoreReadValues(PRESET_SYSTEM, SYSTEM_GROUP, first + 1, first + n - 1, message.subspan(1), false);
        }
        for (int32_t i = 1; i < n; ++i)
            SetMeterValue(type, i, static_cast<int32_t>(items[static_cast<size_t>(i)]));
    } else {
        // The line prints words from the store, and the new valid word is stored only after it, so
        // the order of the two matters to what is logged. The empty entry of kInvalid is never
        // used, because kModuleType maps no module to type 1.
        SysLog::Write(kInvalid[type], SystemValue(validId), SystemValue(kindFirst));
    }
    // Type 0 is left out because its valid word, the last of its items, was already stored with
    // the others above. When that word is not 1, nothing of the message is stored for type 0.
    if (type != 0)
        StoreWord(PRESET_SYSTEM, SYSTEM_GROUP, validId, valid);
}

void OspreySyncTask::SetMeterValue(int type, int index, int32_t value)
{
    if (type == 0 && (index < 0 || index > osprey::kValidIndex[0])) {
        // Past the unit status words nothing is counted; the levels are read all the same.
        TakeStatusLevels();
        return;
    }
    // Other types are ignored without a log line, so the 16-bit store's types can be read through
    // this class but not set.
    if (type >= 0 && type <= 4)
        AvocetUnitTask::SetMeterValue(type, index, value);
}

namespace {

// The shared link's kind of a type of the 16-bit store and its index there; false for none.
bool StoreKindOf(int type, int index, int& kind, int& at)
{
    // Index 0 suits the types that stand for a single word. The kind may be written even when the
    // answer is false, so callers must check the result before using it.
    at = 0;
    switch (type) {
    case Task::STORE_ENTRIES:
        kind = 8;
        at = index;
        return index >= 0 && index < AvocetUnitTask::PEAKS;
    case Task::STORE_FROM_40:
        // Entries 42..45 are the warning, error and the two level words; the others are not fed.
        kind = AvocetUnitTask::FIRST_LEVEL_KIND + index - 2;
        return index >= 2 && index < 2 + AvocetUnitTask::LEVEL_KINDS;
    case Task::WARNING: kind = 11; return true;
    case Task::ERROR: kind = 12; return true;
    // The two level types run opposite to their kinds: type 11 is kind 14 and type 12 is kind 13.
    case Task::LEVEL_45: kind = 14; return true;
    case Task::LEVEL_44: kind = 13; return true;
    default:
        return false;
    }
}

}  // namespace

int32_t OspreySyncTask::GetMeterValue(int type, int index)
{
    if (type >= 0 && type <= 4)
        return AvocetUnitTask::GetMeterValue(type, index);
    int kind = 0, at = 0;
    // Types without a kind, such as 5 and 7, and indexes out of range read as 0.
    return StoreKindOf(type, index, kind, at) ? AvocetUnitTask::GetMeterValue(kind, at) : 0;
}

uint32_t OspreySyncTask::GetMeterChangeCount(int type, int index)
{
    // Type 0 counts its changes without serving them: its words are parameters with marks.
    if (type >= 1 && type <= 4)
        return AvocetUnitTask::GetMeterChangeCount(type, index);
    int kind = 0, at = 0;
    // STORE_FROM_40 gives values but no count. A caller that needs to notice changes in those
    // words has to ask through types 9 to 12.
    if (type == STORE_FROM_40 || !StoreKindOf(type, index, kind, at))
        return 0;
    return AvocetUnitTask::GetMeterChangeCount(kind, at);
}

void OspreySyncTask::ResetMeterHolds()
{
    // The base method runs before the mutex is taken here. The key then holds it until the method
    // returns, which covers the clearing of both levels.
    AvocetUnitTask::ResetMeterHolds();
    Mutex::Key key(GetMutex());
    SetStatusLevels(false, false);
}

// ---- preset and bank commands ----

void OspreySyncTask::UIPresetCommand(int type, int id, int number, int command)
{
    // A command sent while the unit is blocked is dropped, not queued, and the caller is not told;
    // it has to be sent again later. Bank commands below behave the same way.
    if (!IsBlocked())
        AvocetUnitTask::UIPresetCommand(type, id, number, command);
}

void OspreySyncTask::UIBankCommand(int bank, int type, int number, int command, const char* name)
{
    if (!IsBlocked())
        AvocetUnitTask::UIBankCommand(bank, type, number, command, name);
}

// ---- the unit's address ----

bool OspreySyncTask::GetIpAddressText(char* buffer, int size)
{
    return AddressText(IP_ADDRESS, buffer, size);
}
