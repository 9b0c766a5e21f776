/*
 * Turns the state of a System-Exclusive unit's task into the values and overall status that the
 * SNMP agent reports. Refresh starts from the link status, adds presence, clip and silence while
 * the link is synchronised, and reports the worst level found. The task is looked up afresh
 * through the ball for each use, so no pointer to it is kept here.
 */
#include "units/sysex_common/SnmpView_SysExUnit.h"

#include "device/DeviceBaseBall.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <algorithm>

namespace {

constexpr int OVERLOAD_KIND = 3;

}  // namespace

SnmpView_SysExUnit::SnmpView_SysExUnit(DeviceBaseBall* ball, const char* model) : SnmpView_DevBase(ball)
{
    SetModel(model, WARNING_NAMES);
}

SnmpView_SysExUnit::SnmpView_SysExUnit(DeviceBaseBall* ball, const char* model, SnmpAgent& agent)
    : SnmpView_DevBase(ball, agent)
{
    SetModel(model, WARNING_NAMES);
}

SysExUnitTask* SnmpView_SysExUnit::Task() const
{
    // Null without a ball, and also when the ball's task is of another type.
    return GetBall() ? dynamic_cast<SysExUnitTask*>(GetBall()->GetSyncTask()) : nullptr;
}

int32_t SnmpView_SysExUnit::GetLinkStatus()
{
    SysExUnitTask* task = Task();
    if (!task)
        return TaskLinkStatus(false, false, false, false);
    const bool up = task->GetLinkState() == SysExUnitTask::LINK_LINKED;
    return TaskLinkStatus(true, up, up && task->IsSynchronized(), !up && task->GetPortIndex() >= 0);
}

void SnmpView_SysExUnit::Refresh(int32_t status)
{
    DeviceBaseBall* ball = GetBall();
    if (!ball)
        return;
    UpdateIdentity();
    int32_t result = GetLinkStatus();
    SysExUnitTask* task = Task();
    // Outside the synchronised state the presence, clip and silence values are left as they were.
    if (task && Get(LINK) == LINK_SYNCHRONISED) {
        const int32_t clock = ball->GetParamValue(0, SysExUnitRecord::UNIT_GROUP, SysExUnitRecord::CLOCK_STATUS_ID);
        int32_t presence = PRESENT;
        if (clock == 0) {
            presence = ABSENT;
            result = std::max(result, static_cast<int32_t>(STATUS_ERROR));
        }
        Set(PRESENCE, presence);
        // Indicator 0 sets bit 0 and indicator 1 sets bit 1, so 3 means both are lit.
        const int32_t clip = (task->GetMeterValue(OVERLOAD_KIND, 1) != 0 ? 2 : 0)
                             | (task->GetMeterValue(OVERLOAD_KIND, 0) != 0 ? 1 : 0);
        // An indicator's time may lie ahead (it holds until then): compared wrap-safe, never subtracted.
        const TimeStamp now(TickClock::NowMs());
        const auto quiet = [&](int index) { return now.IsAfter(TimeStamp(task->GetOverloadTime(index) + SILENCE_MS)); };
        // One quiet indicator is enough. If it last lit at 100000 ms, it counts as quiet once the
        // clock is past 115000.
        const bool silent = quiet(0) || quiet(1);
        Set(CLIP, clip);
        Set(SILENCE, silent ? 1 : 0);
        if (clip != 0 || silent)
            result = std::max(result, static_cast<int32_t>(STATUS_WARNING));
    }
    // The caller's status acts as a floor: it can raise the reported level but not lower it.
    Report(std::max(result, status));
}
