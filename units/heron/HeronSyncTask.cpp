#include "units/heron/HeronSyncTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"
#include "units/heron/HeronIdTables.h"

#include <algorithm>
#include <cstring>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;

constexpr uint32_t HVMSG_WRITE = 1;
constexpr uint32_t HVMSG_METER = 8;

constexpr int32_t STATUS_LAST = 3776;
constexpr int32_t CONTROL_VERSION = 0;
constexpr int32_t STATUS_VERSION = 2000;
constexpr int32_t SOFTWARE = 2004;
constexpr int32_t BOARD = 2012;
constexpr int CONTROL_TEXTS = 10;   // the last control module

// Engines by preset type 3..6: id block, its end, and the algorithm groups it may file into.
struct EngineBlock {
    int32_t base;
    int32_t last;
    int module;   // of the control layouts
    uint8_t groups[4];
    int groupCount;
};
constexpr EngineBlock kEngines[4] = {
    {318, 455, 7, {0, 1, 3, 9}, 4},
    {456, 593, 8, {0, 1, 3, 9}, 4},
    {192, 254, 5, {0, 2, 9, 0}, 3},
    {255, 317, 6, {0, 2, 9, 0}, 3},
};
constexpr int32_t ALGORITHM_OFFSET = AvocetParamGroupEngGeneral::ALGORITHM_OFFSET;
constexpr int32_t ENGINE_GENERAL_IDS = AvocetParamGroupEngGeneral::BLOCK_IDS;
constexpr uint8_t ENGINE_GENERAL = AvocetParamGroupEngGeneral::GROUP;

const EngineBlock* EngineOf(uint8_t type)
{
    return type >= HeronSyncTask::PRESET_ENGINE_1 && type < HeronSyncTask::PRESET_ENGINE_1 + 4
               ? &kEngines[type - HeronSyncTask::PRESET_ENGINE_1] : nullptr;
}

bool AcceptsGroup(const EngineBlock& e, uint8_t group)
{
    return std::find(e.groups, e.groups + e.groupCount, group) != e.groups + e.groupCount;
}

bool IsSystemId(int32_t id)
{
    return (id >= 0 && id <= 77) || (id >= 594 && id <= 811) || (id >= 2000 && id <= 2099) || (id >= 2144 && id <= 2955)
           || (id >= 3660 && id <= STATUS_LAST);
}

constexpr const char* kStageNames[] = {
    "REQ_VERSION = REQ_FIRST", "REQ_VERSION_CHECK", "REQ_SYSTEM_CONTROL", "REQ_SCENE_EDIT", "REQ_ROUTING_EDIT",
    "REQ_ENGINE_1_EDIT", "REQ_ENGINE_2_EDIT", "REQ_ENGINE_3_EDIT", "REQ_ENGINE_4_EDIT", "REQ_SYSTEM_STATUS",
    "REQ_SCENE_BANKINFOS", "REQ_ROUTING_BANKINFOS", "REQ_PROCESSING_BANKINFOS", "REQ_METERING_BANKINFOS",
    "REQ_SCENE_PRESETHEADERS", "REQ_ROUTING_PRESETHEADERS", "REQ_PROCESSING_PRESETHEADERS",
    "REQ_METERING_PRESETHEADERS", "REQ_STARTMETER", "REQ_DONE",
};

// The control module a stage of the engine and scene readings waits for.
constexpr int kStageModule[] = {-1, -1, CONTROL_TEXTS, 3, 4, 7, 8, 5, 6};

// The engines' algorithm words go to the editors even when unchanged.
constexpr int32_t kAlgorithmIds[] = {217, 280, 343, 481};
const AvocetUnitTask::Config kConfig = {
    "HeronSyncTask", &heron::kIdTables, &heron::kMeterLayout, STATUS_LAST + 1,
    HeronSyncTask::REQ_DONE, HeronSyncTask::REQ_SCENE_BANKINFOS, kAlgorithmIds,
};

}  // namespace

const char* HeronSyncTask::StageName(int32_t stage)
{
    return stage >= 0 && stage <= REQ_DONE ? kStageNames[stage] : "";
}

HeronSyncTask::HeronSyncTask(DeviceBaseBall* ball) : AvocetUnitTask(ball, kConfig)
{
    DeclareGroups();
}

HeronSyncTask::~HeronSyncTask()
{
    Stop();
}

