#include "shell/HelmAutoTask.h"

#include "device/DeviceBaseBall.h"
#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/SysLog.h"
#include "shell/AutoTaskHost.h"

#include <algorithm>
#include <memory>

namespace {

// The slot lock and a read key for one pass, in the lock order, taken when first needed and
// released before the task sleeps.
class PassHold {
public:
    explicit PassHold(AutoTaskHost& host) : m_host(host) {}
    ~PassHold() { Release(); }
    PassHold(const PassHold&) = delete;
    PassHold& operator=(const PassHold&) = delete;

    EventRKey& Key()
    {
        if (!m_key) {
            m_host.GetSlotLock().Lock();
            m_key.reset(m_host.GetEventList().GetEventRKey());
        }
        return *m_key;
    }
    void Release()
    {
        if (!m_key)
            return;
        m_key.reset();
        m_host.GetSlotLock().Unlock();
    }

private:
    AutoTaskHost& m_host;
    std::unique_ptr<EventRKey> m_key;
};

}  // namespace

HelmAutoTask::HelmAutoTask(AutoTaskHost& host) : ITask(PRIORITY_NORMAL), m_host(host)
{
}

HelmAutoTask::~HelmAutoTask()
{
    Stop();
}

void HelmAutoTask::SetEnabled(bool on)
{
    if (on == m_enabled.load())
        return;
    if (on)
        m_relocate.store(true);   // first, so the first pass that plays also relocates
    m_enabled.store(on);
}

Timecode HelmAutoTask::GetTime()
{
    Timecode code;
    double speed = 0.0;
    m_clock.GetTime(code, speed);
    return code;
}

void HelmAutoTask::RecordRecallEvent(int slot, uint8_t kind, uint16_t number)
{
    if (!m_recording.load() || slot < 0 || slot >= RecallEvent::SLOT_COUNT)
        return;
    RecallEvent event;
    event.m_time = GetTime();
    event.m_slot = static_cast<uint8_t>(slot);
    event.m_marker = RecallEvent::MARKER_RECALL;
    event.m_kind = kind;
    event.m_number = number;
    std::unique_ptr<EventWKey> key(m_host.GetEventList().GetEventWKey());
    key->InsertSorted(event);
}

void HelmAutoTask::MoveNextIndex(int32_t index)
{
    if (index == m_nextIndex.load())
        return;
    m_nextIndex.store(index);
    m_positionCounter.fetch_add(1);
}

int HelmAutoTask::Act()
{
    m_startOffset = m_host.GetAutoStartOffset();
    m_dirty = true;
    while (!IsStopping()) {
        Pass();
        // Idle, the passes come from the runner that keeps the device links' beats, until one
        // finds the clock playing; playing, the thread makes them itself.
        if (!m_chasing.load())
            BeatRunner::Shared().SleepWhileRunning(*this, *this, IDLE_PASS_MS, false, IDLE_SLACK_MS);
        BeatWait::TaskWaitOnBeat(*this, nullptr, nullptr, m_chasing.load() ? CHASE_PASS_MS : IDLE_PASS_MS);
    }
    return 0;
}

bool HelmAutoTask::RunBeat()
{
    if (IsStopping())
        return false;
    Pass();
    if (!m_chasing.load())
        return true;
    Wake();   // the thread takes the chasing passes
    return false;
}

void HelmAutoTask::Pass()
{
    bool& startOffset = m_startOffset;
    bool& dirty = m_dirty;
    {
        Timecode now;
        double speed = 0.0;
        m_clock.GetTime(now, speed);

        if (m_host.GetAutoStartOffset() != startOffset) {
            // The code's place in the list changes meaning: position and chase afresh, not from the
            // last time (which stood still during the hour before midnight).
            startOffset = !startOffset;
            m_relocate.store(true);
            dirty = true;
        }
        const Timecode endOfDay = startOffset ? OFFSET_DAY_START : END_OF_DAY;
        // With the offset, the last hour of the day stands at the start of the list and fires nothing.
        const bool nextDay = startOffset && now >= OFFSET_DAY_START;
        const bool chasing = m_enabled.load() && speed > 0.0 && speed <= MAX_CHASE_SPEED;
        m_chasing.store(chasing);
        if (speed < 0.0 || speed > MAX_CHASE_SPEED) {
            m_relocate.store(true);
            dirty = true;
        }
        const int32_t sourceCounter = m_clock.GetChangeCounter();
        if (sourceCounter != m_sourceCounterSeen) {
            m_sourceCounterSeen = sourceCounter;
            m_relocate.store(true);
            dirty = true;
        }

        PassHold hold(m_host);
        // Finds the first event not yet passed; the list's counter is read under the key, so the
        // index always belongs to the list the key shows.
        auto reposition = [&](EventRKey& key) {
            m_listCounterSeen = m_host.GetEventList().GetChangeCounter();
            dirty = false;
            const int32_t count = key.GetCount();
            int32_t next = std::min(m_nextIndex.load(), count);
            if (nextDay) {
                next = 0;
            } else if (chasing && !m_relocate.load()) {
                // Playing on: everything up to the last time was fired, so an event inserted at or
                // before it is passed over and one at the same time is not fired twice.
                while (next > 0 && key.GetTime(next - 1) > m_lastTime)
                    --next;
                while (next < count && key.GetTime(next) <= m_lastTime)
                    ++next;
            } else {
                while (next > 0 && key.GetTime(next - 1) >= now)
                    --next;
                while (next < count && key.GetTime(next) < now)
                    ++next;
            }
            MoveNextIndex(next);
            m_nextTime = next < count ? key.GetTime(next) : endOfDay;
        };
        if (dirty || m_host.GetEventList().GetChangeCounter() != m_listCounterSeen)
            reposition(hold.Key());

        if (chasing && m_relocate.exchange(false)) {
            SysLog::Write("Relocating");
            EventRKey& key = hold.Key();
            const Timecode target = nextDay ? Timecode() : now;
            for (int slot = 0; slot < RecallEvent::SLOT_COUNT; ++slot)
                if (DeviceBaseBall* ball = m_host.GetSlotDeviceBall(slot))
                    ball->ChaseEvents(&key, target);
        }

        if (!nextDay) {
            if (now >= m_nextTime) {
                EventRKey& key = hold.Key();
                if (m_host.GetEventList().GetChangeCounter() != m_listCounterSeen)
                    reposition(key);   // edited since the look above
                const int32_t count = key.GetCount();
                int32_t next = m_nextIndex.load();
                RecallEvent event;
                while (next < count && key.GetEvent(next, event) &&
                       (chasing ? event.m_time <= now : event.m_time < now)) {
                    DeviceBaseBall* ball = chasing ? m_host.GetSlotDeviceBall(event.m_slot) : nullptr;
                    if (ball)
                        ball->ExecuteEvent(event);
                    MoveNextIndex(++next);
                }
                m_nextTime = next < count ? key.GetTime(next) : endOfDay;
            }
            m_lastTime = now;
        }

        hold.Release();
    }
}
