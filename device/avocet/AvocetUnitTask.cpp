#include "device/avocet/AvocetUnitTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetDevice.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint32_t HVMSG_READ = 2;
constexpr uint32_t HVMSG_BANK_INFO = 17;
constexpr uint32_t HVMSG_PROGRAM_REPORT = 30;
constexpr uint32_t HVMSG_SHORT_TERM_OVER = 31;
constexpr size_t REPORT_FIRST_WORD = 4;
constexpr size_t PROGRAM_REPORT_WORDS = AvocetReportSink::PROGRAM_REPORT_BYTES / 4;
constexpr size_t SHORT_TERM_OVER_WORDS = 9;   // the reply's words up to its last field

// Appends the low `bytes` bytes of a word in host order.
uint8_t* Put(uint8_t* at, uint32_t word, size_t bytes)
{
    if (bytes == 2) {
        const uint16_t half = static_cast<uint16_t>(word);
        std::memcpy(at, &half, 2);
    } else {
        std::memcpy(at, &word, 4);
    }
    return at + bytes;
}

}  // namespace

AvocetUnitTask::AvocetUnitTask(DeviceBaseBall* ball, const Config& config)
    : AvocetSyncTask(ball), m_ids(*config.ids, config.family), m_config(config)
{
    GetMirror().AddGroup(PRESET_SYSTEM, SYSTEM_GROUP, config.systemWords);
    const std::span<std::atomic<int32_t>> system = GetMirror().Words(PRESET_SYSTEM, SYSTEM_GROUP);
    const int32_t first = config.meters->firstStatusId;
    m_reports = dynamic_cast<AvocetReportSink*>(ball);
    m_meters = std::make_unique<AvocetMeterStore>(
        *config.meters, system.subspan(static_cast<size_t>(first), static_cast<size_t>(config.systemWords - first)));
}

AvocetUnitTask::~AvocetUnitTask() = default;

// ---- the reading ----

int32_t AvocetUnitTask::CountStageIssue()
{
    const int32_t retries = m_requestRetryCount++;
    m_lastIssue = GetPassTime();
    if (retries > 0)
        SysLog::Write("%s::RequestStage: %i - retrying m_RequestRetry:%i  m_RequestStep:%i", m_config.family,
                      m_requestStage, retries, m_requestStep);
    if (retries > STAGE_TRIES - 1) {
        SysLog::Write("%s::RequestStage: REQ_DONE - failed retrying on m_RequestStage:%i, m_RequestStep:%i",
                      m_config.family, m_requestStage, m_requestStep);
        m_retrievalError.store(static_cast<uint16_t>(m_requestStage));
        m_requestStage = m_config.doneStage;
        return -1;
    }
    return retries;
}

bool AvocetUnitTask::RequestRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count)
{
    uint32_t address = 0;
    if (IsBlocked() || count < 1 || !m_ids.HostIdToAddress(firstHostId, space, address))
        return false;
    const uint32_t read[] = {HVMSG_READ, 4, address, static_cast<uint32_t>(count)};
    SendHvMsg(read, 4);
    return true;
}

bool AvocetUnitTask::ReadModule(AvocetIdConverter::Space space, int module)
{
    const AvocetIdLayout& layout = m_ids.Layout(space, true);
    if (module < 0 || static_cast<size_t>(module) >= layout.modules.size())
        return false;
    const AvocetIdModule& m = layout.modules[static_cast<size_t>(module)];
    return RequestRead(space, m.first, m.last - m.first + 1);
}

void AvocetUnitTask::RequestPresetBankInfo(int32_t type, int32_t step)
{
    uint32_t id = step < BANKS ? 0 : 1;
    const uint32_t bank = static_cast<uint32_t>(std::max(step, 0) % BANKS);
    if (step >= 2 * BANKS) {
        SysLog::Write("ERROR: %s::GetRequestStageBankInfoIds(): Un-expected m_RequestStep:%i", m_config.family, step);
        id = 2;
    }
    const uint32_t ask[] = {HVMSG_BANK_INFO, 5, static_cast<uint32_t>(type), id, bank};
    SendHvMsg(ask, 5);
}

bool AvocetUnitTask::IsRequestDone()
{
    Mutex::Key key(GetMutex());
    return m_requestStage == m_config.doneStage;
}

bool AvocetUnitTask::IsSynchronized()
{
    Mutex::Key key(GetMutex());
    return m_requestStage == m_config.doneStage && !IsResyncPending();
}