void HeronSyncTask::DeclareGroups()
{
    ParamMirror& mirror = GetMirror();
    mirror.AddGroup(PRESET_SCENE, 0, 115);
    mirror.AddGroup(PRESET_ROUTING, 0, 192);
    for (int e = 0; e < 4; ++e) {
        const uint8_t type = static_cast<uint8_t>(PRESET_ENGINE_1 + e);
        const EngineBlock& block = kEngines[e];
        mirror.AddGroup(type, block.groups[0], block.last + 1);
        for (int g = 1; g < block.groupCount; ++g)
            mirror.AddSharedGroup(type, block.groups[g], block.groups[0]);
    }
}

// ---- the store ----

int32_t HeronSyncTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    ParamMirror& mirror = GetMirror();
    if (type == PRESET_SYSTEM)
        return group == SYSTEMGROUP_GENERAL && IsSystemId(id) ? mirror.Get(type, group, id) : 0;
    if (type == PRESET_SCENE) {
        if (group != 0)
            return 0;
        if (id >= 78 && id <= 114)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: HeronSyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: %i", id);
        return 0;
    }
    if (type == PRESET_ROUTING) {
        if (id >= 115 && id <= 191)
            return mirror.Get(type, 0, id);
        SysLog::Write("WARNING: HeronSyncTask::GetParamValue(): Device::PRESET_ROUTING. paramID: %i", id);
        return 0;
    }
    const EngineBlock* e = EngineOf(type);
    if (!e)
        return 0;
    if (id >= e->base && id <= e->last)
        return mirror.Get(type, e->groups[0], id);
    static const char* const kWarnings[] = {
        "WARNING: HeronSyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: %d, paramID: %d",
        "WARNING: HeronSyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: %d, paramID: %d",
        "WARNING: HeronSyncTask::GetParamValue(): PRESET_ENGINE_3, paramGroup: %d, paramID: %d",
        "WARNING: HeronSyncTask::GetParamValue(): PRESET_ENGINE_4, paramGroup: %d, paramID: %d",
    };
    SysLog::Write(kWarnings[e - kEngines], static_cast<int>(group), id);
    return 0;
}

void HeronSyncTask::MarkDependants(uint8_t type, uint8_t group, int32_t id)
{
    ParamGroupBase* g = GetBall() ? GetBall()->GetParamGroup(type, group) : nullptr;
    if (!g)
        return;
    uint8_t depGroup = 0;
    int32_t depId = 0;
    for (int i = 0; g->GetRangeDependency(id, i, depGroup, depId); ++i) {
        GetMirror().Mark(type, depGroup, depId);
        UpdateFaders(type, depGroup, depId, depId, 0xFFFF);
    }
}

void HeronSyncTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (IsBlocked())
        return;
    ParamMirror& mirror = GetMirror();
    const uint32_t t = GetPassTime() + METER_ARRIVAL_MS;
    if (type == PRESET_SYSTEM) {
        if (group != SYSTEMGROUP_GENERAL) {
            SysLog::Write("WARNING: HeronSyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %i", id);
            return;
        }
        if (id == CONTROL_VERSION || id == STATUS_VERSION) {
            mirror.Set(type, group, id, value);
            if (id == CONTROL_VERSION)
                m_ids.SetHostLayouts(value == 38 ? 0 : 1, m_ids.GetStatusHost());
            else
                m_ids.SetHostLayouts(m_ids.GetControlHost(), value == 36 ? 0 : value == 39 ? 1 : 2);
        } else if (id >= 2144 && id <= 2955) {
            mirror.Set(type, group, id, value);
            Meters().Count(id);
        } else if (IsSystemId(id) && !(id >= 2100 && id <= 2143)) {
            if (!mirror.Update(type, group, id, value))
                return;
        } else {
            return;
        }
        if (id >= 2025 && id <= 2030)
            Meters().Set(0, id - 2023, value, t);
        else if (id == 26)
            Meters().Set(0, 2, 0, t);
        MarkDependants(type, group, id);
        return;
    }
    if (type == PRESET_SCENE || type == PRESET_ROUTING) {
        const int32_t first = type == PRESET_SCENE ? 78 : 115;
        const int32_t last = type == PRESET_SCENE ? 114 : 191;
        if ((type == PRESET_SCENE && group != 0) || id < first || id > last)
            return;
        mirror.Set(type, 0, id, value);
        MarkDependants(type, 0, id);
        return;
    }
    const EngineBlock* e = EngineOf(type);
    if (!e)
        return;
    if (!AcceptsGroup(*e, group)) {
        SysLog::Write("WARNING: HeronSyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: %i , paramID: %i",
                      static_cast<int>(group), id);
        return;
    }
    if (id < e->base || id > e->last)
        return;
    const bool algorithm = id == e->base + ALGORITHM_OFFSET;
    const uint8_t markGroup = id - e->base < ENGINE_GENERAL_IDS && !algorithm ? ENGINE_GENERAL : group;
    if (algorithm) {
        mirror.Set(type, markGroup, id, value);
        // The editors follow the algorithm through the engine-general group as well.
        mirror.Mark(type, ENGINE_GENERAL, id);
    } else if (!mirror.Update(type, markGroup, id, value)) {
        return;
    }
    MarkDependants(type, markGroup, id);
}

