/*
 * Turns raw loudness blocks into texts for the device record and runs a small exchange with the
 * synchronisation task for one engine at a time. ReportLoudness picks the engine to follow and
 * disarms the others. FollowEngine then sends a command when the meter state or the program id
 * changes, and takes the blocks that the base class has stored. A watch per engine carries the
 * stamps, id and state from one refresh to the next, so that the steps react to changes and not to
 * steady values.
 */
#include "device/snmp/SnmpView_Loudness.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/SysLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Program report block: name, start and end time, status, then values in tenths.
constexpr size_t REPORT_NAME_BYTES = 256;
// Byte offsets into the report block. A time takes six bytes, so the end time follows the start at
// 256 + 6 = 262.
constexpr size_t REPORT_START = 256;
constexpr size_t REPORT_END = 262;
constexpr size_t REPORT_STATUS = 272;
constexpr uint8_t REPORT_COMPLETE = 2;
constexpr size_t REPORT_RANGE = 274;
constexpr size_t REPORT_PROGRAM = 276;
constexpr size_t REPORT_FIRST_MAX = 278;
constexpr size_t REPORT_SECOND_MAX = 280;
constexpr size_t REPORT_PEAK = 282;
constexpr size_t REPORT_OVERS = 284;
// Short-term-over record: time, level in tenths of LUFS, over count.
constexpr size_t OVER_RECORD_TIME = 4;
constexpr size_t OVER_RECORD_LEVEL = 10;
constexpr size_t OVER_RECORD_COUNT = 12;

// Copies the bytes, as the offset need not be aligned for a 16-bit read. They are taken in host
// order, and an offset too close to the end gives 0.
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
    // Stored year 100 and month 0 print as 2000 and 01.
    if (year != 0) {
        year += 1900;
        month += 1;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%4.4d-%2.2d-%2.2d-%2.2d-%2.2d-%2.2d", year, month, t[2], t[3], t[4], t[5]);
    return text;
}

}  // namespace

SnmpView_Loudness::SnmpView_Loudness(DeviceBaseBall* ball, const LoudnessRules& rules)
    : SnmpView_DevBase(ball), m_rules(rules)
{
}

SnmpView_Loudness::SnmpView_Loudness(DeviceBaseBall* ball, const LoudnessRules& rules, SnmpAgent& agent)
    : SnmpView_DevBase(ball, agent), m_rules(rules)
{
}

std::string SnmpView_Loudness::OverText(const StatusBlock& status)
{
    char text[160];
    std::snprintf(text, sizeof text, "[%s]: Short-term Over: %.1f LUFS (Overs:%i)", TimeText(&status[OVER_RECORD_TIME]).c_str(),
                  Int16At(status, OVER_RECORD_LEVEL) / 10.0, static_cast<int>(Int16At(status, OVER_RECORD_COUNT)));
    return text;
}

