#pragma once
#include "platform/posix/ITask.h"
#include "shell/AutoLogStatus.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class AutoLogHost;
class DeviceBaseBall;

// Fetches the loudness logs of the ticked engines at the time of day and interval the settings
// give: once a second it works out the next retrieval time and, when it is due, walks the eight
// slots by four engines, one fetch at a time, holding the slot lock whenever it calls a device
// ball. Threads: Act and Pass on the task's thread; the getters on any thread (the texts are
// copied under their own mutex, the states and flags are atomics).
class HelmAutoLogTask : public ITask, public AutoLogStatus {
public:
    static constexpr int SLOT_COUNT = 8;
    static constexpr int ENGINE_COUNT = 4;
    static constexpr uint32_t PASS_MS = 1000;
    static constexpr int64_t START_DELAY_S = 120;            // no retrieval in the first two minutes
    static constexpr int64_t WEEK_ROW_SECONDS = 120000;      // longer than every row but "1 Week"
    static constexpr const char* NO_TIME_TEXT = "--";
    static constexpr const char* DUE_TEXT = "Auto Logging In Progress";

    struct IntervalRow {
        const char* text;
        int days, hours, minutes;
    };
    static constexpr IntervalRow INTERVALS[] = {
        {"1 Hour", 0, 0, 60}, {"2 Hours", 0, 2, 0}, {"4 Hours", 0, 4, 0},
        {"12 Hours", 0, 12, 0}, {"1 Day", 0, 24, 0}, {"1 Week", 7, 0, 0},
    };
    static constexpr int INTERVAL_COUNT = 6;
    static constexpr const char* DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};

    // `host` must outlive the task; `now` gives the calendar time (LocalTime::Now when empty).
    explicit HelmAutoLogTask(AutoLogHost& host, std::function<int64_t()> now = nullptr);
    ~HelmAutoLogTask() override;

    int Act() override;
    // One pass of Act's loop; Begin sets the start time first. Task thread (tests call them directly).
    void Begin();
    void Pass();

    // AutoLogStatus
    bool IsRunInProgress() const override { return m_runInProgress.load(); }
    int32_t GetEngineState(int slot, int engine) const override { return GetEngineLogState(slot, engine); }

    int32_t GetEngineLogState(int slot, int engine) const;
    void SetEngineLogState(int slot, int engine, int32_t state);
    void GetProgress(bool& fetching, int& slot, int& engine) const;
    std::string GetNextTimeText() const;
    std::string GetCountdownText() const override;
    int64_t GetNextTime() const { return m_nextTime.load(); }
    int32_t GetCountdownSeconds() const { return m_countdown.load(); }

    // The interval row of `text` (that of "1 Hour" for any other text) and its length in seconds.
    static int IntervalIndex(const std::string& text);
    static int64_t IntervalSeconds(const std::string& text);
    // 0..6 by the first three letters of `text` against the day names, ignoring case; 7 for none.
    static int DayIndex(const std::string& text);
    // Hours and minutes of a start text "Mon:03:10"; false (both 0) when they cannot be read.
    static bool StartHourMinute(const std::string& start, int& hour, int& minute);
    // A start text the pages and the schedule can use as it stands: a known day, ':' (or the '.'
    // older day steps wrote), then "HH:MM" within 00:00..23:59.
    static bool IsStartText(const std::string& text);
    // The start text moved one day, hour or minute (direction -1 or +1), kept within its ranges; the
    // text is returned unchanged when the step is not possible.
    static std::string StepStartDay(const std::string& start, int direction);
    static std::string StepStartHour(const std::string& start, int direction);
    static std::string StepStartMinute(const std::string& start, int direction);
    // "1 day 2 hours 3 min. 4 sec." and its shorter forms; "Now" for 0 or less.
    static std::string CountdownText(int64_t seconds);

    // The next retrieval time: `dueNow` when it is `now` itself.
    struct Schedule {
        int64_t now = 0;
        int64_t start = 0;            // the task's start time
        bool startPassed = false;
        int64_t runStartMinute = 0;   // the last run's start, down to its minute
        std::string interval;
        std::string startText;
    };
    static int64_t NextTime(const Schedule& schedule, bool& dueNow);

private:
    void SetTexts(const std::string& next, const std::string& countdown);
    void SetState(int slot, int engine, int32_t state);
    void PollFetch();
    void WalkOn();
    void LogState(const char* what, DeviceBaseBall* ball);

    AutoLogHost& m_host;
    std::function<int64_t()> m_now;
    // Task thread only:
    int64_t m_start = 0;
    int64_t m_runStartMinute = 0;
    bool m_enabledSeen = false;
    bool m_disabledNotice = true;
    bool m_startPassed = false;
    bool m_firstStep = false;
    // Read by the pages:
    std::atomic<bool> m_runInProgress{false};
    std::atomic<bool> m_fetching{false};
    std::atomic<int> m_slot{0};
    std::atomic<int> m_engine{0};
    std::atomic<int64_t> m_nextTime{0};
    std::atomic<int32_t> m_countdown{0};
    std::atomic<int32_t> m_states[SLOT_COUNT][ENGINE_COUNT] = {};
    mutable std::mutex m_textLock;
    std::string m_nextText = NO_TIME_TEXT;        // guarded by m_textLock
    std::string m_countdownText = NO_TIME_TEXT;   // guarded by m_textLock
};
