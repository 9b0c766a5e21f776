/*
 * Follows the fed code and estimates the time between feeds. Feed keeps the last code for
 * extrapolation and an older anchor for measuring speed; GetTime adds speed times elapsed time to
 * the last code. Speed 0 means stopped, and either method can stop a clock whose code has gone
 * stale.
 */
#include "device/events/TimecodeSource.h"

#include "platform/posix/TickClock.h"

void TimecodeSource::SetFrameRate(int index)
{
    if (index < 0 || index >= Timecode::FRAME_RATE_COUNT)
        return;
    Mutex::Key key(m_mutex);
    m_frameRate = index;
}

int TimecodeSource::GetFrameRate()
{
    Mutex::Key key(m_mutex);
    return m_frameRate;
}

// The caller must hold m_mutex. Disarming means two changed codes are needed to start again.
void TimecodeSource::StopLocked()
{
    m_speed = 0.0;
    m_armed = false;
    ++m_changeCounter;
}

void TimecodeSource::Feed(Timecode code, uint32_t arrival)
{
    Mutex::Key key(m_mutex);
    if (TickClock::NowMs() - m_lastArrival > STALE_MS)
        StopLocked();

    const bool forwards = m_speed > 0.0;
    const bool backwards = m_speed < 0.0;
    // A code against the running direction is a jump: assume nominal speed that way and measure
    // afresh from here.
    if ((forwards && code < m_lastCode) || (backwards && code > m_lastCode)) {
        ++m_changeCounter;
        m_speed = code > m_lastCode ? 1.0 : -1.0;
        m_anchorCode = code;
        m_anchorArrival = arrival;
    } else if (m_speed == 0.0 && code != m_lastCode) {
        // The first changed code only arms the clock, so a single relocation leaves it standing;
        // the second starts it.
        if (!m_armed) {
            m_armed = true;
        } else {
            ++m_changeCounter;
            m_speed = code > m_lastCode ? 1.0 : -1.0;
        }
        m_anchorCode = code;
        m_anchorArrival = arrival;
    } else if (m_speed != 0.0 && arrival - m_anchorArrival > SPEED_WINDOW_MS) {
        const int fps = Timecode::FrameRate(m_frameRate);
        // 600 ms of code over 1200 ms of arrivals gives 0.5; no distance over the window means the
        // code stands still.
        const int64_t distance = code.Milliseconds(fps) - m_anchorCode.Milliseconds(fps);
        if (distance == 0)
            StopLocked();
        else
            m_speed = static_cast<double>(distance) / static_cast<double>(arrival - m_anchorArrival);
        m_anchorCode = code;
        m_anchorArrival = arrival;
    }
    m_lastCode = code;
    m_lastArrival = arrival;
}

void TimecodeSource::GetTime(Timecode& code, double& speed)
{
    Mutex::Key key(m_mutex);
    const uint32_t elapsed = TickClock::NowMs() - m_lastArrival;
    if (m_speed != 0.0 && elapsed > STALE_MS)
        StopLocked();
    if (m_speed == 0.0) {
        code = m_lastCode;
    } else {
        const int fps = Timecode::FrameRate(m_frameRate);
        const double interpolated = static_cast<double>(m_lastCode.Milliseconds(fps)) + m_speed * elapsed;
        auto ms = static_cast<int64_t>(interpolated);
        constexpr int64_t DAY_MS = int64_t{Timecode::SECONDS_PER_DAY} * 1000;
        if (ms < 0)
            ms = 0;
        // At 25 fps, 23:59:59 24 is 86399960 ms; 100 ms later at speed 1 the result is 60 ms past
        // midnight, shown as frame 1.
        if (ms >= DAY_MS)
            ms -= DAY_MS;
        if (ms >= DAY_MS)
            ms %= DAY_MS;   // a last code beyond the day itself
        code = Timecode::FromMilliseconds(ms, fps);
    }
    speed = m_speed;
}

uint32_t TimecodeSource::GetLastArrival()
{
    Mutex::Key key(m_mutex);
    return m_lastArrival;
}

int32_t TimecodeSource::GetChangeCounter()
{
    Mutex::Key key(m_mutex);
    return m_changeCounter;
}

void TimecodeSource::CopyFrom(TimecodeSource& source)
{
    // A self-copy would lock the same mutex twice.
    if (&source == this)
        return;
    Mutex::Key own(m_mutex);
    Mutex::Key other(source.m_mutex);
    m_frameRate = source.m_frameRate;
    m_lastCode = source.m_lastCode;
    m_lastArrival = source.m_lastArrival;
    m_anchorCode = source.m_anchorCode;
    m_anchorArrival = source.m_anchorArrival;
    m_speed = source.m_speed;
    m_armed = source.m_armed;
    // The own counter is stepped, not overwritten, so its readers see one change however far the
    // source's moved.
    if (source.m_changeCounter != m_copiedCounter) {
        ++m_changeCounter;
        m_copiedCounter = source.m_changeCounter;
    }
}
