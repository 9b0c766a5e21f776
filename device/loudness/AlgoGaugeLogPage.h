#pragma once
#include "device/loudness/GaugeLogFile.h"
#include "device/loudness/GaugeLogListPage.h"
#include "platform/posix/UploadWorker.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace GaugeBase {
class AlgoGaugeBaseBall;
}
class DeviceBaseBall;
class SyncBaseTask;

// The "Log" sub-page of a loudness-meter engine: dumps the engine's log from the device, converts
// it into a text log in the common log folder and runs the transfer's state machine, whose state
// word lives in the device task (so the device ball can route its dialog's answers into it).
// Manual dumps start and step on the page's worker thread, which Tick posts them to; automatic ones
// on the log retrieval's thread. Neither touches a widget: each queues that work for the UI
// thread's Tick, so the window never waits on the device. One step runs at a time.
// The family supplies the device side (its upload service and upload mode).
class AlgoGaugeLogPage : public GaugeLogListPage {
public:
    enum : int16_t {
        UPLOAD_GAUGELOG_STATE_ERROR = 100,
        UPLOAD_GAUGELOG_STATE_IDLE = 101,
        UPLOAD_GAUGELOG_STATE_PROGRAMMING = 102,
        UPLOAD_GAUGELOG_STATE_INITIALIZING = 103,
        UPLOAD_GAUGELOG_STATE_TRANSFERRING = 104,
        UPLOAD_GAUGELOG_STATE_STORING = 105,
        UPLOAD_GAUGELOG_STATE_RESULT = 106,
        GAUGELOG_STATE_DISPLAY_LOG = 107,
        UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED = 108,
        UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG = 109,
        UPLOAD_GAUGELOG_STATE_AUTO_DONE = 110,
    };
    static constexpr uint32_t LOG_CHECK_MS = 300000;   // the built log must appear within this
    static constexpr int FILE_TYPE_GAUGE_LOG = 5;
    static constexpr int LOG_TYPE_GAUGE_LOG = 3;
    static constexpr uint8_t TRANSFER_DONE = 2;
    static constexpr uint8_t TRANSFER_FAILED = 3;

    explicit AlgoGaugeLogPage(int meterIndex);
    ~AlgoGaugeLogPage() override;

    // Adds the page under the caption "Log" and lays it out.
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // EngineLogPage: the automatic retrieval's two calls (its thread).
    bool BeginGaugeLogDump() override { return BeginGaugeLogDump(nullptr); }
    bool StepAutoUpload(bool& done) override { return UISetUploadGaugeLogState(true, done, nullptr); }

    // The queued widget work and the watch on the meter's reset, which ends an automatic dump.
    bool RunPendingWork() override;

    bool BeginGaugeLogDump(std::string* error);
    // One step of the transfer; false only where the step failed; `done` when the state is idle after it.
    bool UISetUploadGaugeLogState(bool automatic, bool& done, std::string* error);
    // Yes to the dump question: the manual start, on the worker thread.
    void StartManualDump();
    // The device ball's question dialog (mode 12) answered while a log transfer reports: true when taken.
    static bool RouteMessageButton(DeviceBaseBall& device, SyncBaseTask& task, int32_t button);

    int16_t GetState();
    bool IsCovered() const { return m_cover.IsVisible(); }
    // The calendar clock that dates a dump (seconds); tests fix it.
    void SetCalendarClock(std::function<int64_t()> clock) { m_calendar = std::move(clock); }
    // A manual start or step is running on the worker thread.
    bool IsWorking() const { return m_worker.IsBusy(); }
    // Blocks until the worker's start or step has finished; the next Tick shows what it left. For tests.
    void WaitForWorker() { m_worker.Wait(); }

protected:
    // The family's device side. The service operations do nothing and fail while it is closed.
    virtual DeviceBaseBall* Device() = 0;
    virtual SyncBaseTask* Task() = 0;
    virtual GaugeBase::AlgoGaugeBaseBall* Editor() = 0;
    virtual bool OpenUploadService() = 0;
    virtual bool SendStartGaugeLog(int64_t dumpTime, std::string& error) = 0;
    // False when no answer came (not an error). `percent`: the last one in, the new one out.
    virtual bool RequestLogStatus(int& state, int& fileType, int& logType, int& percent, bool& aborted) = 0;
    virtual bool CheckGaugeLogFile(bool& present, std::string& error) = 0;
    virtual bool DeleteDeviceGaugeLog(std::string& error) = 0;
    virtual void CancelGaugeLog() = 0;
    virtual void ReleaseUploadService() = 0;
    // Holds the device task in upload mode (its meter service logged off, the control link kept)
    // until the task has got there, and lets it go. Never on the UI thread.
    virtual bool EnterUploadMode() = 0;
    virtual void LeaveUploadMode() = 0;
    // Waits for a running manual start or step; a family's destructor calls it before its service goes.
    void StopWork() { m_worker.Wait(); }

    // The device task's result of the log's download: 2 done, 3 failed, anything else running.
    virtual uint8_t DownloadResult();

    // The units' header names (type and meter algorithm); nothing on a frame.
    virtual void DescribeDevice(GaugeLogFile::Device&) {}
    // True while the unit runs at 96 kHz, where its log is not available; the Kestrel unit's page asks its ball.
    virtual bool RunsAt96kHz() { return false; }

    int MeterIndex() const { return m_meterIndex; }

    std::string LogFilePattern() override;
    std::string NewTextFileName(const std::string& deviceId, const std::vector<std::string>& existing) override;
    void StartConfirmedDump() override;

private:
    int32_t DeviceType();
    std::string BinaryPath();
    bool StartLogTransfer(std::string& error);
    bool ConvertFromBin(std::string& error);
    void BeginUploadMode();
    void EndUploadMode();
    void AbortGaugeLog();
    void FinishGaugeLog();
    void SetState(int16_t state, const char* logLine);
    // A manual dump's message in the device ball's dialog (queued); nothing for an automatic one.
    void ShowDeviceQuestion(bool automatic, std::string text, int32_t symbol, int32_t first, int32_t second);
    // UI thread: the manual start when the operator asked for it, else the next manual step, on the
    // worker while it is free.
    void PostManualWork();

    const int m_meterIndex;
    std::function<int64_t()> m_calendar;

    StaticBall m_cover, m_coverText;   // "Not available at 96 kHz", over the page while shown
    bool m_startPending = false;    // UI thread: Yes to the dump, not yet posted to the worker

    // The transfer's own fields: one dump at a time, on the thread that steps it, under m_stepLock.
    std::mutex m_stepLock;
    int64_t m_dumpTime = 0;
    bool m_uploadMode = false;
    bool m_logPresent = false;
    bool m_logObtained = false;
    uint32_t m_logCheckDeadline = 0;

    std::atomic<bool> m_resetReleased{false};
    bool m_resetWatch = false;   // UI thread: an automatic dump's reset waits for its release

    UploadWorker m_worker;   // last: joined before the members its jobs use go
};
