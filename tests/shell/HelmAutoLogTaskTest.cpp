// The log-retrieval task on a calendar clock the test sets, in a fixed time zone with
// daylight-saving changes, against device balls that record which engines were asked.
#include "shell/HelmAutoLogTask.h"

#include "device/DeviceBaseBall.h"
#include "platform/posix/Mutex.h"
#include "shell/AutoLogHost.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HelmAutoLogTaskTestLocal {

namespace {

// The process's time zone for the life of the object.
class FixedZone {
public:
    // Remembers the zone in force, then switches the whole process over. Objects of this class
    // must therefore not overlap in tests that run at the same time.
    explicit FixedZone(const char* zone)
    {
        // The text is copied into m_old at once, because getenv's pointer may no longer hold after
        // the setenv below.
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_had = true;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that local time follows the new zone from here on.
        tzset();
    }
    // Puts TZ back as it was found, and calls tzset again so that later tests in the process get
    // their own local time.
    ~FixedZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    // Tells a TZ that was not set from one that was set to an empty text; the first has to be
    // removed again, not set to "".
    bool m_had = false;
};

// A moment given in UTC, independently of the local-time code under test.
int64_t Utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    // Starts from all zeros. The struct counts years from 1900 and months from 0, so 2026-03-16 is
    // stored as 126, 2, 16.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ says, where mktime would apply the zone under
    // test.
    return static_cast<int64_t>(timegm(&t));
}

constexpr int32_t IDLE = AutoLogStatus::AUTOLOG_IDLE;
constexpr int32_t DONE = AutoLogStatus::AUTOLOG_DONE;
constexpr int32_t IN_PROGRESS = AutoLogStatus::AUTOLOG_IN_PROGRESS;
constexpr int32_t FAILED = AutoLogStatus::AUTOLOG_FAILED;

}  // namespace

