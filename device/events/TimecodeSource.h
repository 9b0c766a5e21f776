#pragma once
#include "device/events/Timecode.h"
#include "platform/posix/Mutex.h"

#include <cstdint>

// A clock that follows received time code and interpolates between receptions. A sync task feeds
// it; the UI and the automation task read it. Every operation takes the mutex. Time code that
// stops arriving for more than two seconds stops the clock at the last code received.
class TimecodeSource {
public:
    static constexpr uint32_t STALE_MS = 2000;         // no code for this long stops the clock
    static constexpr uint32_t SPEED_WINDOW_MS = 1000;  // the speed is measured over at least this

    TimecodeSource() = default;
    TimecodeSource(const TimecodeSource&) = delete;
    TimecodeSource& operator=(const TimecodeSource&) = delete;

    void SetFrameRate(int index);   // 0..4; others are ignored
    int GetFrameRate();             // the index

    // A code received at `arrival` (TickClock milliseconds).
    void Feed(Timecode code, uint32_t arrival);
    // The interpolated time now and the speed (0 = stopped, 1 = forwards at nominal speed).
    void GetTime(Timecode& code, double& speed);
    uint32_t GetLastArrival();
    // Moves on at every jump, start, stop and relocation.
    int32_t GetChangeCounter();

    // Copies the clock state of `source`; the own change counter moves on when the source's has.
    void CopyFrom(TimecodeSource& source);

private:
    void StopLocked();

    Mutex m_mutex;
    int32_t m_frameRate = 0;           // guarded by m_mutex, as all below
    Timecode m_lastCode;
    uint32_t m_lastArrival = 0;
    Timecode m_anchorCode;
    uint32_t m_anchorArrival = 0;
    double m_speed = 0.0;              // time-code ms per wall-clock ms
    bool m_armed = false;              // one change seen while stopped
    int32_t m_changeCounter = 0;
    int32_t m_copiedCounter = 0;       // the source's counter at the last CopyFrom
};
