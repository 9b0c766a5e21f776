/*
 * Runs a timed walk over slots and engines that fetches their loudness logs. Act calls Begin once,
 * then Pass about once a second. Outside a run, Pass gathers the settings into a Schedule, lets
 * NextTime work out the next retrieval and publishes it; when that is due it starts a run. During
 * a run, PollFetch carries the current fetch forward and WalkOn looks for the next engine. The run
 * flag, the fetch flag and the slot and engine numbers hold the walk's place between passes.
 */
#include "shell/HelmAutoLogTask.h"

#include "device/DeviceBaseBall.h"
#include "platform/posix/LocalTime.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/SysLog.h"
#include "shell/AutoLogHost.h"

#include <cctype>
#include <cstdio>

namespace {

std::string DateText(int64_t time)
{
    LocalTime t;
    if (!LocalTime::FromTime(time, t))
        return HelmAutoLogTask::NO_TIME_TEXT;
    char text[80];
    std::snprintf(text, sizeof text, "%i-%02i-%02i %02i:%02i", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// `time` moved on the local calendar by the given parts, with the seconds set to `second` (-1: kept).
int64_t AddLocal(int64_t time, int days, int hours, int minutes, int second = -1)
{
    LocalTime t;
    if (!LocalTime::FromTime(time, t))
        return time;
    // The fields may run past their ranges here, such as minute 61; ToTime is left to carry them
    // over.
    t.day += days;
    t.hour += hours;
    t.minute += minutes;
    if (second >= 0)
        t.second = second;
    return LocalTime::ToTime(t);
}

const char* Plural(int64_t n, const char* one, const char* many)
{
    return n == 1 ? one : many;
}

}  // namespace

HelmAutoLogTask::HelmAutoLogTask(AutoLogHost& host, std::function<int64_t()> now)
    : ITask(PRIORITY_NORMAL), m_host(host), m_now(now ? std::move(now) : std::function<int64_t()>(&LocalTime::Now))
{
}

HelmAutoLogTask::~HelmAutoLogTask()
{
    // Stopped here and not left to the base class: the task's thread uses this class's members,
    // which are already destroyed when ITask's destructor runs.
    Stop();
}

int HelmAutoLogTask::IntervalIndex(const std::string& text)
{
    for (int i = 0; i < INTERVAL_COUNT; ++i)
        if (text == INTERVALS[i].text)
            return i;
    return 0;
}

int64_t HelmAutoLogTask::IntervalSeconds(const std::string& text)
{
    const IntervalRow& row = INTERVALS[IntervalIndex(text)];
    // "1 Day" is 24 hours and gives 86400, below WEEK_ROW_SECONDS; "1 Week" gives 604800, the one
    // row above it.
    return ((int64_t(row.days) * 24 + row.hours) * 60 + row.minutes) * 60;
}

int HelmAutoLogTask::DayIndex(const std::string& text)
{
    if (text.size() < 3)
        return 7;
    for (int day = 0; day < 7; ++day) {
        bool same = true;
        // The casts matter because tolower is undefined for negative values, which a plain char
        // may hold for non-ASCII letters.
        for (int i = 0; i < 3 && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) ==
                   std::tolower(static_cast<unsigned char>(DAY_NAMES[day][i]));
        if (same)
            return day;
    }
    return 7;
}

// Reads from the fifth character on, past the day and its separator. Both results are zeroed
// first, so NextTime, which ignores the return value, takes an unreadable text as 00:00.
bool HelmAutoLogTask::StartHourMinute(const std::string& start, int& hour, int& minute)
{
    hour = 0;
    minute = 0;
    int h = 0;
    int m = 0;
    if (start.size() < 5 || std::sscanf(start.c_str() + 4, "%d:%d", &h, &m) != 2)
        return false;
    // Outside its ranges a stored text would turn the schedule's remainders negative.
    hour = h < 0 ? 0 : (h > 23 ? 23 : h);
    minute = m < 0 ? 0 : (m > 59 ? 59 : m);
    return true;
}

// Stricter than StartHourMinute: "Mon:3:10" is refused for its length, though StartHourMinute
// reads it as 3:10. The length is tested first, so the later tests can index the text freely.
bool HelmAutoLogTask::IsStartText(const std::string& text)
{
    auto digits = [&](size_t at) {
        return std::isdigit(static_cast<unsigned char>(text[at])) && std::isdigit(static_cast<unsigned char>(text[at + 1]));
    };
    if (text.size() != 9 || DayIndex(text) == 7 || (text[3] != ':' && text[3] != '.') || !digits(4) ||
        text[6] != ':' || !digits(7))
        return false;
    const int hour = (text[4] - '0') * 10 + (text[5] - '0');
    const int minute = (text[7] - '0') * 10 + (text[8] - '0');
    return hour <= 23 && minute <= 59;
}

// Does not wrap: Sunday stays on a step down and Saturday on a step up. An unknown day (7) steps
// down to Saturday and cannot step up. A step that succeeds also turns a '.' separator into ':'.
std::string HelmAutoLogTask::StepStartDay(const std::string& start, int direction)
{
    if (start.size() < 4)
        return start;
    const int day = DayIndex(start);
    int next = -1;
    if (direction < 0 && day > 0)
        next = day == 7 ? 6 : day - 1;
    else if (direction > 0 && day < 6)
        next = day + 1;
    if (next < 0)
        return start;
    std::string text = start;
    text.replace(0, 3, DAY_NAMES[next], 3);
    text[3] = ':';
    return text;
}

namespace {

// Keeps the first four characters, separator included. A shorter start is padded to three
// characters and given a ':', so "Mo" with 1 and 0 becomes "Mo :01:00".
std::string WithHourMinute(const std::string& start, int hour, int minute)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%02d:%02d", hour, minute);
    std::string text = start.size() >= 4 ? start.substr(0, 4) : (start + "   ").substr(0, 3) + ":";
    return text + tail;
}

}  // namespace

// An unreadable time counts as 00:00, so a step up gives 01:00 and a step down changes nothing.
// The hour never carries into the day.
std::string HelmAutoLogTask::StepStartHour(const std::string& start, int direction)
{
    int hour = 0;
    int minute = 0;
    if (!StartHourMinute(start, hour, minute))
        return direction > 0 ? WithHourMinute(start, 1, 0) : start;
    if ((direction < 0 && hour == 0) || (direction > 0 && hour == 23))
        return start;
    return WithHourMinute(start, hour + (direction < 0 ? -1 : 1), minute);
}

// Stops at 0 and 59 without touching the hour: "Mon:03:59" moved up stays as it is.
std::string HelmAutoLogTask::StepStartMinute(const std::string& start, int direction)
{
    int hour = 0;
    int minute = 0;
    if (!StartHourMinute(start, hour, minute))
        return direction > 0 ? WithHourMinute(start, 0, 1) : start;
    if ((direction < 0 && minute == 0) || (direction > 0 && minute == 59))
        return start;
    return WithHourMinute(start, hour, minute + (direction < 0 ? -1 : 1));
}

// Leading units that are zero are dropped, but those below the first non-zero one are kept: 86405
// gives "1 day 0 hours 0 min. 5 sec."
std::string HelmAutoLogTask::CountdownText(int64_t seconds)
{
    if (seconds <= 0)
        return "Now";
    const int64_t d = seconds / 86400;
    const int64_t h = seconds / 3600 % 24;
    const int64_t m = seconds / 60 % 60;
    const int64_t s = seconds % 60;
    char text[96];
    if (d != 0)
        std::snprintf(text, sizeof text, "%lld %s %lld %s %lld min. %lld sec.", static_cast<long long>(d),
                      Plural(d, "day", "days"), static_cast<long long>(h), Plural(h, "hour", "hours"),
                      static_cast<long long>(m), static_cast<long long>(s));
    else if (h != 0)
        std::snprintf(text, sizeof text, "%lld %s %lld min. %lld sec.", static_cast<long long>(h),
                      Plural(h, "hour", "hours"), static_cast<long long>(m), static_cast<long long>(s));
    else if (m != 0)
        std::snprintf(text, sizeof text, "%lld min. %lld sec.", static_cast<long long>(m), static_cast<long long>(s));
    else
        std::snprintf(text, sizeof text, "%lld sec.", static_cast<long long>(s));
    return text;
}

// Measures how far `base` is from the start text's day, hour and minute, reduces each distance by
// the interval, and adds the result to `base`. For "4 Hours", "Mon:03:10" and a base of 12:30, the
// minutes differ by -20 and the hours by -10 after the borrow, so M is 40, H is 14 % 4 = 2, and
// the next time is 15:10.
int64_t HelmAutoLogTask::NextTime(const Schedule& schedule, bool& dueNow)
{
    const IntervalRow& row = INTERVALS[IntervalIndex(schedule.interval)];
    const int64_t intervalSeconds = IntervalSeconds(schedule.interval);
    int64_t base = schedule.now;
    bool bumped = false;
    if (!schedule.startPassed && intervalSeconds < WEEK_ROW_SECONDS) {
        base = schedule.start;
    } else if (schedule.now - schedule.runStartMinute < 60) {
        // The last run began within this same minute, so the search starts a minute later;
        // otherwise a run that ended quickly would start again at once.
        base = AddLocal(schedule.now, 0, 0, 1);
        bumped = true;
    }
    LocalTime b;
    LocalTime::FromTime(base, b);
    int hour = 0;
    int minute = 0;
    StartHourMinute(schedule.startText, hour, minute);
    const int minuteDiff = minute - b.minute;
    // A negative minute distance borrows one hour, and a negative hour distance borrows one day
    // below.
    const int hourDiff = hour - b.hour - (minuteDiff < 0 ? 1 : 0);
    const int day = row.days != 0 ? DayIndex(schedule.startText) : 0;
    const int dayDiff = day - b.weekday - (hourDiff < 0 ? 1 : 0);
    // C++ remainders keep the sign of the dividend, so a full cycle is added first to keep the
    // result from going negative. An unknown day, 7, gives the same remainder as Sunday, 0.
    const int D = (dayDiff + 7) % (row.days != 0 ? row.days : 7);
    const int H = (hourDiff + 24) % (row.hours != 0 ? row.hours : 24);
    const int M = (minuteDiff + 60) % (row.minutes != 0 ? row.minutes : 60);
    const bool usesDays = row.days != 0;
    const bool usesHours = usesDays || row.hours != 0;
    // Seconds play no part, so the whole matching minute counts as due. A bumped base lies a
    // minute ahead and so is not due yet, even when all distances are 0.
    dueNow = M == 0 && (!usesHours || H == 0) && (!usesDays || D == 0) && !bumped;
    if (dueNow)
        return schedule.now;
    return AddLocal(base, usesDays ? D : 0, usesHours ? H : 0, M, 0);
}

void HelmAutoLogTask::SetTexts(const std::string& next, const std::string& countdown)
{
    std::lock_guard<std::mutex> hold(m_textLock);
    m_nextText = next;
    m_countdownText = countdown;
}

std::string HelmAutoLogTask::GetNextTimeText() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_nextText;
}