// Berlin: UTC+1 in winter, UTC+2 from 2026-03-29 02:00 to 2026-10-25 03:00. 2026-03-16 is a Monday.
TEST(HelmAutoLogSchedule, NextTimeByIntervalStartAndNow)
{
    // Has to stand before the first NextTime, which reads the start text as local time: 03:10 in
    // Berlin is 02:10 UTC in winter and 01:10 UTC in summer.
    FixedZone zone("Europe/Berlin");
    const int64_t never = 0;
    // Times are in UTC, start texts in Berlin time. Going into summer time, 03:10 on Saturday is
    // 02:10 UTC but on Sunday 01:10 UTC, so a daily step is 23 hours; going into winter time it is
    // 25. At 00:30 UTC on that March Sunday it is 01:30 in Berlin, and the next ten-past is 03:10,
    // as 02:10 does not exist. "Mon:99:-5" is limited to 23:00, which is 22:00 UTC, and "Mon"
    // alone counts as 00:00, which is 23:00 UTC.
    const struct {
        const char* name; const char* interval; const char* start; int64_t now; bool startPassed;
        // The minute in which the last run began, or never. At 02:10 with no run the retrieval is
        // due; 40 seconds into the same minute, with a run begun at 02:10, it is not, and the next
        // time is a day later. Without this a short run would start again within its minute.
        int64_t runStartMinute; bool due; int64_t next;
    } cases[] = {
        { "daily, before its hour",     "1 Day",    "Mon:03:10", Utc(2026, 3, 16, 1, 0),     true,  never, false, Utc(2026, 3, 16, 2, 10) },
        { "daily, at its minute",       "1 Day",    "Mon:03:10", Utc(2026, 3, 16, 2, 10),    true,  never, true,  Utc(2026, 3, 16, 2, 10) },
        { "daily, run just ended",      "1 Day",    "Mon:03:10", Utc(2026, 3, 16, 2, 10, 40), true, Utc(2026, 3, 16, 2, 10), false, Utc(2026, 3, 17, 2, 10) },
        { "hourly",                     "1 Hour",   "Mon:03:10", Utc(2026, 3, 16, 4, 30),    true,  never, false, Utc(2026, 3, 16, 5, 10) },
        { "every four hours",           "4 Hours",  "Mon:03:10", Utc(2026, 3, 16, 4, 30),    true,  never, false, Utc(2026, 3, 16, 6, 10) },
        { "every twelve hours",         "12 Hours", "Mon:03:10", Utc(2026, 3, 16, 4, 30),    true,  never, false, Utc(2026, 3, 16, 14, 10) },
        { "weekly, Monday to Wednesday","1 Week",   "Wed:22:00", Utc(2026, 3, 16, 22, 0),    true,  never, false, Utc(2026, 3, 18, 21, 0) },
        { "unknown interval is hourly", "3 Days",   "Mon:03:10", Utc(2026, 3, 16, 4, 30),    true,  never, false, Utc(2026, 3, 16, 5, 10) },
        { "unknown day is Sunday",      "1 Week",   "xyz:03:10", Utc(2026, 3, 16, 22, 0),    true,  never, false, Utc(2026, 3, 22, 2, 10) },
        { "right after start-up",       "1 Day",    "Mon:03:10", Utc(2026, 3, 16, 2, 9, 30), false, never, false, Utc(2026, 3, 17, 2, 10) },
        { "into summer time",           "1 Day",    "Sat:03:10", Utc(2026, 3, 28, 3, 0),     true,  never, false, Utc(2026, 3, 29, 1, 10) },
        { "hourly over the skipped hour","1 Hour",  "Mon:03:10", Utc(2026, 3, 29, 0, 30),    true,  never, false, Utc(2026, 3, 29, 1, 10) },
        { "into winter time",           "1 Day",    "Sat:03:10", Utc(2026, 10, 24, 2, 0),    true,  never, false, Utc(2026, 10, 25, 2, 10) },
        { "weekly over the change",     "1 Week",   "Mon:03:10", Utc(2026, 10, 24, 2, 0),    true,  never, false, Utc(2026, 10, 26, 2, 10) },
        { "out-of-range start text",    "1 Day",    "Mon:99:-5", Utc(2026, 3, 16, 1, 0),     true,  never, false, Utc(2026, 3, 16, 22, 0) },
        { "short start text",           "1 Day",    "Mon",       Utc(2026, 3, 16, 1, 0),     true,  never, false, Utc(2026, 3, 16, 23, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HelmAutoLogTask::Schedule s;
        s.now = c.now;
        // The task's start is put at the full minute plus two. In the case right after start-up,
        // 02:09:30 gives 02:11:00, so with startPassed false the 02:10 of that day lies too early
        // and the next one is a day on.
        s.start = c.now - c.now % 60 + 120;
        s.startPassed = c.startPassed;
        s.runStartMinute = c.runStartMinute;
        s.interval = c.interval;
        s.startText = c.start;
        // Starts as the opposite of what is expected, so that the check below fails if NextTime
        // does not write it.
        bool due = !c.due;
        EXPECT_EQ(HelmAutoLogTask::NextTime(s, due), c.next);
        EXPECT_EQ(due, c.due);
    }
}

TEST(HelmAutoLogSchedule, TablesAndTexts)
{
    // The text has to match exactly, case included: "1 day" is not "1 Day" and falls back to entry
    // 0, an hour, as an empty text does.
    const struct { const char* text; int index; int64_t seconds; } intervals[] = {
        { "1 Hour", 0, 3600 }, { "2 Hours", 1, 7200 }, { "12 Hours", 3, 43200 }, { "1 Day", 4, 86400 },
        { "1 Week", 5, 604800 }, { "1 day", 0, 3600 }, { "", 0, 3600 },
    };
    for (const auto& c : intervals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelmAutoLogTask::IntervalIndex(c.text), c.index);
        EXPECT_EQ(HelmAutoLogTask::IntervalSeconds(c.text), c.seconds);
    }
    // The first three letters decide, in either case, so "mon" and "SATURDAY" are found. Fewer
    // than three letters or an unknown name give 7, one past Saturday.
    const struct { const char* text; int day; } days[] = {
        { "Sun:03:10", 0 }, { "mon", 1 }, { "SATURDAY", 6 }, { "xyz:03:10", 7 }, { "Mo", 7 }, { "", 7 },
    };
    for (const auto& c : days) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelmAutoLogTask::DayIndex(c.text), c.day);
    }
    // Leading units that are zero are left out, but those after the first one shown are kept: 4200
    // s is 1 hour, 10 minutes and "0 sec.". From zero downwards the text is "Now".
    const struct { int64_t seconds; const char* text; } countdowns[] = {
        { 4200, "1 hour 10 min. 0 sec." }, { 90061, "1 day 1 hour 1 min. 1 sec." },
        { 2 * 86400 + 7200 + 59, "2 days 2 hours 0 min. 59 sec." }, { 61, "1 min. 1 sec." }, { 59, "59 sec." },
        { 0, "Now" }, { -5, "Now" },
    };
    for (const auto& c : countdowns) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelmAutoLogTask::CountdownText(c.seconds), c.text);
    }
}