void AvocetUnitTask::Process()
{
    if (TakeResync()) {
        m_requestStage = 0;
        m_requestStep = 0;
        m_requestRetryCount = 0;
        ClearBankInfos();
        RequestStage();
    } else if (IsBankListChanged()) {
        ClearBankListChanged();
        m_requestStage = m_config.bankRefreshStage;
        m_requestStep = 0;
        m_requestRetryCount = 0;
        ClearBankInfos();
        RequestStage();
    }
    PollFaders();
    DrainHvMsgData();
    DrainHvMsgMeterData();
    const uint32_t now = GetPassTime();
    const bool done = m_requestStage == m_config.doneStage;
    if (!done && TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastIssue + STAGE_RETRY_MS)))
        RequestStage();
    if (done && !IsBlocked())
        DonePass();
    if (done && TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastBallistics + BALLISTICS_MS))) {
        m_lastBallistics = now;
        if (m_meters->Step(now))
            m_meterRefresh.store(1);
    }
}

// ---- the store ----

bool AvocetUnitTask::StoreReadValues(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId,
                                     std::span<const uint32_t> message, bool force)
{
    if (IsBlocked())
        return false;
    bool passed = false;
    for (int32_t id = firstId; id <= lastId; ++id) {
        const size_t word = 3 + static_cast<size_t>(id - firstId);
        if (word >= message.size())
            break;
        const int32_t value = static_cast<int32_t>(message[word]);
        const bool always = std::find(m_config.alwaysStored.begin(), m_config.alwaysStored.end(), id)
                            != m_config.alwaysStored.end();
        if (!force && !always && GetParamValue(type, group, id) == value)
            continue;
        SetParamValue(type, group, id, value);
        passed = true;
    }
    return passed;
}

// ---- meters ----

void AvocetUnitTask::SetMeterValue(int kind, int index, int32_t value)
{
    const uint32_t t = GetPassTime() + METER_ARRIVAL_MS;
    bool changed = false;
    if (kind == 8) {
        if (index < 0 || index >= PEAKS)
            return;
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF);
        if (v > m_peaks[index]) {
            changed = SetWord(m_peaks[index], index < PEAK_COUNTS ? &m_peakCounts[index] : nullptr, v);
            m_peakTimes[index] = t;
        }
        for (int level : {12 - FIRST_LEVEL_KIND, 13 - FIRST_LEVEL_KIND}) {
            if (v > m_levels[level]) {
                changed = SetWord(m_levels[level], &m_levelCounts[level], v) || changed;
                m_levelTimes[level] = t;
            }
        }
    } else {
        changed = m_meters->Set(kind, index, value, t);
        if (kind == 0 && index >= 0 && index <= m_config.meters->kinds[0].lastIndex) {
            bool warning = false, error = false;
            ReadStatusLevels(warning, error);
            changed = SetWord(m_levels[11 - FIRST_LEVEL_KIND], &m_levelCounts[11 - FIRST_LEVEL_KIND], warning ? LEVEL_SET : 0) || changed;
            changed = SetWord(m_levels[12 - FIRST_LEVEL_KIND], &m_levelCounts[12 - FIRST_LEVEL_KIND], error ? LEVEL_SET : 0) || changed;
        }
    }
    if (changed)
        m_meterRefresh.store(1);
}

void AvocetUnitTask::ReadStatusLevels(bool& warning, bool& error)
{
    DeviceBaseBall* ball = GetBall();
    warning = ball && ball->GetWarningLevel() != 0;
    error = ball && ball->GetErrorLevel() != 0;
}

bool AvocetUnitTask::SetWord(int32_t& word, std::atomic<uint32_t>* count, int32_t value)
{
    if (word == value)
        return false;
    word = value;
    if (count)
        count->fetch_add(1);
    return true;
}

void AvocetUnitTask::ResetPeaks()
{
    for (int i = 0; i < PEAKS; ++i) {
        m_peaks[i] = 0;
        m_peakTimes[i] = 0;
    }
    for (int i = 0; i < LEVEL_KINDS; ++i) {
        m_levels[i] = 0;
        m_levelTimes[i] = 0;
    }
    for (std::atomic<uint32_t>& count : m_peakCounts)
        count.store(0);
    for (std::atomic<uint32_t>& count : m_levelCounts)
        count.store(0);
}

void AvocetUnitTask::ResetMeterHolds()
{
    Mutex::Key key(GetMutex());
    bool changed = false;
    for (int i = 0; i < PEAKS; ++i)
        if (m_peaks[i] > 0)
            changed = SetWord(m_peaks[i], i < PEAK_COUNTS ? &m_peakCounts[i] : nullptr, 0) || changed;
    for (int kind : {13, 14})
        if (m_levels[kind - FIRST_LEVEL_KIND] > 0)
            changed = SetWord(m_levels[kind - FIRST_LEVEL_KIND], &m_levelCounts[kind - FIRST_LEVEL_KIND], 0) || changed;
    if (changed)
        m_meterRefresh.store(1);
}

