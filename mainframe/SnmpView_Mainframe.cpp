/*
 * Turns the frame's parameters and meters into monitoring values and one overall status. Each
 * refresh works out the link status first, and only while the link value reads synchronised does
 * it go on to the presence, clip, silence and clock values and the loudness report. The status is
 * handed along and only raised, so the highest of the findings and the caller's own status is
 * reported. Clip stamps and their times are kept between refreshes, because silence is judged by
 * how long a stamp has stood still.
 */
#include "mainframe/SnmpView_Mainframe.h"

#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/TickClock.h"

#include <algorithm>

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

constexpr SnmpView_Loudness::LoudnessRules kLoudness = {
    0, 1, 0, SnmpView_Mainframe::LOUDNESS_ALGORITHM, SnmpView_Mainframe::REPORT_READY,
    SnmpView_Loudness::MaximaOrder::MOMENTARY_FIRST,
};

}  // namespace

SnmpView_Mainframe::SnmpView_Mainframe(CondorBall* ball) : SnmpView_Loudness(ball, kLoudness), m_frame(ball) {}

SnmpView_Mainframe::SnmpView_Mainframe(CondorBall* ball, SnmpAgent& agent)
    : SnmpView_Loudness(ball, kLoudness, agent), m_frame(ball)
{
}

int32_t SnmpView_Mainframe::GetLinkStatus()
{
    SyncTask* task = m_frame ? m_frame->GetFrameTask() : nullptr;
    if (!task)
        return TaskLinkStatus(false, false, false, false);
    const bool up = task->GetComState() == SyncTask::COM_RUNNING;
    // Synchronised can be true only while the task runs and the link-services flag only while it
    // does not, so the two never appear together.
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

int SnmpView_Mainframe::EngineCount()
{
    return m_frame->GetEngineCount();
}

const AlgoBall* SnmpView_Mainframe::EngineEditor(int engine)
{
    return m_frame->GetEditor(engine);
}

int32_t SnmpView_Mainframe::ReadProgramId(int engine)
{
    // Engine parameters are read under type engine + 1, so engine 0 uses type 1.
    return m_frame->GetParamValue(static_cast<uint8_t>(engine + 1), LOUDNESS_ALGORITHM, P_PROGRAM_ID);
}

int32_t SnmpView_Mainframe::ReadLoudnessState(int engine)
{
    return m_frame->GetMeterValue(KIND_LOUDNESS_STATE, engine);
}

int32_t SnmpView_Mainframe::ReadFrameState(int32_t status)
{
    SyncTask* task = m_frame->GetFrameTask();
    // Requested once; with no task the flag stays false and a later refresh tries again.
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
        // Runs only when the input is not absent, so a signal warning cannot replace ABSENT.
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
        // The first pass counts every stamp as changed, which starts all the timers at now instead
        // of reporting silence at once.
        if (!m_indicatorsSeen || count != m_indicatorCounts[i]) {
            m_indicatorCounts[i] = count;
            m_indicatorTimes[i] = now;
        }
        // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 it gives
        // 32 ms.
        if (now - m_indicatorTimes[i] > SILENCE_MS)
            silence |= 1 << n;
    }
    m_indicatorsSeen = true;
    Set(CLIP, clip);
    Set(SILENCE, silence);
    // One clipping indicator is enough to warn, but silence warns only when every indicator's bit
    // is set.
    if (clip != 0 || silence == (1 << INDICATORS) - 1)
        status = std::max(status, static_cast<int32_t>(STATUS_WARNING));

    int32_t clock = 0;
    const int32_t type = m_frame->GetDeviceType();
    if (type == DEVICE_KITE_GEN2 || type == DEVICE_MERLIN_GEN2) {
        const int32_t source = value(SYSTEM, GENERAL, P_CLOCK_SOURCE);
        const int32_t mode = value(SYSTEM, GENERAL, P_CLOCK_MODE);
        // The source is tested before the mode, so source 3 gives 4 in any mode. In mode 2, source
        // 1 gives 2 and source 2 gives 3. Other device types keep 0, and no clock value raises the
        // status.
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