TEST(HelmAutoLogSchedule, StartTextSteps)
{
    using T = HelmAutoLogTask;
    // Steps stop at the ends and do not wrap: Saturday, 23 and 59 stay where they are. An unknown
    // day counts as 7, so one down is Saturday. A part that cannot be read counts as 0, so "Mon"
    // with an hour up becomes "Mon:01:00", while a minute down from 0 changes nothing and leaves
    // "Mon:xx" as it was.
    const struct { const char* name; std::string (*step)(const std::string&, int); const char* start; int direction; const char* result; } cases[] = {
        { "day up keeps the colon",   &T::StepStartDay,    "Sun:03:10", 1,  "Mon:03:10" },
        { "day down from Sunday",     &T::StepStartDay,    "Sun:03:10", -1, "Sun:03:10" },
        { "day up from Saturday",     &T::StepStartDay,    "Sat:03:10", 1,  "Sat:03:10" },
        { "day down from unknown",    &T::StepStartDay,    "xyz:03:10", -1, "Sat:03:10" },
        { "day down",                 &T::StepStartDay,    "Wed:03:10", -1, "Tue:03:10" },
        { "hour up",                  &T::StepStartHour,   "Mon:03:10", 1,  "Mon:04:10" },
        { "hour up at 23",            &T::StepStartHour,   "Mon:23:10", 1,  "Mon:23:10" },
        { "hour down at 0",           &T::StepStartHour,   "Mon:00:10", -1, "Mon:00:10" },
        { "hour up unreadable",       &T::StepStartHour,   "Mon",       1,  "Mon:01:00" },
        { "minute up at 59",          &T::StepStartMinute, "Mon:03:59", 1,  "Mon:03:59" },
        { "minute up",                &T::StepStartMinute, "Mon:03:58", 1,  "Mon:03:59" },
        { "minute down",              &T::StepStartMinute, "Mon:03:10", -1, "Mon:03:09" },
        { "minute up unreadable",     &T::StepStartMinute, "Mon:xx",    1,  "Mon:00:01" },
        { "minute down unreadable",   &T::StepStartMinute, "Mon:xx",    -1, "Mon:xx" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step(c.start, c.direction), c.result);
    }
}