uint32_t AvocetUnitTask::GetMeterChangeCount(int kind, int index)
{
    if (kind == 8)
        return index >= 0 && index < PEAK_COUNTS ? m_peakCounts[index].load() : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levelCounts[kind - FIRST_LEVEL_KIND].load();
    return m_meters->GetCount(kind, index);
}

int32_t AvocetUnitTask::GetMeterValue(int kind, int index)
{
    Mutex::Key key(GetMutex());
    if (kind == 8)
        return index >= 0 && index < PEAKS ? m_peaks[index] : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levels[kind - FIRST_LEVEL_KIND];
    return m_meters->Get(kind, index);
}

uint32_t AvocetUnitTask::GetMeterHoldTime(int kind, int index)
{
    Mutex::Key key(GetMutex());
    if (kind == 8)
        return index >= 0 && index < PEAKS ? m_peakTimes[index] : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levelTimes[kind - FIRST_LEVEL_KIND];
    return 0;
}

// ---- reports and the unit's address ----

void AvocetUnitTask::ParseHvMsgCmdProgramReport(std::span<const uint32_t> message)
{
    if (message.size() < REPORT_FIRST_WORD + PROGRAM_REPORT_WORDS || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdProgramReport(): reply of %i words", m_config.family,
                      static_cast<int>(message.size()));
        return;
    }
    std::array<uint8_t, AvocetReportSink::PROGRAM_REPORT_BYTES> report{};
    uint8_t* at = report.data();
    for (size_t i = 0; i < PROGRAM_REPORT_WORDS; ++i)
        at = Put(at, message[REPORT_FIRST_WORD + i], 4);
    if (m_reports)
        m_reports->SetProgramReport(static_cast<int>(message[2] & 0xFF), static_cast<uint16_t>(message[3]), report);
}

void AvocetUnitTask::ParseHvMsgCmdShortTermOver(std::span<const uint32_t> message)
{
    if (message.size() < SHORT_TERM_OVER_WORDS || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdShortTermOver(): reply of %i words", m_config.family,
                      static_cast<int>(message.size()));
        return;
    }
    // Words 4 and 7 whole, then the low halves of 8, 5 and 6; the last two bytes carry nothing.
    std::array<uint8_t, AvocetReportSink::SHORT_TERM_OVER_BYTES> record{};
    uint8_t* at = record.data();
    at = Put(at, message[4], 4);
    at = Put(at, message[7], 4);
    at = Put(at, message[8], 2);
    at = Put(at, message[5], 2);
    Put(at, message[6], 2);
    if (m_reports)
        m_reports->SetShortTermOverRecord(static_cast<int>(message[2] & 0xFF), static_cast<uint16_t>(message[3]), record);
}

bool AvocetUnitTask::SendReportRequest(uint32_t command, int engine, int32_t value)
{
    Mutex::Key key(GetMutex());
    if (IsBlocked())
        return false;
    const uint32_t words[] = {command, 4, static_cast<uint32_t>(engine), static_cast<uint32_t>(value & 0xFFFF)};
    SendHvMsg(words, 4);
    return true;
}

bool AvocetUnitTask::SendCmdS(int engine, int32_t value)
{
    return SendReportRequest(HVMSG_PROGRAM_REPORT, engine, value);
}

bool AvocetUnitTask::SendCmdT(int engine, int32_t value)
{
    return SendReportRequest(HVMSG_SHORT_TERM_OVER, engine, value);
}

void AvocetUnitTask::SetReportSink(AvocetReportSink* sink)
{
    Mutex::Key key(GetMutex());
    m_reports = sink;
}

void AvocetUnitTask::SetNewIpAddr(uint32_t address)
{
    Mutex::Key key(GetMutex());
    HvcomService* services[] = {ControlService(), MeterService()};
    for (HvcomService* service : services) {
        if (!service)
            continue;
        const uint32_t a = service->getAddress();
        SysLog::Write("SetNewIpAddr: cur %s:%i - serviceType:%i", AvocetDevice::FormatIpAddress(a).c_str(), static_cast<int>(service->getPort()),
                      static_cast<int>(service->getServiceType()));
        service->setAddress(address);
        SysLog::Write("SetNewIpAddr: new %s:%i - serviceType:%i", AvocetDevice::FormatIpAddress(address).c_str(),
                      static_cast<int>(service->getPort()), static_cast<int>(service->getServiceType()));
    }
    if (DeviceBaseBall* ball = GetBall())
        ball->SetHvMsgServiceAddress(address);
}