void HeronSyncTask::ResetStore()
{
    for (uint8_t type = PRESET_SYSTEM; type < PRESET_ENGINE_1 + 4; ++type) {
        const uint8_t group = type == PRESET_SYSTEM ? SYSTEMGROUP_GENERAL : type <= PRESET_ROUTING ? 0 : EngineOf(type)->groups[0];
        for (std::atomic<int32_t>& word : GetMirror().Words(type, group))
            word.store(0, std::memory_order_relaxed);
    }
    Meters().Reset();
    ResetPeaks();
    m_ids.SetHostLayouts(1, 2);
    m_synchronized.store(0);
}

// ---- writes ----

bool HeronSyncTask::SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    SendParamDataBlock(type, group, id, id, &value);
    return true;
}

void HeronSyncTask::SendParamDataBlock(uint8_t, uint8_t, int32_t firstId, int32_t lastId, const int32_t* values)
{
    if (IsBlocked() || !values)
        return;
    int32_t first = 0, last = 0;
    int module = 0;
    Space space = Conv::ANY_SPACE;
    uint32_t address = 0;
    const int32_t count = lastId - firstId + 1;
    if (count < 1 || count > PARAM_STRING_MAX_PARAMS
        || !m_ids.ConvertRange(Conv::HELM2HOST, firstId, lastId, first, last, module, space)
        || !m_ids.HostIdToAddress(first, space, address)) {
        if (firstId == lastId)
            SysLog::Write("ERROR: HeronSyncTask::SendParamData(): HvMsgParamIdHelm2Host() failed paramHelm:%i", firstId);
        else
            SysLog::Write("ERROR: HeronSyncTask::SendParamDataBlock(): HvMsgParamIdsHelm2Host() failed paramFirst:%i paramLast:%i",
                          firstId, lastId);
        return;
    }
    uint32_t words[3 + PARAM_STRING_MAX_PARAMS] = {HVMSG_WRITE, static_cast<uint32_t>(count + 3), address};
    for (int32_t i = 0; i < count; ++i)
        words[3 + i] = static_cast<uint32_t>(values[i]);
    SendHvMsg(words, count + 3);
}

void HeronSyncTask::SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    // The text is cut to 63 characters and zero-padded; a range longer than the buffer takes zeros.
    char buffer[PARAM_STRING_BYTES] = {};
    if (text)
        std::strncpy(buffer, text, PARAM_STRING_BYTES - 1);
    const int32_t count = lastId - firstId + 1;
    if (count < 1 || count > PARAM_STRING_BYTES / 4)
        return;
    int32_t values[PARAM_STRING_BYTES / 4] = {};
    for (int32_t k = 0; k < count; ++k) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[4 * k + b])) << (8 * b);
        values[k] = static_cast<int32_t>(v);
        SetParamValue(type, group, firstId + k, values[k]);
    }
    SendParamDataBlock(type, group, firstId, lastId, values);
}

void HeronSyncTask::ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask)
{
    if (type >= PRESET_SCENE && type < PRESET_ENGINE_1 + 4 && SystemValue(REMOTE_LOCK) != 0) {
        UpdateFaders(type, group, id, id, faderMask);
        return;
    }
    AvocetSyncTask::ChangeParamValue(type, group, id, value, faderMask);
}

// ---- the reading ----