namespace {

// What the task asked of the balls, in order.
struct Journal {
    // Guards starts while a fetch is recorded. The tests read starts without it, so they may do so
    // only when no other thread runs the task.
    std::mutex lock;
    std::vector<std::pair<int, int>> starts;   // (slot, engine)
    void Add(int slot, int engine)
    {
        std::lock_guard<std::mutex> hold(lock);
        starts.emplace_back(slot, engine);
    }
};

// A ball whose engines in `logs` have a log; a fetch takes `steps` continues and fails to start
// or to continue on the engines given.
class LogBall : public DeviceBaseBall {
public:
    // The journal is held by reference and has to outlive the ball. With the default of two steps,
    // a fetch ends on its second continue.
    LogBall(int slot, Journal& journal, std::vector<int> logs, int steps = 2)
        : DeviceBaseBall(0, slot, "test"), m_journal(journal), m_logs(std::move(logs)), m_steps(steps)
    {
        SetTypeName("LogBall");
    }
    // The value -1 matches no engine, so a ball does not fail unless a test sets one of these two.
    int failStart = -1;
    int failContinue = -1;

    bool HasLoudnessLog(int engine) override
    {
        for (int e : m_logs)
            if (e == engine)
                return true;
        return false;
    }
    // The attempt is recorded before its result is known, so an engine that fails to start is in
    // the journal too.
    bool StartLoudnessLogDump(int engine) override
    {
        m_journal.Add(GetSlotIndex(), engine);
        m_left = m_steps;
        return engine != failStart;
    }
    bool ContinueLoudnessLogDump(int engine, bool& done) override
    {
        if (engine == failContinue)
            return false;
        // With two steps the first call leaves 1 and reports not done, the second leaves 0 and
        // reports done. A call for failContinue returns before this and leaves done untouched.
        done = --m_left <= 0;
        return true;
    }

private:
    Journal& m_journal;
    std::vector<int> m_logs;
    int m_steps;
    // Continues left of the fetch going on; StartLoudnessLogDump sets it anew, so one ball can be
    // fetched from several times.
    int m_left = 0;
};

// Stands in for the shell: retrieval on, hourly, at ten past. The switch and the ticks are atomic,
// as the task may read them on another thread than the one that sets them.
class FakeLogHost : public AutoLogHost {
public:
    bool IsAutoLogOn() override { return on.load(); }
    std::string GetAutoLogIntervalText() override { return "1 Hour"; }
    std::string GetAutoLogStartText() override { return "Mon:03:10"; }
    // Four bits a slot, engine 0 lowest: slot 5, engine 3 is bit 23. The eight slots of four
    // engines fill the 32 bits exactly, so the arguments have to stay within 0 to 7 and 0 to 3.
    bool IsAutoLogEngineTicked(int slot, int engine) override { return (ticked.load() >> (slot * 4 + engine)) & 1u; }
    Mutex& GetSlotLock() override { return slotLock; }
    // Null for a slot number out of range as well as for an empty slot. The pointer is good only
    // until the slot is reset, so a caller on another thread has to hold slotLock while using it.
    DeviceBaseBall* GetSlotDeviceBall(int slot) override { return slot >= 0 && slot < 8 ? balls[slot].get() : nullptr; }

    std::atomic<bool> on{true};
    std::atomic<uint32_t> ticked{0};
    Mutex slotLock;
    std::unique_ptr<DeviceBaseBall> balls[8];   // replaced under slotLock while the task runs
};

// The same layout as IsAutoLogEngineTicked reads; the two have to be changed together.
uint32_t Bit(int slot, int engine) { return 1u << (slot * 4 + engine); }

// A task on a calendar clock the test moves; started at 03:00 Monday, Berlin time.
class HelmAutoLogWalk : public ::testing::Test {
protected:
    // The task gets its time from the lambda, so a test moves it by writing m_now and no test has
    // to wait.
    HelmAutoLogWalk() : m_zone("Europe/Berlin"), m_task(m_host, [this] { return m_now.load(); })
    {
        // 02:00 UTC is 03:00 in Berlin, ten minutes before the first start time. Set before Begin,
        // so that the task does not begin with a clock at 0.
        m_now = Utc(2026, 3, 16, 2, 0);
        m_task.Begin();
    }
    // Puts a new ball in the slot without taking slotLock, so it is for the time before a second
    // thread runs. The reference returned ends when the slot is reset or filled again.
    LogBall& Ball(int slot, std::vector<int> logs)
    {
        m_host.balls[slot] = std::make_unique<LogBall>(slot, m_journal, std::move(logs));
        return static_cast<LogBall&>(*m_host.balls[slot]);
    }
    // Passes until the run that starts at 03:10 has ended.
    void RunOnce()
    {
        // At 03:05 the interval is on but the start time has not come, so this pass has to wait
        // and name 03:10.
        m_now = Utc(2026, 3, 16, 2, 5);
        m_task.Pass();
        ASSERT_FALSE(m_task.IsRunInProgress());
        EXPECT_EQ(m_task.GetNextTimeText(), "2026-03-16 03:10");
        m_now = Utc(2026, 3, 16, 2, 10);
        // The first pass is made in any case, since the run begins in it; after that the loop goes
        // on while the run does. The limit of 40 turns a run that never ends into a failure below
        // instead of a hang, and at a second a pass the clock stays within 03:10.
        for (int pass = 0; pass < 40 && (pass == 0 || m_task.IsRunInProgress()); ++pass) {
            m_task.Pass();
            m_now = m_now.load() + 1;
        }
        ASSERT_FALSE(m_task.IsRunInProgress());
    }

