/*
 * Feeds time codes to a TimecodeSource under a hand-driven clock and checks what it shows between
 * codes. A first code only arms the source, a second, different one starts it, and GetTime then
 * extrapolates from the last code until more than two seconds pass without a new one. Feed is told
 * the arrival time but GetTime is not, so a test moves the clock before a reading that should see
 * time pass. Starting, turning round and going stale raise the change counter.
 */
#include "device/events/TimecodeSource.h"

#include "platform/posix/TickClock.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace TimecodeSourceTestLocal {

namespace {

class TimecodeSourceTest : public ::testing::Test {
protected:
    TimecodeSourceTest() { m_source.SetFrameRate(1); }   // 25 fps

    void FeedNow(Timecode code) { m_source.Feed(code, m_clock.Milliseconds()); }
    Timecode Now(double* speed = nullptr)
    {
        Timecode code;
        double s = 0;
        m_source.GetTime(code, s);
        if (speed)
            *speed = s;
        return code;
    }
    // Feeds two different codes 40 ms apart, which starts the clock forwards.
    void Start(Timecode code)
    {
        FeedNow(code);
        m_clock.Advance(40);
        FeedNow(code.Add(Timecode(1), 25));
    }

    // Declared before m_source, so the manual clock is in place when the source is built and still
    // there when it is destroyed.
    ScopedManualClock m_clock{100000};
    TimecodeSource m_source;
};

TEST_F(TimecodeSourceTest, SecondChangeStartsForwardsAndInterpolates)
{
    FeedNow(Timecode::Make(10, 0, 0, 0));
    const int32_t counter = m_source.GetChangeCounter();
    double speed = -5;
    EXPECT_EQ(Now(&speed), Timecode::Make(10, 0, 0, 0));
    EXPECT_EQ(speed, 0.0);   // one change only arms
    m_clock.Advance(40);
    FeedNow(Timecode::Make(10, 0, 0, 1));
    EXPECT_EQ(m_source.GetChangeCounter(), counter + 1);
    m_clock.Advance(500);
    // From frame 1, 500 ms is 12.5 frames; the half is dropped, which gives frame 13.
    EXPECT_EQ(Now(&speed), Timecode::Make(10, 0, 0, 13));   // 40 ms + 500 ms at 25 fps
    EXPECT_EQ(speed, 1.0);
}

TEST_F(TimecodeSourceTest, JumpBackRestartsBackwards)
{
    Start(Timecode::Make(10, 0, 0, 0));
    const int32_t counter = m_source.GetChangeCounter();
    m_clock.Advance(40);
    FeedNow(Timecode::Make(9, 0, 0, 0));
    double speed = 0;
    Now(&speed);
    // A jump back needs no arming while the clock runs: this one code turns it round, and 9:00:00
    // becomes the new starting point.
    EXPECT_EQ(speed, -1.0);
    EXPECT_EQ(m_source.GetChangeCounter(), counter + 1);
    m_clock.Advance(1000);
    EXPECT_EQ(Now(), Timecode::Make(8, 59, 59, 0));
}

TEST_F(TimecodeSourceTest, SpeedMeasuredOverTheWindow)
{
    struct Case {
        const char* name;
        uint32_t elapsed;     // wall clock from the anchor
        int codeMs;           // time code that passed meanwhile
        double speed;
    };
    // The speed is code time over wall time since the anchor, as in 2400 / 1200 = 2. The first
    // case would also give 2, but 800 ms is too short to measure, so 1 stays.
    const Case cases[] = {
        {"inside the window keeps the nominal speed", 800, 1600, 1.0},
        {"double speed", 1200, 2400, 2.0},
        {"half speed", 2000, 1000, 0.5},
        {"no movement stops", 1200, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimecodeSource source;
        source.SetFrameRate(1);
        const uint32_t t0 = m_clock.Milliseconds();
        source.Feed(Timecode::Make(1, 0, 0, 0), t0);
        source.Feed(Timecode::Make(1, 0, 1, 0), t0 + 40);   // starts; anchor here
        m_clock.Set(t0 + 40 + c.elapsed);
        const Timecode code = Timecode::Make(1, 0, 1, 0).Add(Timecode::FromMilliseconds(c.codeMs, 25), 25);
        source.Feed(code, t0 + 40 + c.elapsed);
        Timecode now;
        double speed = -9;
        source.GetTime(now, speed);
        EXPECT_DOUBLE_EQ(speed, c.speed);
        EXPECT_EQ(now, code);
    }
}

TEST_F(TimecodeSourceTest, StaleAfterTwoSecondsShowsTheLastCode)
{
    Start(Timecode::Make(10, 0, 0, 0));
    const int32_t counter = m_source.GetChangeCounter();
    m_clock.Advance(2000);
    double speed = 0;
    EXPECT_EQ(Now(&speed), Timecode::Make(10, 0, 2, 1));   // still interpolating at exactly 2 s
    EXPECT_EQ(speed, 1.0);
    m_clock.Advance(1);
    // One millisecond over the limit, the reading drops from the extrapolated 2 s and 1 frame back
    // to the last code fed.
    EXPECT_EQ(Now(&speed), Timecode::Make(10, 0, 0, 1));
    EXPECT_EQ(speed, 0.0);
    EXPECT_EQ(m_source.GetChangeCounter(), counter + 1);
    // The first code after the gap only arms again.
    FeedNow(Timecode::Make(10, 0, 5, 0));
    Now(&speed);
    EXPECT_EQ(speed, 0.0);
}

TEST_F(TimecodeSourceTest, InterpolationWrapsAtMidnightAndStopsAtZero)
{
    Start(Timecode::Make(23, 59, 59, 20));
    m_clock.Advance(1000);
    // Frame 21 of 23:59:59 plus one second passes 24:00:00 and continues from zero.
    EXPECT_EQ(Now(), Timecode::Make(0, 0, 0, 21));

    TimecodeSource back;
    back.SetFrameRate(1);
    const uint32_t t = m_clock.Milliseconds();
    back.Feed(Timecode::Make(0, 0, 0, 10), t);
    m_clock.Set(t + 40);
    back.Feed(Timecode::Make(0, 0, 0, 5), t + 40);   // backwards
    m_clock.Set(t + 1040);
    Timecode now(-1);
    double speed = 0;
    back.GetTime(now, speed);
    EXPECT_EQ(speed, -1.0);
    // Running back 25 frames from frame 5 would go below zero; the time stays at zero though the
    // speed still reads -1.
    EXPECT_EQ(now, Timecode());
}

TEST_F(TimecodeSourceTest, CopyFromFollowsTheChangeCounter)
{
    TimecodeSource copy;
    copy.CopyFrom(m_source);
    const int32_t counter = copy.GetChangeCounter();
    Start(Timecode::Make(10, 0, 0, 0));
    copy.CopyFrom(m_source);
    EXPECT_EQ(copy.GetChangeCounter(), counter + 1);
    copy.CopyFrom(m_source);
    EXPECT_EQ(copy.GetChangeCounter(), counter + 1);   // nothing moved at the source
    EXPECT_EQ(copy.GetFrameRate(), 1);
    EXPECT_EQ(copy.GetLastArrival(), m_source.GetLastArrival());
    m_clock.Advance(200);
    Timecode a, b;
    double sa = 0, sb = 0;
    copy.GetTime(a, sa);
    m_source.GetTime(b, sb);
    // The copy extrapolates by itself: 200 ms after frame 1, both show frame 6.
    EXPECT_EQ(a, b);
    EXPECT_EQ(sa, sb);
}

}  // namespace

}  // namespace TimecodeSourceTestLocal
