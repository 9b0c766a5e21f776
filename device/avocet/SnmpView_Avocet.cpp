/*
 * Keeps the status record of one unit up to date and reports the worst status found. Refresh takes
 * the link status first, reads the system parameters only while the link is synchronised and no
 * upload runs, then lets the loudness reports go out and merges in the caller's status. The other
 * overrides give the loudness base class its engines, program ids and state word from the same
 * unit.
 */
#include "device/avocet/SnmpView_Avocet.h"

#include "device/avocet/AvocetDevice.h"
#include "device/AlgoBall.h"
#include "device/avocet/AvocetSyncTask.h"

#include <algorithm>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr uint8_t SCENE_TYPE = 1;
constexpr int32_t P_CLOCK_SOURCE = 26;
constexpr int32_t P_CLOCK_LOCK = 2025;
constexpr int32_t P_PRESENCE = 2026;   // 2 or 3: the input is absent
constexpr int32_t P_CLIP = 2028;       // 2 or 3: clipping
constexpr int32_t P_SILENCE = 2029;

bool IsAlarm(int32_t value)
{
    return value == 2 || value == 3;
}

SnmpView_Loudness::LoudnessRules UnitRules(int32_t algorithm)
{
    SnmpView_Loudness::LoudnessRules rules;
    rules.sceneType = SCENE_TYPE;
    rules.engineTypeOffset = 3;
    rules.firstEngine = SnmpView_Avocet::FIRST_METER_ENGINE;
    rules.algorithm = algorithm;
    rules.reportReady = SnmpView_Avocet::REPORT_READY;
    rules.maxima = SnmpView_Loudness::MaximaOrder::SHORT_TERM_FIRST;
    return rules;
}

}  // namespace

SnmpView_Avocet::SnmpView_Avocet(AvocetDevice* ball, int32_t loudnessAlgorithm)
    : SnmpView_Loudness(ball, UnitRules(loudnessAlgorithm)), m_unit(ball)
{
}

SnmpView_Avocet::SnmpView_Avocet(AvocetDevice* ball, int32_t loudnessAlgorithm, SnmpAgent& agent)
    : SnmpView_Loudness(ball, UnitRules(loudnessAlgorithm), agent), m_unit(ball)
{
}

int SnmpView_Avocet::EngineCount()
{
    return m_unit->GetEngineCount();
}

const AlgoBall* SnmpView_Avocet::EngineEditor(int engine)
{
    return m_unit->GetEditor(engine);
}

int32_t SnmpView_Avocet::ReadProgramId(int engine)
{
    // Engines count from 0 here, so the first metering engine is 2. It reads type 5, id 241;
    // engine 3 reads type 6, id 304.
    return m_unit->GetParamValue(static_cast<uint8_t>(engine + 3), ENGINE_GENERAL_GROUP,
                                 P_PROGRAM_ID + PROGRAM_ID_STEP * (engine - FIRST_METER_ENGINE));
}

int32_t SnmpView_Avocet::ReadLoudnessState(int engine)
{
    (void)engine;   // the units keep one loudness state word
    return m_unit->GetMeterValue(KIND_LOUDNESS_STATE, LOUDNESS_STATE_INDEX);
}

int32_t SnmpView_Avocet::GetLinkStatus()
{
    AvocetSyncTask* task = m_unit ? m_unit->GetAvocetTask() : nullptr;
    if (!task)
        return TaskLinkStatus(false, false, false, false);
    // Synchronisation counts only while the task runs and link services only while it does not, so
    // the last two flags are never both true.
    const bool up = task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING;
    return TaskLinkStatus(true, up, up && task->IsSynchronized(), !up && task->HasLinkServices());
}

int32_t SnmpView_Avocet::ClockState(int32_t source, int32_t lock)
{
    // Source 0 is tested before the lock, so it gives 4 even with a lock of 0. Otherwise lock 1 or
    // 2 gives 2 for source 1 and 3 for source 2, lock 3 gives 1 for both, and the rest gives 0.
    if (source == 0)
        return 4;
    if (source < 0 || source > 2 || lock <= 0)
        return 0;
    if (lock == 1 || lock == 2)
        return 2 + (source == 2 ? 1 : 0);
    return lock == 3 ? 1 : 0;
}

void SnmpView_Avocet::Refresh(int32_t status)
{
    if (!m_unit)
        return;
    UpdateIdentity();
    int32_t result = GetLinkStatus();
    AvocetSyncTask* task = m_unit->GetAvocetTask();
    // During an upload this block is skipped, and Refresh leaves presence, clip, silence and clock
    // at their last values.
    if (Get(LINK) == LINK_SYNCHRONISED && task && task->GetComState() != AvocetSyncTask::COMSTATE_UPLOAD) {
        auto value = [&](int32_t id) { return m_unit->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id); };
        int32_t presence = PRESENT;
        if (IsAlarm(value(P_PRESENCE))) {
            presence = ABSENT;
            result = std::max(result, static_cast<int32_t>(STATUS_ERROR));
        }
        Set(PRESENCE, presence);
        const int32_t clip = IsAlarm(value(P_CLIP)) ? 1 : 0;
        // Silence goes into the record as read, while clip is reduced to 0 or 1. A nonzero value
        // of either raises at least a warning.
        const int32_t silence = value(P_SILENCE);
        Set(CLIP, clip);
        Set(SILENCE, silence);
        if (clip != 0 || silence != 0)
            result = std::max(result, static_cast<int32_t>(STATUS_WARNING));
        Set(CLOCK, ClockState(value(P_CLOCK_SOURCE), value(P_CLOCK_LOCK)));
    }
    if (Get(LINK) == LINK_SYNCHRONISED)
        ReportLoudness();
    // Taking the maximum means that a step can raise the status but never lower what an earlier
    // one or the caller found.
    Report(std::max(result, status));
}