    // The order of these members matters. The zone is set first and put back last, the journal
    // outlives the balls in the host that refer to it, and host and clock are there before the
    // task that uses them and go after it.
    FixedZone m_zone;
    Journal m_journal;
    FakeLogHost m_host;
    std::atomic<int64_t> m_now{0};
    HelmAutoLogTask m_task;
    SysLogCapture m_log;
};

}  // namespace

TEST_F(HelmAutoLogWalk, AsksTheTickedEnginesWithLogsInSlotOrderOneAtATime)
{
    // Each slot shows another way to be passed over or to fail: slot 1 has a log on engine 3 that
    // is not ticked, slot 2 is ticked but empty, slot 3 fails to start, slot 5 fails on its first
    // continue, and slot 6 is ticked on an engine without a log.
    Ball(1, {0, 2, 3});
    Ball(3, {1}).failStart = 1;
    Ball(5, {3}).failContinue = 3;
    Ball(6, {0});
    m_host.ticked = Bit(1, 0) | Bit(1, 2) | Bit(2, 0) | Bit(3, 1) | Bit(5, 3) | Bit(6, 1);
    m_task.SetEngineLogState(6, 1, FAILED);   // an earlier result; the engine has no log now

    m_now = Utc(2026, 3, 16, 2, 10);
    m_task.Pass();   // due: the run starts and the first fetch with it
    EXPECT_TRUE(m_task.IsRunInProgress());
    EXPECT_EQ(m_task.GetNextTimeText(), HelmAutoLogTask::DUE_TEXT);
    bool fetching = false;
    int slot = -1, engine = -1;
    m_task.GetProgress(fetching, slot, engine);
    EXPECT_TRUE(fetching);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(engine, 0);
    EXPECT_EQ(m_task.GetEngineLogState(1, 0), IN_PROGRESS);
    // The clock stands still from here, so the whole run ends within the minute it began in, which
    // the last pass of this test relies on.
    for (int pass = 0; pass < 40 && m_task.IsRunInProgress(); ++pass)
        m_task.Pass();
    EXPECT_FALSE(m_task.IsRunInProgress());

    // By slot, then by engine. The start that failed on slot 3 is among them, and the walk goes on
    // to slot 5 after it; slot 2 and slot 6 were not asked at all.
    const std::vector<std::pair<int, int>> expected = { {1, 0}, {1, 2}, {3, 1}, {5, 3} };
    EXPECT_EQ(m_journal.starts, expected);
    // The earlier FAILED of slot 6 is cleared by the run. Numbers out of range read as idle: slot
    // 0, engine 4 must not come out as slot 1, engine 0, which has the same slot * 4 + engine and
    // is done.
    const struct { int slot, engine; int32_t state; } states[] = {
        { 1, 0, DONE }, { 1, 2, DONE }, { 1, 3, IDLE }, { 2, 0, IDLE }, { 3, 1, FAILED }, { 5, 3, FAILED },
        { 6, 1, IDLE }, { 8, 0, IDLE }, { 0, 4, IDLE }, { -1, 0, IDLE },
    };
    for (const auto& c : states) {
        SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.engine));
        EXPECT_EQ(m_task.GetEngineLogState(c.slot, c.engine), c.state);
    }

    m_task.Pass();   // within the run's minute: no second run, the next is an hour on
    EXPECT_FALSE(m_task.IsRunInProgress());
    EXPECT_EQ(m_task.GetNextTimeText(), "2026-03-16 04:10");
    EXPECT_EQ(m_journal.starts.size(), 4u);
}