bool HeronSyncTask::SkipsDirectory()
{
    const int32_t software = SystemValue(SOFTWARE);
    return software != 0 && software < OLD_BANK_SOFTWARE;
}

void HeronSyncTask::RequestStage()
{
    const int32_t retries = CountStageIssue();
    if (retries < 0)
        return;
    SysLog::Write("HeronSyncTask::RequestStage: %s", StageName(m_requestStage));
    switch (m_requestStage) {
    case REQ_VERSION: {
        if (retries == 0) {
            ResetSyncState();
            m_newerSoftware.store(0);
            ResetStore();
            m_requestRetryCount = 1;
            SysLog::Write("RequestStage: REQ_VERSION");
        }
        RequestRead(Conv::CONTROL, m_ids.Layout(Conv::CONTROL, true).first + CONTROL_VERSION, 1);
        const int32_t status = m_ids.Layout(Conv::STATUS, true).first;
        RequestRead(Conv::STATUS, status + (SOFTWARE - STATUS_VERSION), 1);
        RequestRead(Conv::STATUS, status + (BOARD - STATUS_VERSION), 1);
        RequestRead(Conv::STATUS, status, 1);
        break;
    }
    case REQ_VERSION_CHECK:
        if (IsVersionConflict()) {
            SysLog::Write("HeronSyncTask::RequestStage: %s - Conflict", StageName(m_requestStage));
            m_requestStage = REQ_DONE;
        } else {
            AdvanceRequestStage();
        }
        break;
    case REQ_SYSTEM_CONTROL:
        for (int module : {1, 2, 9, CONTROL_TEXTS})
            ReadModule(Conv::CONTROL, module);
        break;
    case REQ_SCENE_EDIT: case REQ_ROUTING_EDIT: case REQ_ENGINE_1_EDIT: case REQ_ENGINE_2_EDIT:
    case REQ_ENGINE_3_EDIT: case REQ_ENGINE_4_EDIT:
        ReadModule(Conv::CONTROL, kStageModule[m_requestStage]);
        break;
    case REQ_SYSTEM_STATUS:
        for (int module : {0, 1, 2, 8})
            ReadModule(Conv::STATUS, module);
        break;
    case REQ_SCENE_BANKINFOS: case REQ_ROUTING_BANKINFOS: case REQ_PROCESSING_BANKINFOS: case REQ_METERING_BANKINFOS:
        if (SkipsDirectory())
            AdvanceRequestStage();
        else
            IssueBankInfo();
        break;
    case REQ_SCENE_PRESETHEADERS: case REQ_ROUTING_PRESETHEADERS: case REQ_PROCESSING_PRESETHEADERS:
    case REQ_METERING_PRESETHEADERS:
        if (SkipsDirectory())
            AdvanceRequestStage();
        else
            IssuePresetHeaders();
        break;
    case REQ_STARTMETER:
        if (HvcomHvMsgMeter* meter = MeterService(); meter && meter->isConnected()) {
            meter->logOn(1, ControlService() ? ControlService()->getConnectionIndex() : -1);
            StartMeterDeadline();
        } else {
            SysLog::Write("HeronSyncTask::IssueRequest()... meter service not connected...");
        }
        SetMeterValue(0, 4, 0);
        m_requestStage = REQ_DONE;
        m_synchronized.store(1);
        break;
    default:
        break;
    }
}

void HeronSyncTask::IssueBankInfo()
{
    RequestPresetBankInfo(m_requestStage - REQ_SCENE_BANKINFOS, m_requestStep);
}

void HeronSyncTask::IssuePresetHeaders()
{
    const int32_t type = m_requestStage - REQ_SCENE_PRESETHEADERS;
    while (m_requestStep < 2) {
        int32_t count = 0;
        AvocetBankInfo bank;
        bool found = false;
        for (int i = 0; Directory().CopyBank(type, i, bank); ++i) {
            if (bank.m_id == m_requestStep && bank.m_bankNumber == (m_requestStep == 0 ? 0 : AvocetBankInfo::USER_BANK_BASE)) {
                found = true;
                count = bank.m_presetCount;
                break;
            }
        }
        if (!found)
            SysLog::Write("ERROR: HeronSyncTask::GetRequestStagePresetHeaderIds(): Error obtaining bankInfo (m_RequestStage:%i m_RequestStep:%i)",
                          m_requestStage, m_requestStep);
        if (count > 0) {
            RequestPresetHeader(type, m_requestStep, 0, 0, std::min(count, BANKS));
            return;
        }
        ++m_requestStep;
    }
    AdvanceRequestStage();
}

