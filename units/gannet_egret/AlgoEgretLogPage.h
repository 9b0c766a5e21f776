#pragma once
#include "device/loudness/GaugeLogListPage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class SysExUnitBall;
class SyncTransfer;

// The Egret engine page's "Log" page: the shared list of text logs, named "Egret <id> <date>
// NNNN.txt", whose dump is the unit task's download of the loudness log (kind 126) into the next
// name. The automatic retrieval starts and follows a dump through BeginGaugeLogDump and
// StepAutoUpload on its own thread; after a good file it resets the unit's log once, queued for
// the UI thread's Tick like all its widget work.
class AlgoEgretLogPage : public GaugeLogListPage {
public:
    explicit AlgoEgretLogPage(SysExUnitBall* device);
    ~AlgoEgretLogPage() override;

    bool Tick(uint32_t count, uint32_t now) override;

    // The automatic retrieval's thread: starts the download into the next name; false when it
    // could not start.
    bool BeginGaugeLogDump() override;
    // The automatic retrieval's thread: false once the download failed; `done` when the file is
    // written and the unit has reset its log (or had nothing logged).
    bool StepAutoUpload(bool& done) override;

    // The next text log's name of `deviceId` on the local day of `now` among `existing`; empty
    // when every counter of the day is taken.
    static std::string LogFileName(const std::string& deviceId, int64_t now, std::span<const std::string> existing);
    // The calendar clock that dates a name (seconds); tests fix it.
    void SetCalendarClock(std::function<int64_t()> clock) { m_calendar = std::move(clock); }

protected:
    uint32_t DeviceSerial() override;
    std::string LogFilePattern() override;
    std::string NewTextFileName(const std::string& deviceId, const std::vector<std::string>& existing) override;
    void StartConfirmedDump() override;

private:
    enum Reset : int { RESET_NONE, RESET_ASKED, RESET_SENT };

    SyncTransfer* Transfer();
    // The download into `path`; false when the task did not take it.
    bool StartDownload(const std::string& path);

    SysExUnitBall* m_device;   // the owner's owner
    std::function<int64_t()> m_calendar;
    std::atomic<int> m_reset{RESET_NONE};   // the automatic dump's reset: asked on its thread, sent on the UI thread
    bool m_refreshAfterDump = false;        // UI thread: a manual dump runs; the list follows its end
};