TEST_F(HelmAutoLogWalk, ASlotEmptiedDuringAFetchFailsThatEngine)
{
    Ball(2, {0, 1});
    m_host.ticked = Bit(2, 0) | Bit(2, 1);
    m_now = Utc(2026, 3, 16, 2, 10);
    m_task.Pass();
    ASSERT_EQ(m_task.GetEngineLogState(2, 0), IN_PROGRESS);
    // Empties the slot between two passes, with the fetch half done. No lock is needed, as the
    // passes are made on this same thread.
    m_host.balls[2].reset();
    for (int pass = 0; pass < 40 && m_task.IsRunInProgress(); ++pass)
        m_task.Pass();
    // Engine 0 was being fetched and ends as failed. Engine 1 was ticked but not started yet, and
    // with no ball in the slot it stays idle and does not fail.
    EXPECT_EQ(m_task.GetEngineLogState(2, 0), FAILED);
    EXPECT_EQ(m_task.GetEngineLogState(2, 1), IDLE);
}

TEST_F(HelmAutoLogWalk, SwitchingOffLetsTheRunningFetchFinish)
{
    Ball(0, {0, 1});
    m_host.ticked = Bit(0, 0) | Bit(0, 1);
    m_now = Utc(2026, 3, 16, 2, 10);
    m_task.Pass();
    ASSERT_EQ(m_task.GetEngineLogState(0, 0), IN_PROGRESS);
    // Switched off in the middle of the first fetch, with engine 1 still waiting for its turn.
    m_host.on = false;
    m_task.Pass();   // the fetch goes on
    EXPECT_EQ(m_log.Count("Auto logging disabled"), 0u);
    for (int pass = 0; pass < 40 && m_task.IsRunInProgress(); ++pass)
        m_task.Pass();
    EXPECT_EQ(m_task.GetEngineLogState(0, 0), DONE);
    EXPECT_EQ(m_task.GetEngineLogState(0, 1), IDLE) << "no fetch starts once switched off";
    EXPECT_EQ(m_journal.starts.size(), 1u);
    // The run has ended, so it is this pass that sees the switch: the texts turn to "--" and the
    // log gets its single line.
    m_task.Pass();
    EXPECT_EQ(m_task.GetNextTimeText(), "--");
    EXPECT_EQ(m_task.GetCountdownText(), "--");
    EXPECT_EQ(m_log.Count("Auto logging disabled"), 1u);
}

TEST_F(HelmAutoLogWalk, NoRunBeforeTheStartTimeForShortIntervals)
{
    Ball(0, {0});
    m_host.ticked = Bit(0, 0);
    // The pass at 03:05 inside RunOnce is the real check: an hourly retrieval keeps to the
    // ten-past of the start text and does not run as soon as the task is up.
    RunOnce();
    EXPECT_EQ(m_journal.starts.size(), 1u);
    EXPECT_EQ(m_task.GetEngineLogState(0, 0), DONE);
}

