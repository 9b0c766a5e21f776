#include "device/avocet/SnmpView_Avocet.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetSyncTask.h"

#include <algorithm>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_CLOCK_SOURCE = 26;
constexpr int32_t P_CLOCK_LOCK = 2025;
constexpr int32_t P_PRESENCE = 2026;   // 2 or 3: the input is absent
constexpr int32_t P_CLIP = 2028;       // 2 or 3: clipping
constexpr int32_t P_SILENCE = 2029;

bool IsAlarm(int32_t value)
{
    return value == 2 || value == 3;
}

}  // namespace

SnmpView_Avocet::SnmpView_Avocet(AvocetDevice* ball) : SnmpView_DevBase(ball), m_unit(ball) {}

SnmpView_Avocet::SnmpView_Avocet(AvocetDevice* ball, SnmpAgent& agent) : SnmpView_DevBase(ball, agent), m_unit(ball)
{
}

int32_t SnmpView_Avocet::GetLinkStatus()
{
    AvocetSyncTask* task = m_unit ? m_unit->GetAvocetTask() : nullptr;
    if (!task)
        return TaskLinkStatus(false, false, false, false);
    const bool up = task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING;
    return TaskLinkStatus(true, up, up && task->IsSynchronized(), !up && task->HasLinkServices());
}

int32_t SnmpView_Avocet::ClockState(int32_t source, int32_t lock)
{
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
    if (Get(LINK) == LINK_SYNCHRONISED && task && task->GetComState() != AvocetSyncTask::COMSTATE_UPLOAD) {
        auto value = [&](int32_t id) { return m_unit->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id); };
        int32_t presence = PRESENT;
        if (IsAlarm(value(P_PRESENCE))) {
            presence = ABSENT;
            result = std::max(result, static_cast<int32_t>(STATUS_ERROR));
        }
        Set(PRESENCE, presence);
        const int32_t clip = IsAlarm(value(P_CLIP)) ? 1 : 0;
        const int32_t silence = value(P_SILENCE);
        Set(CLIP, clip);
        Set(SILENCE, silence);
        if (clip != 0 || silence != 0)
            result = std::max(result, static_cast<int32_t>(STATUS_WARNING));
        Set(CLOCK, ClockState(value(P_CLOCK_SOURCE), value(P_CLOCK_LOCK)));
    }
    Report(std::max(result, status));
}