std::string HelmAutoLogTask::GetCountdownText() const
{
    std::lock_guard<std::mutex> hold(m_textLock);
    return m_countdownText;
}

// A slot or engine out of range reads as idle. A result stays readable after its run until the
// state is set again.
int32_t HelmAutoLogTask::GetEngineLogState(int slot, int engine) const
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine >= ENGINE_COUNT)
        return AUTOLOG_IDLE;
    return m_states[slot][engine].load();
}

void HelmAutoLogTask::SetEngineLogState(int slot, int engine, int32_t state)
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine >= ENGINE_COUNT)
        return;
    m_states[slot][engine].store(state);
}

void HelmAutoLogTask::SetState(int slot, int engine, int32_t state)
{
    SetEngineLogState(slot, engine, state);
}

// Three separate loads, not one snapshot: a caller on another thread may see values from both
// sides of a step.
void HelmAutoLogTask::GetProgress(bool& fetching, int& slot, int& engine) const
{
    fetching = m_fetching.load();
    slot = m_slot.load();
    engine = m_engine.load();
}

// Takes a null ball, logged as "None". It calls the ball, so the slot lock must be held, as both
// callers do.
void HelmAutoLogTask::LogState(const char* what, DeviceBaseBall* ball)
{
    const std::string type = ball ? ball->GetTypeName() : std::string("None");
    SysLog::Write("autoLogDumping: %s device:%i %s engine:%i dumping:%i lastresult:%i", what, m_slot.load(),
                  type.c_str(), m_engine.load(), m_fetching.load() ? 1 : 0,
                  GetEngineLogState(m_slot.load(), m_engine.load()));
}