void HeronSyncTask::CheckVersion()
{
    const int32_t c = GetMirror().Get(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, CONTROL_VERSION);
    const int32_t s = GetMirror().Get(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, STATUS_VERSION);
    bool newer = false, conflict = false;
    if (c > 0 && s > 0) {
        newer = c == 38;
        conflict = c != 40 && c != 38;
        if (s == 36 || s == 39)
            newer = true;
        else if (s != 40)
            conflict = true;
    }
    m_newerSoftware.store(newer ? 1 : 0);
    m_versionConflict.store(conflict ? 1 : 0);
    const int32_t board = SystemValue(BOARD);
    const int32_t software = SystemValue(SOFTWARE);
    if (board != m_lastBoard || software != m_lastSoftware) {
        m_lastBoard = board;
        m_lastSoftware = software;
        m_configChanges.fetch_add(1);
    }
}

bool HeronSyncTask::ControlTarget(int module, uint8_t& type, uint8_t& group)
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
        const int32_t algorithm = GetMirror().Get(type, kEngines[e].groups[0], kEngines[e].base + ALGORITHM_OFFSET);
        group = algorithm >= 0 && algorithm <= 3 ? static_cast<uint8_t>(algorithm) : 0;
        if (!AcceptsGroup(kEngines[e], group))
            group = 0;
        return true;
    }
    return false;
}

void HeronSyncTask::ParseHvMsgCmdRspRead(std::span<const uint32_t> message)
{
    if (message.size() < 4 || message[1] != message.size()) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): read reply of %i words", static_cast<int>(message.size()));
        return;
    }
    int32_t hostFirst = 0;
    Space space = Conv::ANY_SPACE;
    if (!m_ids.AddressToHostId(message[2], hostFirst, space)) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): Unhandled offset id:0x%x", message[2]);
        return;
    }
    const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
    const AvocetIdLayout& hostLayout = m_ids.Layout(space, true);
    const bool control = space == Conv::CONTROL;
    if (hostLast > hostLayout.last) {
        SysLog::Write(control ? "ERROR: HeronSyncTask::ParseHvMsgCmdRspRead() Unexpected Control param(s) paramFirst:%i paramLast:%i"
                              : "ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i",
                      hostFirst, hostLast);
        return;
    }
    int32_t first = 0, last = 0;
    int module = 0;
    if (!m_ids.ConvertRange(Conv::HOST2HELM, hostFirst, hostLast, first, last, module, space)) {
        SysLog::Write(control ? "ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() control failed paramFirst:%i paramLast:%i"
                              : "ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() status failed paramFirst:%i paramLast:%i",
                      hostFirst, hostLast);
        return;
    }
    if (control) {
        uint8_t type = 0, group = 0;
        if (!ControlTarget(module, type, group)) {
            SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): Unhandled Control param(s) paramFirst:%i paramLast:%i",
                          first, last);
            return;
        }
        StoreReadValues(type, group, first, last, message, false);
        if (m_requestStage >= REQ_SYSTEM_CONTROL && m_requestStage <= REQ_ENGINE_4_EDIT
            && module == kStageModule[m_requestStage])
            AdvanceRequestStage();
        return;
    }
    if (module <= 2 || module == 8) {
        StoreReadValues(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, first, last, message, false);
    } else if (module >= 4 && module <= 7) {
        // History and other blocks of the meter modules: counted, not marked.
        if (!IsBlocked()) {
            std::span<std::atomic<int32_t>> words = GetMirror().Words(PRESET_SYSTEM, SYSTEMGROUP_GENERAL);
            for (int32_t id = first; id <= last; ++id) {
                words[static_cast<size_t>(id)].store(static_cast<int32_t>(message[3 + static_cast<size_t>(id - first)]),
                                                     std::memory_order_relaxed);
                Meters().Count(id);
            }
        }
    } else {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i",
                      first, last);
        return;
    }
    if (m_requestStage == REQ_VERSION && first == STATUS_VERSION && last == STATUS_VERSION) {
        CheckVersion();
        AdvanceRequestStage();
    } else if (m_requestStage == REQ_SYSTEM_STATUS && module == 2) {
        AdvanceRequestStage();
    }
}

void HeronSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    if (message.empty() || message[0] != HVMSG_METER) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unknown hvmsg id:%i", message.empty() ? -1 : static_cast<int>(message[0]));
        return;
    }
    StartMeterDeadline();
    if (message.size() < 4 || message[1] != message.size())
        return;
    int32_t hostFirst = 0;
    Space space = Conv::ANY_SPACE;
    if (!m_ids.AddressToHostId(message[2], hostFirst, space) || space != Conv::STATUS) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x", message[2]);
        return;
    }
    const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
    int32_t first = 0, last = 0;
    int module = 0;
    if (!m_ids.ConvertRange(Conv::HOST2HELM, hostFirst, hostLast, first, last, module, space))
        return;
    int kind = 0;
    int32_t valid = 0;
    const std::span<const uint32_t> values = message.subspan(3, static_cast<size_t>(last - first + 1));
    switch (Meters().StoreBlock(first, values, GetPassTime() + METER_ARRIVAL_MS, kind, valid)) {
    case AvocetMeterStore::BLOCK_STORED:
        m_meterRefresh.store(1);
        break;
    case AvocetMeterStore::BLOCK_INVALID: {
        static const char* const kInvalid[AvocetMeterStore::KINDS] = {
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_2].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_2].valid:%i (inmeter:%i)",
        };
        if (kind >= 0 && kind < AvocetMeterStore::KINDS)
            SysLog::Write(kInvalid[kind], valid, first);
        break;
    }
    default:
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i",
                      message[2], first, last);
        break;
    }
}

void HeronSyncTask::ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message)
{
    const bool asking = m_requestStage >= REQ_SCENE_BANKINFOS && m_requestStage <= REQ_METERING_BANKINFOS;
    if (!asking) {
        FileBankReply(message);
        return;
    }
    if (message.size() < 7) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdPresetBankInfo(): bank reply of %i words", static_cast<int>(message.size()));
        return;
    }
    const int32_t type = m_requestStage - REQ_SCENE_BANKINFOS;
    const int32_t id = m_requestStep < BANKS ? 0 : 1;
    const int32_t number = m_requestStep % BANKS;
    if (static_cast<int32_t>(message[2]) != type || static_cast<int32_t>(message[3]) != id
        || static_cast<int32_t>(message[4]) != number) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdPresetBankInfo(): Unexpected BankInfo: type:%i (%i) id:%i (%i) number:%i (%i)",
                      static_cast<int>(message[2]), type, static_cast<int>(message[3]), id, static_cast<int>(message[4]), number);
        return;
    }
    if (message[6] == 0) {
        if (id == 0) {
            m_requestStep = BANKS;
            m_requestRetryCount = 0;
            RequestStage();
        } else {
            AdvanceRequestStage();
        }
        return;
    }
    FileBankReply(message);
    ++m_requestStep;
    m_requestRetryCount = 0;
    if (m_requestStep >= 2 * BANKS)
        AdvanceRequestStage();
    else
        RequestStage();
}

void HeronSyncTask::ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message)
{
    const bool asking = m_requestStage >= REQ_SCENE_PRESETHEADERS && m_requestStage <= REQ_METERING_PRESETHEADERS;
    if (!asking) {
        FilePresetReply(message);
        return;
    }
    if (message.size() < 7)
        return;
    const int32_t type = m_requestStage - REQ_SCENE_PRESETHEADERS;
    AvocetBankInfo bank;
    int32_t count = 0;
    for (int i = 0; Directory().CopyBank(type, i, bank); ++i)
        if (bank.m_id == m_requestStep && bank.m_bankNumber == (m_requestStep == 0 ? 0 : AvocetBankInfo::USER_BANK_BASE))
            count = std::min(bank.m_presetCount, BANKS);
    const int32_t preset = static_cast<int32_t>(message[5]);
    if (static_cast<int32_t>(message[2]) != type || static_cast<int32_t>(message[3]) != m_requestStep || message[4] != 0
        || preset < 0 || preset >= count) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgCmdPresetHeader(): Unexpected BankInfo: type:%i (%i) id:%i (%i) banknumber:%i (%i) presetnumber:%i (%i-%i)",
                      static_cast<int>(message[2]), type, static_cast<int>(message[3]), m_requestStep,
                      static_cast<int>(message[4]), 0, preset, 0, count - 1);
        return;
    }
    FilePresetReply(message);
    if (preset == count - 1) {
        ++m_requestStep;
        m_requestRetryCount = 0;
        if (m_requestStep >= 2)
            AdvanceRequestStage();
        else
            RequestStage();
    }
}

