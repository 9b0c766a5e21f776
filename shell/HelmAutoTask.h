#pragma once
#include "device/events/Timecode.h"
#include "device/events/TimecodeSource.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/ITask.h"

#include <atomic>
#include <cstdint>

class AutoTaskHost;

// The time-code automation: follows a copy of the master device's clock and, whenever the code
// passes the time of an event of the list, hands the event to the device ball of its slot. When
// the code jumps, runs backwards or restarts, every device ball is chased to the state the list
// prescribes for that moment. While recording, operator preset recalls are added to the list.
//
// Threads: the task's own thread plays the list (under the host's slot lock and a read key, taken
// for one pass and released before it sleeps). SetEnabled/SetRecording and the page-facing reads
// are the UI thread's; SetTimecode is a synchronisation task's; RecordRecallEvent is the calling
// family's (it takes a write key, so it must not be called with a task mutex held).
class HelmAutoTask : public ITask, private BeatRunner::Client {
public:
    // The last time code of the day: 23:59:59 frame 29; with "AutoStartOffset" the hour from
    // 23:00:00 counts as the start of the next day.
    static constexpr Timecode END_OF_DAY{(86399 << Timecode::FRAME_BITS) | 29};
    static constexpr Timecode OFFSET_DAY_START{(23 * 3600) << Timecode::FRAME_BITS};
    static constexpr double MAX_CHASE_SPEED = 2.0;
    static constexpr uint32_t CHASE_PASS_MS = 20;   // within one frame at 25 and 30 frames per second
    static constexpr uint32_t IDLE_PASS_MS = 100;
    // An idle pass may wait this long for the links' own beat, so it wakes nothing by itself.
    static constexpr uint32_t IDLE_SLACK_MS = 30;

    // `host` must outlive the task; its owner stops the task before deleting the device balls.
    explicit HelmAutoTask(AutoTaskHost& host);
    ~HelmAutoTask() override;

    int Act() override;

    // UI thread. Switching on also asks for the devices to be chased to the current code at once.
    void SetEnabled(bool on);
    void SetRecording(bool on) { m_recording.store(on); }
    // Any thread: with recording on, a recall event at the current code goes into the list.
    void RecordRecallEvent(int slot, uint8_t kind, uint16_t number);
    // The master device's synchronisation task: copies its clock into the task's own.
    void SetTimecode(TimecodeSource& source) { m_clock.CopyFrom(source); }
    // Any thread: the current code of the task's clock.
    Timecode GetTime();
    // The task's clock, for the time-code display (UI thread) to read: every operation of the clock
    // takes the clock's own mutex. It lives as long as the task.
    TimecodeSource& GetClock() { return m_clock; }

    // Read by the pages without a lock.
    bool IsEnabled() const { return m_enabled.load(); }
    bool IsRecording() const { return m_recording.load(); }
    bool IsChasing() const { return m_chasing.load(); }
    // Moves on whenever the index of the next event changes.
    int32_t GetPositionCounter() const { return m_positionCounter.load(); }
    // The index in the list of the first event not yet passed.
    int32_t GetNextIndex() const { return m_nextIndex.load(); }
    // The clock's frame-rate index (Timecode::FrameRate gives the frames per second).
    int GetFrameRate() { return m_clock.GetFrameRate(); }

private:
    // One look at the clock and the list: fires what is due.
    void Pass();
    bool RunBeat() override;

    // Sets the next index and moves the position counter on when it changed.
    void MoveNextIndex(int32_t index);

    AutoTaskHost& m_host;
    std::atomic<bool> m_enabled{false};      // written by the UI thread
    std::atomic<bool> m_recording{false};    // written by the UI thread
    std::atomic<bool> m_chasing{false};      // written by the task
    std::atomic<bool> m_relocate{false};     // raised by SetEnabled and the task, cleared by the task
    std::atomic<int32_t> m_positionCounter{0};   // written by the task
    std::atomic<int32_t> m_nextIndex{0};         // written by the task
    bool m_startOffset = false;              // the passes' own, as the five below
    bool m_dirty = true;
    Timecode m_lastTime{-1};
    Timecode m_nextTime;
    int32_t m_listCounterSeen = 0;
    int32_t m_sourceCounterSeen = 0;
    TimecodeSource m_clock;                  // its own mutex
};