int HelmAutoLogTask::Act()
{
    Begin();
    while (!IsStopping()) {
        Pass();
        BeatWait::TaskWaitOnBeat(*this, nullptr, nullptr, PASS_MS);   // in step with the other tasks' wakes
    }
    return 0;
}

void HelmAutoLogTask::Begin()
{
    m_runInProgress.store(false);
    // Seconds are cut off, so the delay is up to a minute short of two: a task begun at 12:00:50
    // gets 12:02:00.
    m_start = AddLocal(m_now(), 0, 0, START_DELAY_S / 60, 0);
}

void HelmAutoLogTask::PollFetch()
{
    const int slot = m_slot.load();
    const int engine = m_engine.load();
    // The ball is looked up again under the lock on each pass, since the slot may have changed
    // since the last one. A ball that has gone counts as a failed fetch.
    Mutex::Key hold(m_host.GetSlotLock());
    DeviceBaseBall* ball = m_host.GetSlotDeviceBall(slot);
    if (!ball) {
        SetState(slot, engine, AUTOLOG_FAILED);
        m_fetching.store(false);
    } else {
        bool done = false;
        if (!ball->ContinueLoudnessLogDump(engine, done)) {
            SetState(slot, engine, AUTOLOG_FAILED);
            m_fetching.store(false);
        } else if (done) {
            SetState(slot, engine, AUTOLOG_DONE);
            m_fetching.store(false);
        }
    }
    LogState("logstate", ball);
}