bool HeronSyncTask::RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count)
{
    Mutex::Key key(GetMutex());
    if (m_requestStage != REQ_DONE || IsBlocked() || first < 0 || first >= HISTORY_POSITIONS || count < 1)
        return false;
    const int32_t base = engineKind == 5 ? 2190 : 2596;
    count = std::min(count, HISTORY_POSITIONS);
    const int32_t tail = std::min(count, HISTORY_POSITIONS - first);
    const HistoryRead parts[2] = {{base + first, tail, false}, {base, count - tail, true}};
    for (const HistoryRead& part : parts) {
        for (int32_t at = 0; at < part.count; at += HISTORY_READ_MAX) {
            if (m_historyPending == HISTORY_QUEUE)
                return false;
            m_historyReads[m_historyPending++] = {part.first + at, std::min(HISTORY_READ_MAX, part.count - at),
                                                  part.split || at > 0};
        }
    }
    if (m_historyPending > 0 && m_historyDue == 0)
        m_historyDue = GetPassTime();
    return true;
}

void HeronSyncTask::DonePass()
{
    if (m_historyPending == 0 || !TimeStamp(GetPassTime()).IsLaterOrEqual(TimeStamp(m_historyDue)))
        return;
    const HistoryRead read = m_historyReads[0];
    std::copy(m_historyReads + 1, m_historyReads + m_historyPending, m_historyReads);
    --m_historyPending;
    m_historyDue = m_historyPending > 0 ? GetPassTime() + HISTORY_GAP_MS : 0;
    const int32_t position = (read.first - 2190) % 406;
    SysLog::Write(read.split ? "RequestGaugeRadarHistoryData (split) offset:%i, items:%i" : "RequestGaugeRadarHistoryData offset:%i, items:%i",
                  position, read.count);
    int32_t hostFirst = 0;
    int module = 0;
    Space space = Conv::STATUS;
    if (m_ids.Convert(Conv::HELM2HOST, read.first, hostFirst, module, space))
        RequestRead(Conv::STATUS, hostFirst, read.count);
}

// ---- preset and bank commands ----

void HeronSyncTask::UIPresetCommand(int type, int id, int number, int command)
{
    Mutex::Key key(GetMutex());
    static const int32_t kUnit[] = {0, 1, 2, 2, 3, 3};
    static const int32_t kHalf[] = {0, 0, 0, 1, 0, 1};
    if (type < PRESET_SCENE || type > PRESET_ENGINE_1 + 3) {
        SysLog::Write("ERROR: HeronSyncTask::UIPresetCommand(): Unexpected presetType:%i", type);
        return;
    }
    const int32_t unit = kUnit[type - PRESET_SCENE];
    const int32_t half = kHalf[type - PRESET_SCENE];
    const int32_t preset = number % 100;
    if (command == 0)
        SendPresetRecall(unit, id, 0, preset, half);
    else if (command == 1)
        SendPresetStore(unit, id, 0, preset, half);
    else if (command == 2)
        SendPresetDelete(unit, id, 0, preset);
}

void HeronSyncTask::UIBankCommand(int bank, int type, int number, int command, const char* name)
{
    Mutex::Key key(GetMutex());
    static const int32_t kUnit[] = {0, 1, 2, 2, 3, 3};
    if (type < PRESET_SCENE || type > PRESET_ENGINE_1 + 3) {
        SysLog::Write("ERROR: HeronSyncTask::UIBankCommand(): Unexpected presetType:%i", type);
        return;
    }
    if (bank != AvocetBankInfo::USER_BANK_BASE) {
        // Only the user bank takes commands; sending another bank's to it would act on the wrong bank.
        SysLog::Write("ERROR: HeronSyncTask::UIBankCommand(): Unexpected bankNo:%i", bank);
        return;
    }
    const int32_t unit = kUnit[type - PRESET_SCENE];
    if (command == 3)
        SendPresetNameCmd(unit, 1, 0, number, name);
    else if (command >= 4 && command <= 7)
        SendPresetCmdBankCmd(unit, 1, 0, command - 4);
}