// The system log says what the retrieval does and no more: the count-down once a pass while it
// waits, "nextTime: Now" when a run is due, a line for each engine looked at and each poll of a
// fetch, "Auto logging disabled" once switched off.
TEST_F(HelmAutoLogWalk, TheSystemLogSaysWhatTheRetrievalDoesAndNoMore)
{
    Ball(1, {0});
    m_host.ticked = Bit(1, 0);
    // Starts the task a second time, after the fixture's constructor. The comparison below is with
    // exactly two lines, so neither call may leave one of its own.
    m_task.Begin();
    m_now = Utc(2026, 3, 16, 2, 8);
    m_task.Pass();
    m_now = Utc(2026, 3, 16, 2, 9, 30);
    m_task.Pass();
    // From 03:08 and 03:09:30 to 03:10 it is 120 and 30 seconds; the text leaves out the leading
    // units that are zero.
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"countDown: 2 min. 0 sec.", "countDown: 30 sec."}));
    m_now = Utc(2026, 3, 16, 2, 10);
    for (int pass = 0; pass < 40 && (pass == 0 || m_task.IsRunInProgress()); ++pass)
        m_task.Pass();
    ASSERT_FALSE(m_task.IsRunInProgress());
    m_host.on = false;
    m_task.Pass();

    const std::vector<std::string> lines = m_log.Lines();
    const char* const said[] = {"countDown: ", "nextTime: Now", "autoLogDumping: checking device:",
                                "autoLogDumping: logstate device:", "Auto logging disabled"};
    for (const std::string& line : lines) {
        bool known = false;
        // rfind from position 0 can match only at the very start, so this asks whether the line
        // begins with one of the known texts.
        for (const char* start : said)
            known = known || line.rfind(start, 0) == 0;
        EXPECT_TRUE(known) << line;
    }
    EXPECT_EQ(m_log.Count("nextTime: Now"), 1u);
    // Eight slots of four engines make 32, although a single engine is ticked: the line is written
    // for each one looked at, not for each one fetched.
    EXPECT_EQ(m_log.Count("autoLogDumping: checking"), 32u) << "every engine of every slot looked at once";
    EXPECT_EQ(m_log.Count("autoLogDumping: logstate"), 2u) << "the fetch's two polls";
    EXPECT_EQ(m_log.Count("Auto logging disabled"), 1u);
}

// Run under ThreadSanitizer too: the slots are emptied and refilled under the slot lock while the
// task walks them on its own thread.
TEST_F(HelmAutoLogWalk, SlotsReplacedWhileTheTaskWalksThem)
{
    for (int slot = 0; slot < 8; ++slot)
        Ball(slot, {0, 1, 2, 3});
    // All 32 engines ticked, so a run asks each ball that it finds in its slot.
    m_host.ticked = 0xFFFFFFFFu;
    m_now = Utc(2026, 3, 16, 2, 10);
    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
    std::thread walker([&] {
        while (!stop.load()) {
            m_task.Pass();
            if (!m_task.IsRunInProgress()) {
                // Moves the clock to the next start, so that run follows run without waiting. The
                // counter goes up after each pass that leaves no run going.
                m_now = m_task.GetNextTime();   // straight to the next retrieval
                runs.fetch_add(1);
            }
        }
    });
    for (int round = 0; round < 400; ++round) {
        const int slot = round % 8;
        // Held to the end of the round, as the reset below deletes a ball that the walker could be
        // using at that moment. The 400 rounds visit each slot 50 times, emptying and refilling it
        // in turn.
        Mutex::Key hold(m_host.slotLock);
        if (m_host.balls[slot])
            m_host.balls[slot].reset();
        else
            m_host.balls[slot] = std::make_unique<LogBall>(slot, m_journal, std::vector<int>{0, 1, 2, 3}, 1);
    }
    // The rounds may be over before the walker has got far, so this waits until three of its
    // passes have ended without a run going.
    while (runs.load() < 3)
        std::this_thread::yield();
    stop = true;
    // Joined before the journal is read, since the check below reads starts without taking its
    // lock.
    walker.join();
    EXPECT_FALSE(m_journal.starts.empty());
}

}  // namespace HelmAutoLogTaskTestLocal
