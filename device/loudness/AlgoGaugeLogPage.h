#pragma once
#include "device/loudness/GaugeLogFile.h"
#include "device/pages/EngineLogPage.h"
#include "platform/posix/UploadWorker.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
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
class AlgoGaugeLogPage : public EngineLogPage {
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
    enum : int32_t {
        ID_FOLDER = 1000,
        ID_DEVICE_ID = 1001,
        ID_DUMP = 1002,
        ID_SHOW_HEADER = 1003,
        ID_DELETE = 1004,
        ID_SLIDER = 1005,
        ID_LIST = 1006,
    };
    static constexpr int HEADER_LINES = 16;
    static constexpr int32_t MAX_FOLDER_TEXT = 200;
    static constexpr int32_t MAX_DEVICE_ID_TEXT = 40;
    static constexpr int32_t ROW_HEIGHT = 25;

    // The stored text logs by name, one row each.
    class FileListBox : public ListBoxBall {
    public:
        std::string GetItemText(int32_t row) override;
        std::vector<std::string> m_names;   // UI thread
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

    bool BeginGaugeLogDump(std::string* error);
    // One step of the transfer; false only where the step failed; `done` when the state is idle after it.
    bool UISetUploadGaugeLogState(bool automatic, bool& done, std::string* error);
    // Yes to the dump question: the manual start, on the worker thread.
    void StartManualDump();
    // Re-reads the log folder's text logs of this device family (any thread).
    void RefreshFileList();
    // UI thread: the folder and device-id texts, and the face by the automatic-logging switch.
    void RefreshFolder();

    // The device ball's question dialog (mode 12) answered while a log transfer reports: true when taken.
    static bool RouteMessageButton(DeviceBaseBall& device, SyncBaseTask& task, int32_t button);

    int16_t GetState();
    std::vector<std::string> GetFileNames();
    std::string GetLastDumpPath();
    std::string GetTextFileName();
    DialogBall& GetPageDialog() { return m_dialog; }
    ButtonBall& GetDumpButton() { return m_dump; }
    ButtonBall& GetShowHeaderButton() { return m_showHeader; }
    ButtonBall& GetDeleteButton() { return m_delete; }
    ArrowSliderBall& GetSlider() { return m_slider; }
    EditTextBall& GetFolderField() { return m_folderField; }
    EditTextBall& GetDeviceIdField() { return m_deviceIdField; }
    // The device id text that names this page's text logs.
    std::string GetDeviceId();
    FileListBox& GetFileList() { return m_list; }
    const StaticBall& GetHeaderLine(int i) const { return m_headerLines[i < 0 || i >= HEADER_LINES ? 0 : i]; }
    bool IsCovered() const { return m_cover.IsVisible(); }
    // The calendar clock that dates a dump (seconds); tests fix it.
    void SetCalendarClock(std::function<int64_t()> clock) { m_calendar = std::move(clock); }
    // A manual start or step is running on the worker thread.
    bool IsWorking() const { return m_worker.IsBusy(); }
    // Blocks until the worker's start or step has finished; the next Tick shows what it left. For tests.
    void WaitForWorker() { m_worker.Wait(); }
    const StaticBall& GetNextRetrievalValue() const { return m_nextValue; }

protected:
    // The family's device side. The service operations do nothing and fail while it is closed.
    virtual DeviceBaseBall* Device() = 0;
    virtual SyncBaseTask* Task() = 0;
    virtual GaugeBase::AlgoGaugeBaseBall* Editor() = 0;
    virtual uint32_t DeviceSerial() = 0;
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

private:
    int32_t DeviceType();
    std::string LogFolder();
    std::string BinaryPath();
    std::string MakeTextFileName();
    bool StartLogTransfer(std::string& error);
    bool ConvertFromBin(std::string& error);
    void BeginUploadMode();
    void EndUploadMode();
    void AbortGaugeLog();
    void FinishGaugeLog();
    void SetState(int16_t state, const char* logLine);
    // Widget work of a start or a step, queued for the UI thread's Tick.
    void OnUi(std::function<void()> work);
    // A manual dump's message in the device ball's dialog (queued); nothing for an automatic one.
    void ShowDeviceQuestion(bool automatic, std::string text, int32_t symbol, int32_t first, int32_t second);
    void ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second);
    // The header of the text log at `path`, or why there is none; `shown` true when it is the header.
    static std::string ReadLogHeader(const std::string& path, bool& shown);
    // UI thread: the header of a stored log in the page's dialog.
    void ShowLogHeader(const std::string& path);
    // UI thread: the manual start when the operator asked for it, else the next manual step, on the
    // worker while it is free.
    void PostManualWork();
    // UI thread: the list from the last folder search, its last entry selected.
    void FillList();
    void ShowLastLogHeader();
    // UI thread: the stored log folder, shortened for display, in the folder field.
    void ShowFolder();

    const int m_meterIndex;
    std::function<int64_t()> m_calendar;

    StaticBall m_title;
    PanelBall m_panel, m_listPanel;
    EditTextBall m_folderField, m_deviceIdField;
    ArrowSliderBall m_slider;
    FileListBox m_list;
    ButtonBall m_dump, m_showHeader, m_delete;
    StaticBall m_headerLines[HEADER_LINES];
    StaticBall m_nextLabel, m_nextValue, m_lastLabel, m_lastValue;
    StaticBall m_cover, m_coverText;   // "Not available at 96 kHz", over the page while shown
    DialogBall m_dialog;
    int16_t m_pendingAction = -1;   // UI thread: -1 none, 0 dump, 1 delete
    bool m_startPending = false;    // UI thread: Yes to the dump, not yet posted to the worker

    std::mutex m_dataLock;                 // the names and paths below, both threads
    std::vector<std::string> m_fileNames;  // the last folder search, ascending
    std::string m_deviceId;
    std::string m_textFileName;
    std::string m_lastDumpPath;

    // The transfer's own fields: one dump at a time, on the thread that steps it, under m_stepLock.
    std::mutex m_stepLock;
    int64_t m_dumpTime = 0;
    bool m_uploadMode = false;
    bool m_logPresent = false;
    bool m_logObtained = false;
    uint32_t m_logCheckDeadline = 0;

    std::atomic<bool> m_refreshFolder{false};
    std::atomic<bool> m_resetReleased{false};
    bool m_resetWatch = false;   // UI thread: an automatic dump's reset waits for its release

    std::mutex m_uiLock;
    std::vector<std::function<void()>> m_uiWork;   // guarded by m_uiLock
    UploadWorker m_worker;   // last: joined before the members its jobs use go
};
