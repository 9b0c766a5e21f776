#include "mainframe/SnmpView_Mainframe.h"

#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t SYSTEM = 6;
constexpr uint8_t GENERAL = 0;
constexpr int32_t P_INPUT_PRESENT = 34;   // with P_INPUT_LOCK 0: the input is absent
constexpr int32_t P_INPUT_LOCK = 36;
constexpr int32_t P_CLOCK_MODE = 48;
constexpr int32_t P_CLOCK_SOURCE = 49;
constexpr uint8_t ENGINE_GROUP = 11;       // + engine
constexpr int32_t P_ENGINE_STATE = 0;
constexpr int32_t P_FIRST_SIGNAL = 22;     // .. 25
constexpr int32_t P_LAST_SIGNAL = 25;

// Program report block: name, start and end time, status, then values in tenths.
constexpr size_t REPORT_NAME_BYTES = 256;
constexpr size_t REPORT_START = 256;
constexpr size_t REPORT_END = 262;
constexpr size_t REPORT_STATUS = 272;
constexpr uint8_t REPORT_COMPLETE = 2;
constexpr size_t REPORT_RANGE = 274;
constexpr size_t REPORT_PROGRAM = 276;
constexpr size_t REPORT_MOMENTARY_MAX = 278;
constexpr size_t REPORT_SHORT_MAX = 280;
constexpr size_t REPORT_PEAK = 282;
constexpr size_t REPORT_OVERS = 284;
// Short-term-over record: time, level in tenths of LUFS, over count.
constexpr size_t OVER_RECORD_TIME = 4;
constexpr size_t OVER_RECORD_LEVEL = 10;
constexpr size_t OVER_RECORD_COUNT = 12;
constexpr int32_t NO_PROGRAM = 999;