// Steps through engines 0..3 of slots 0..7 until a fetch starts or the walk ends, so engines that
// are skipped or fail to start cost no extra pass.
void HelmAutoLogTask::WalkOn()
{
    while (m_runInProgress.load() && !m_fetching.load()) {
        // The first step checks slot 0, engine 0 without moving on; without this flag that engine
        // would be passed over.
        if (m_firstStep) {
            m_firstStep = false;
        } else if (m_engine.load() < ENGINE_COUNT - 1) {
            m_engine.store(m_engine.load() + 1);
        } else if (m_slot.load() < SLOT_COUNT - 1) {
            m_engine.store(0);
            m_slot.store(m_slot.load() + 1);
        } else {
            m_runInProgress.store(false);
            m_fetching.store(false);
            m_slot.store(0);
            m_engine.store(0);
            break;
        }
        // When logging is switched off during a run, the walk still runs to its end but starts
        // nothing and leaves the remaining states as they were.
        if (!m_host.IsAutoLogOn())
            continue;
        const int slot = m_slot.load();
        const int engine = m_engine.load();
        Mutex::Key hold(m_host.GetSlotLock());
        DeviceBaseBall* ball = m_host.GetSlotDeviceBall(slot);
        if (m_host.IsAutoLogEngineTicked(slot, engine) && ball && ball->HasLoudnessLog(engine)) {
            if (ball->StartLoudnessLogDump(engine)) {
                SetState(slot, engine, AUTOLOG_IN_PROGRESS);
                // Ends the loop; later passes poll this fetch before the walk goes on.
                m_fetching.store(true);
            } else {
                SetState(slot, engine, AUTOLOG_FAILED);
            }
        } else {
            SetState(slot, engine, AUTOLOG_IDLE);
        }
        LogState("checking", ball);
    }
}

// One step of the schedule or of the run. `m_startPassed` is set once, while logging is on, and
// then stays set.
void HelmAutoLogTask::Pass()
{
    const bool on = m_host.IsAutoLogOn();
    int64_t now = m_now();
    if (m_enabledSeen && !on) {
        m_disabledNotice = true;
    } else if (on) {
        if (m_start <= now)
            m_startPassed = true;
    }
    m_enabledSeen = on;

    // Waits for a running fetch to end before showing the "--" texts. The notice is true from
    // construction, so a task that begins with logging off also reports it once.
    if (!m_fetching.load() && m_disabledNotice && !on) {
        m_disabledNotice = false;
        m_runInProgress.store(false);
        SetTexts(NO_TIME_TEXT, NO_TIME_TEXT);
        SysLog::Write("Auto logging disabled");
    }
    // With logging off, a fetch already started is still polled until it is done or fails.
    if (!on && !m_fetching.load())
        return;

    if (!m_runInProgress.load()) {
        Schedule schedule;
        schedule.now = now;
        schedule.start = m_start;
        schedule.startPassed = m_startPassed;
        schedule.runStartMinute = m_runStartMinute;
        schedule.interval = m_host.GetAutoLogIntervalText();
        schedule.startText = m_host.GetAutoLogStartText();
        bool due = false;
        const int64_t next = NextTime(schedule, due);
        if (due)
            SysLog::Write("nextTime: Now");
        m_nextTime.store(next);
        const int64_t left = next - now;
        const std::string countdown = CountdownText(left);
        SysLog::Write("countDown: %s", countdown.c_str());
        m_countdown.store(left > 0 ? static_cast<int32_t>(left) : 0);
        SetTexts(due ? DUE_TEXT : DateText(next), countdown);
        if (left <= 0) {
            m_firstStep = true;
            m_fetching.store(false);
            m_slot.store(0);
            m_engine.store(0);
            // Kept without seconds for NextTime's same-minute test: a run begun at 03:10:20 stores
            // 03:10:00 and holds off another until 03:11:00.
            m_runStartMinute = AddLocal(now, 0, 0, 0, 0);
            // Set last, so that a page which sees the run flag also finds the slot and engine
            // already reset.
            m_runInProgress.store(true);
        }
    }
    if (m_runInProgress.load()) {
        // Polling comes first so that a fetch which ends in this pass lets WalkOn start the next
        // one at once; a run just begun takes its first step here too.
        if (m_fetching.load())
            PollFetch();
        WalkOn();
    }
}