std::string SnmpView_Loudness::ProgramText(const ReportBlock& report, MaximaOrder maxima)
{
    const uint8_t* start = &report[REPORT_START];
    const char* raw = reinterpret_cast<const char*>(report.data());
    // A start year of 0 means there is no program yet, so the name bytes are ignored. Otherwise a
    // name without a closing zero ends at its 256 bytes.
    const std::string name = start[0] == 0 ? std::string("Initial State") : std::string(raw, strnlen(raw, REPORT_NAME_BYTES));
    const bool shortFirst = maxima == MaximaOrder::SHORT_TERM_FIRST;
    // Values come in tenths: a stored -230 is printed as -23.0.
    const double range = Int16At(report, REPORT_RANGE) / 10.0;
    const double program = Int16At(report, REPORT_PROGRAM) / 10.0;
    // The two maxima trade places: with SHORT_TERM_FIRST, offset 278 holds the short-term maximum
    // and 280 the momentary one; otherwise it is the reverse.
    const double momentaryMax = Int16At(report, shortFirst ? REPORT_SECOND_MAX : REPORT_FIRST_MAX) / 10.0;
    const double shortMax = Int16At(report, shortFirst ? REPORT_FIRST_MAX : REPORT_SECOND_MAX) / 10.0;
    const double peak = Int16At(report, REPORT_PEAK) / 10.0;
    const int overs = Int16At(report, REPORT_OVERS);
    char loudness[320];
    // Until the status byte is 2, program loudness and range print as "-"; the maxima, the peak
    // and the overs appear in both forms.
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

void SnmpView_Loudness::ReportLoudness()
{
    DeviceBaseBall* ball = GetBall();
    if (!ball || m_rules.algorithm == NONE)
        return;
    const uint32_t scene = ball->GetEngineChangeStamp(m_rules.sceneType);
    if (scene != m_sceneStamp) {
        m_sceneStamp = scene;
        for (EngineWatch& watch : m_engines)
            watch.armed = false;
    }
    // There are only ENGINES watches, so a larger count from the family is cut to 4.
    const int count = std::min(EngineCount(), static_cast<int>(ENGINES));
    bool followed = false;
    for (int e = 0; e < ENGINES; ++e) {
        EngineWatch& watch = m_engines[static_cast<size_t>(e)];
        const uint32_t stamp = ball->GetEngineChangeStamp(static_cast<uint8_t>(e + m_rules.engineTypeOffset));
        if (stamp != watch.stamp) {
            watch.stamp = stamp;
            watch.armed = false;
        }
        const AlgoBall* editor = e >= m_rules.firstEngine && e < count ? EngineEditor(e) : nullptr;
        // Only the first match is followed. If engines 1 and 2 both run the meter, 2 stays
        // disarmed and is armed afresh once 1 stops running it.
        if (!followed && editor && editor->m_ParamGroup == m_rules.algorithm) {
            followed = true;
            FollowEngine(e);
        } else {
            watch.armed = false;
        }
    }
}

void SnmpView_Loudness::FollowEngine(int engine)
{
    EngineWatch& watch = m_engines[static_cast<size_t>(engine)];
    SyncBaseTask* task = GetBall()->GetSyncTask();
    // Arming takes the current program id as the baseline, so that id sends no command below. The
    // meter state is kept, so re-arming during an unchanged ready state does not ask for the
    // report again.
    if (!watch.armed) {
        watch.armed = true;
        watch.programId = ReadProgramId(engine);
        Set(PROGRAM_ID, -1);
    }
    const int32_t state = ReadLoudnessState(engine);
    // Reacts to the change into the ready state, so a state that lasts asks once. This must run
    // before the id is updated below: with 7 in the watch and the engine already on 8, the request
    // still names 7.
    if (state != watch.meterState) {
        watch.meterState = state;
        if (state == m_rules.reportReady && task)
            task->SendCmdT(engine, watch.programId);
    }
    int16_t value = 0;
    StatusBlock over{};
    if (TakeEngineStatus(engine, value, over)) {
        // Counts the records taken here; the number of overs in the text comes from the record
        // itself.
        Set(OVER_COUNT, Get(OVER_COUNT) + 1);
        SetName(OVER_TEXT, OverText(over).c_str());
    }
    const int32_t id = ReadProgramId(engine);
    if (id != watch.programId) {
        watch.programId = id;
        if (task)
            task->SendCmdS(engine, id < 1 ? NO_PROGRAM : id - 1);
    }
    ReportBlock report{};
    if (TakeEngineReport(engine, value, report)) {
        // A repeated id is logged, but the report is still stored. After arming the record holds
        // -1, so the first report normally differs.
        if (value == Get(PROGRAM_ID))
            SysLog::Write("SNMP: Conflict: programIDNew = programIDAgent:%i", static_cast<int>(value));
        Set(PROGRAM_ID, value);
        SetText(PROGRAM_TEXT, PROGRAM_TEXT_FIELD, ProgramText(report, m_rules.maxima).c_str());
    }
}