template <size_t N>
int16_t Int16At(const std::array<uint8_t, N>& bytes, size_t offset)
{
    static_assert(N >= 2);
    int16_t value = 0;
    if (offset <= N - 2)
        std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

// "YYYY-MM-DD-hh-mm-ss" of a time stored as year since 1900, month 0-11, day, hour, minute, second;
// a year byte of 0 means no time and is printed as stored.
std::string TimeText(const uint8_t* t)
{
    int year = t[0], month = t[1];
    if (year != 0) {
        year += 1900;
        month += 1;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%4.4d-%2.2d-%2.2d-%2.2d-%2.2d-%2.2d", year, month, t[2], t[3], t[4], t[5]);
    return text;
}

}  // namespace

SnmpView_Mainframe::SnmpView_Mainframe(CondorBall* ball) : SnmpView_DevBase(ball), m_frame(ball) {}

SnmpView_Mainframe::SnmpView_Mainframe(CondorBall* ball, SnmpAgent& agent)
    : SnmpView_DevBase(ball, agent), m_frame(ball)
{
}

int32_t SnmpView_Mainframe::GetLinkStatus()
{
    SyncTask* task = m_frame ? m_frame->GetFrameTask() : nullptr;
    if (!task)
        return TaskLinkStatus(false, false, false, false);
    const bool up = task->GetComState() == SyncTask::COM_RUNNING;
    return TaskLinkStatus(true, up, up && task->IsSynchronized(), !up && task->HasLinkServices());
}

void SnmpView_Mainframe::Refresh(int32_t status)
{
    if (!m_frame)
        return;
    UpdateIdentity();
    int32_t result = GetLinkStatus();
    if (Get(LINK) == LINK_SYNCHRONISED) {
        result = ReadFrameState(result);
        ReportLoudness();
    }
    Report(std::max(result, status));
}

std::string SnmpView_Mainframe::OverText(const StatusBlock& status)
{
    char text[160];
    std::snprintf(text, sizeof text, "[%s]: Short-term Over: %.1f LUFS (Overs:%i)", TimeText(&status[OVER_RECORD_TIME]).c_str(),
                  Int16At(status, OVER_RECORD_LEVEL) / 10.0, static_cast<int>(Int16At(status, OVER_RECORD_COUNT)));
    return text;
}

std::string SnmpView_Mainframe::ProgramText(const ReportBlock& report)
{
    const uint8_t* start = &report[REPORT_START];
    const char* raw = reinterpret_cast<const char*>(report.data());
    const std::string name = start[0] == 0 ? std::string("Initial State") : std::string(raw, strnlen(raw, REPORT_NAME_BYTES));
    const double range = Int16At(report, REPORT_RANGE) / 10.0;
    const double program = Int16At(report, REPORT_PROGRAM) / 10.0;
    const double momentaryMax = Int16At(report, REPORT_MOMENTARY_MAX) / 10.0;
    const double shortMax = Int16At(report, REPORT_SHORT_MAX) / 10.0;
    const double peak = Int16At(report, REPORT_PEAK) / 10.0;
    const int overs = Int16At(report, REPORT_OVERS);
    char loudness[320];
    if (report[REPORT_STATUS] == REPORT_COMPLETE)
        std::snprintf(loudness, sizeof loudness,
                      "Program Loudness: %.1f LUFS, Short-term Max: %.1f LUFS, Momentary Max: %.1f LUFS, "
                      "Loudness Range: %.1f LU, Maximum Peak: %.1f dBFS, Short-term Overs: %i",
                      program, shortMax, momentaryMax, range, peak, overs);
    else
        std::snprintf(loudness, sizeof loudness,
                      "Program Loudness: - LUFS, Short-term Max: %.1f LUFS, Momentary Max: %.1f LUFS, "
                      "Loudness Range: - LU, Maximum Peak: %.1f dBFS, Short-term Overs: %i",
                      shortMax, momentaryMax, peak, overs);
    return name + ":[" + TimeText(start) + "]-[" + TimeText(&report[REPORT_END]) + "]:" + loudness;
}

void SnmpView_Mainframe::ReportLoudness()
{
    const uint32_t scene = m_frame->GetEngineChangeStamp(0);
    if (scene != m_sceneStamp) {
        m_sceneStamp = scene;
        for (EngineWatch& watch : m_engines)
            watch.armed = false;
    }
    bool followed = false;
    for (int e = 0; e < ENGINES; ++e) {
        EngineWatch& watch = m_engines[static_cast<size_t>(e)];
        const uint32_t stamp = m_frame->GetEngineChangeStamp(static_cast<uint8_t>(e + 1));
        if (stamp != watch.stamp) {
            watch.stamp = stamp;
            watch.armed = false;
        }
        const AlgoBall* editor = e < m_frame->GetEngineCount() ? m_frame->GetEditor(e) : nullptr;
        if (!followed && editor && editor->m_ParamGroup == LOUDNESS_ALGORITHM) {
            followed = true;
            FollowEngine(e);
        } else {
            watch.armed = false;
        }
    }
}

void SnmpView_Mainframe::FollowEngine(int engine)
{
    EngineWatch& watch = m_engines[static_cast<size_t>(engine)];
    const uint8_t type = static_cast<uint8_t>(engine + 1);
    SyncTask* task = m_frame->GetFrameTask();
    if (!watch.armed) {
        watch.armed = true;
        watch.programId = m_frame->GetParamValue(type, LOUDNESS_ALGORITHM, P_PROGRAM_ID);
        Set(PROGRAM_ID, -1);
    }
    const int32_t state = m_frame->GetMeterValue(KIND_LOUDNESS_STATE, engine);
    if (state != watch.meterState) {
        watch.meterState = state;
        if (state == REPORT_READY && task)
            task->SendCmdT(engine, watch.programId);
    }
    int16_t value = 0;
    StatusBlock over{};
    if (TakeEngineStatus(engine, value, over)) {
        Set(OVER_COUNT, Get(OVER_COUNT) + 1);
        SetName(OVER_TEXT, OverText(over).c_str());
    }
    const int32_t id = m_frame->GetParamValue(type, LOUDNESS_ALGORITHM, P_PROGRAM_ID);
    if (id != watch.programId) {
        watch.programId = id;
        if (task)
            task->SendCmdS(engine, id < 1 ? NO_PROGRAM : id - 1);
    }
    ReportBlock report{};
    if (TakeEngineReport(engine, value, report)) {
        if (value == Get(PROGRAM_ID))
            SysLog::Write("SNMP: Conflict: programIDNew = programIDAgent:%i", static_cast<int>(value));
        Set(PROGRAM_ID, value);
        SetText(PROGRAM_TEXT, PROGRAM_TEXT_FIELD, ProgramText(report).c_str());
    }
}

int32_t SnmpView_Mainframe::ReadFrameState(int32_t status)
{
    SyncTask* task = m_frame->GetFrameTask();
    if (!m_pollRequested && task) {
        task->RequestPolling(POLL_GROUP, true);
        m_pollRequested = true;
    }
    auto value = [&](uint8_t type, uint8_t group, int32_t id) { return m_frame->GetParamValue(type, group, id); };

    int32_t presence = PRESENT;
    if (value(SYSTEM, GENERAL, P_INPUT_PRESENT) > 0 && value(SYSTEM, GENERAL, P_INPUT_LOCK) == 0) {
        presence = ABSENT;
        status = std::max(status, static_cast<int32_t>(STATUS_ERROR));
    } else {
        for (int e = 0; e < ENGINES && presence == PRESENT; ++e) {
            const uint8_t group = static_cast<uint8_t>(ENGINE_GROUP + e);
            const int32_t state = value(SYSTEM, group, P_ENGINE_STATE);
            if (state != 2 && state != 5)
                continue;
            for (int32_t id = P_FIRST_SIGNAL; id <= P_LAST_SIGNAL; ++id)
                if (value(SYSTEM, group, id) == 2)
                    presence = ENGINE_SIGNAL_WARNING;
        }
        if (presence == ENGINE_SIGNAL_WARNING)
            status = std::max(status, static_cast<int32_t>(STATUS_WARNING));
    }
    Set(PRESENCE, presence);

    const uint32_t now = TickClock::NowMs();
    int32_t clip = 0;
    int32_t silence = 0;
    for (int n = 0; n < INDICATORS; ++n) {
        const size_t i = static_cast<size_t>(n);
        if (m_frame->GetMeterValue(KIND_CLIP, n) != 0)
            clip |= 1 << n;
        const uint32_t count = m_frame->GetMeterStamp(KIND_CLIP, n);
        if (!m_indicatorsSeen || count != m_indicatorCounts[i]) {
            m_indicatorCounts[i] = count;
            m_indicatorTimes[i] = now;
        }
        if (now - m_indicatorTimes[i] > SILENCE_MS)
            silence |= 1 << n;
    }
    m_indicatorsSeen = true;
    Set(CLIP, clip);
    Set(SILENCE, silence);
    if (clip != 0 || silence == (1 << INDICATORS) - 1)
        status = std::max(status, static_cast<int32_t>(STATUS_WARNING));

    int32_t clock = 0;
    const int32_t type = m_frame->GetDeviceType();
    if (type == DEVICE_KITE_GEN2 || type == DEVICE_MERLIN_GEN2) {
        const int32_t source = value(SYSTEM, GENERAL, P_CLOCK_SOURCE);
        const int32_t mode = value(SYSTEM, GENERAL, P_CLOCK_MODE);
        if (source != 1 && source != 2)
            clock = 4;
        else if (mode == 1)
            clock = 1;
        else if (mode == 2)
            clock = 2 + (source == 2 ? 1 : 0);
        else
            clock = 5;
    }
    Set(CLOCK, clock);
    return status;
}
