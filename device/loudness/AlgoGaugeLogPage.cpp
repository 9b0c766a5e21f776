/*
 * Carries one dump of a meter log from the device to a text file, one state per call of the step
 * function. A start sends the build request and sets PROGRAMMING; repeated steps then poll the
 * build, look for the file, download it, convert it and report, until the word is IDLE again. The
 * same atomic word is read by the UI tick and written by the dialog's buttons, which is how an
 * answer wakes the machine up again. Starts and steps exclude each other through m_stepLock, and
 * what they want shown is queued with OnUi for RunPendingWork.
 */
#include "device/loudness/AlgoGaugeLogPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeLogFile.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int32_t COVER_WIDTH = 640;
constexpr int32_t COVER_HEIGHT = 480;
constexpr int32_t COVER_OPACITY = 128;
const char* const TEMPORARY_FOLDER = "Temporary Files";
constexpr UiTheme::FontId TITLE_FONT = UiTheme::FONT_BOLD_16;

std::string StateLine(const char* name)
{
    return std::string("UISetUploadGaugeLogState: ") + name;
}

}  // namespace

// The default clock gives the system's calendar time in whole seconds; a dump's name, its start
// request and its conversion take their time from it.
AlgoGaugeLogPage::AlgoGaugeLogPage(int meterIndex)
    : GaugeLogListPage(Face{"Next log retrieval:", 162}), m_meterIndex(meterIndex), m_calendar([] { return static_cast<int64_t>(std::time(nullptr)); })
{
}

AlgoGaugeLogPage::~AlgoGaugeLogPage() = default;

bool AlgoGaugeLogPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // Each part is attempted even after an earlier one failed, so a single log line covers them
    // together and the result is false if one is missing.
    bool ok = GaugeLogListPage::CreatePage(id, tabX, tabY, rect, parent);
    ok &= m_cover.Create(0, 0, COVER_WIDTH, COVER_HEIGHT, COLOR_FACE, this);
    m_cover.SetOpacity(COVER_OPACITY);
    ok &= m_coverText.CreateLabel(55, 15, "Not available at 96 kHz", ThemeFont(TITLE_FONT), COLOR_TEXT, &m_cover);
    m_cover.SetVisible(false);
    if (!ok)
        SysLog::Write("ERROR: AlgoGaugeLogPage::CreatePage(): a part of the log page could not be made");
    return ok;
}

// ---- shared data -----------------------------------------------------------------------------------

int16_t AlgoGaugeLogPage::GetState()
{
    // Reads the atomic word without m_stepLock, so the UI thread never waits for a step that is
    // talking to the device. A page without a task counts as idle.
    SyncBaseTask* task = Task();
    return task ? task->GetTransfer().m_gaugeLogState.load() : static_cast<int16_t>(UPLOAD_GAUGELOG_STATE_IDLE);
}

int32_t AlgoGaugeLogPage::DeviceType()
{
    DeviceBaseBall* device = Device();
    return device ? device->GetDeviceType() : 0;
}

// The data folder's "Temporary Files"; empty when there is no data folder.
std::string AlgoGaugeLogPage::BinaryPath()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = host ? host->GetDataPathOf(TEMPORARY_FOLDER) : std::string();
    return folder.empty() ? folder : folder + "/" + GaugeLogFile::BinaryFileName(GetTextFileName());
}

std::string AlgoGaugeLogPage::LogFilePattern()
{
    // The leading star allows text in front of the prefix; only the ending is fixed.
    return "*" + GaugeLogFile::LogFilePrefix(DeviceType()) + "*.txt";
}

std::string AlgoGaugeLogPage::NewTextFileName(const std::string& deviceId, const std::vector<std::string>& existing)
{
    return GaugeLogFile::MakeTextFileName(DeviceType(), deviceId, DeviceSerial(), m_meterIndex, m_calendar(), existing);
}

// ---- widgets (UI thread) ---------------------------------------------------------------------------

void AlgoGaugeLogPage::ShowDeviceQuestion(bool automatic, std::string text, int32_t symbol, int32_t first,
                                          int32_t second)
{
    if (automatic)
        return;
    // The text is moved into the job because the caller's string is gone by the time the UI thread
    // runs it. For the same reason the device is looked up inside the job, not before it.
    OnUi([this, text = std::move(text), symbol, first, second] {
        if (DeviceBaseBall* device = Device())
            device->ShowQuestion(text.c_str(), symbol, first, second);
    });
}

bool AlgoGaugeLogPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A zero argument, the page being left, hides the cover whatever the sample rate is.
    if (code == NOTIFY_PAGE_ACTIVE)
        m_cover.SetVisible(argument && RunsAt96kHz());
    return GaugeLogListPage::Notify(code, sender, argument);
}

void AlgoGaugeLogPage::StartConfirmedDump()
{
    // Shown at once: the frame may take its time to answer the start.
    if (DeviceBaseBall* device = Device())
        device->ShowWaitQuestion("Building Gauge log file");
    // The request is kept as a flag: if the worker is busy now, PostManualWork returns without
    // clearing it and a later Tick posts the start.
    m_startPending = true;
    PostManualWork();
}

bool AlgoGaugeLogPage::RunPendingWork()
{
    // The queue runs first because the job of an automatic RESULT presses the reset and sets
    // m_resetWatch; the watch is then tested in the same pass.
    const bool worked = RunUiWork();
    if (m_resetWatch) {
        GaugeBase::AlgoGaugeBaseBall* editor = Editor();
        // A missing editor counts as released, and so does one without a timed reset, whose check
        // is false at once. Otherwise an automatic dump would wait in AUTO_RESET_LOG without end.
        if (!editor || !editor->CheckResetRelease()) {
            m_resetWatch = false;
            m_resetReleased.store(true);
        }
    }
    return worked;
}

bool AlgoGaugeLogPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    const bool worked = RunPendingWork();
    // Manual steps are posted only while FollowAutomaticFace() answers false, so the worker does
    // not step a dump that the retrieval's thread is driving.
    if (!FollowAutomaticFace())
        PostManualWork();
    // The base tick stands left of the "or" so that it runs even when queued work was already
    // done.
    return EngineLogPage::Tick(count, now) || worked;
}

void AlgoGaugeLogPage::PostManualWork()
{
    if (m_worker.IsBusy() || !Task())
        return;
    // A requested start goes before a step. The flag is cleared on the UI thread before posting,
    // so one Yes gives one start.
    if (m_startPending) {
        m_startPending = false;
        m_worker.Post([this] { StartManualDump(); });
    } else if (GetState() != UPLOAD_GAUGELOG_STATE_IDLE) {
        // Both the result and "done" are dropped here: the next Tick reads the state word itself
        // and posts another step while it is not idle.
        m_worker.Post([this] {
            bool done = false;
            UISetUploadGaugeLogState(false, done, nullptr);
        });
    }
}

bool AlgoGaugeLogPage::RouteMessageButton(DeviceBaseBall& device, SyncBaseTask& task, int32_t button)
{
    std::atomic<int16_t>& state = task.GetTransfer().m_gaugeLogState;
    switch (button) {
    case DialogBall::ID_YES:
        // The machine is normally idle when this question is answered; the new state makes the
        // next Tick post a step, which shows the header. The dialog is left open for that step to
        // replace.
        state.store(GAUGELOG_STATE_DISPLAY_LOG);
        return true;
    case DialogBall::ID_NO:
        state.store(UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED);
        device.CloseDialog();
        return true;
    case DialogBall::ID_OK:
        // Only the error state is acknowledged by OK. On another message OK closes the dialog and
        // leaves a running transfer as it is. Going straight to idle is enough, because the
        // failure has already ended upload mode and released the service.
        if (state.load() == UPLOAD_GAUGELOG_STATE_ERROR)
            state.store(UPLOAD_GAUGELOG_STATE_IDLE);
        device.CloseDialog();
        return true;
    default:
        return false;
    }
}

// ---- the transfer -----------------------------------------------------------------------------------

void AlgoGaugeLogPage::SetState(int16_t state, const char* logLine)
{
    // Without a task the word is not written, but the log line still is. A null line changes the
    // state silently.
    if (SyncBaseTask* task = Task())
        task->GetTransfer().m_gaugeLogState.store(state);
    if (logLine)
        SysLog::Write("%s", StateLine(logLine).c_str());
}

void AlgoGaugeLogPage::BeginUploadMode()
{
    // The flag pairs each EnterUploadMode with one LeaveUploadMode, however many paths end the
    // job.
    if (m_uploadMode)
        return;
    m_uploadMode = true;
    EnterUploadMode();
}

void AlgoGaugeLogPage::EndUploadMode()
{
    if (!m_uploadMode)
        return;
    m_uploadMode = false;
    LeaveUploadMode();
}

void AlgoGaugeLogPage::AbortGaugeLog()
{
    // Also called when the service could not be opened, where upload mode was never entered and
    // this does nothing. The cancel has to come before the release, since a closed service
    // performs no operations.
    EndUploadMode();
    CancelGaugeLog();
    ReleaseUploadService();
}

void AlgoGaugeLogPage::FinishGaugeLog()
{
    // Can run twice for one dump, once after the result and again after the header was shown or
    // declined. The second pass skips upload mode by its flag, so ReleaseUploadService must accept
    // a repeated call.
    EndUploadMode();
    ReleaseUploadService();
}

void AlgoGaugeLogPage::StartManualDump()
{
    // Held for the whole start, device calls included; a step from another thread waits until the
    // state and its fields agree.
    std::lock_guard<std::mutex> step(m_stepLock);
    SyncBaseTask* task = Task();
    const std::string folder = LogFolder();
    Folders::CreateFolder(folder);
    m_logObtained = false;
    if (!task || !OpenUploadService()) {
        AbortGaugeLog();
        SetState(UPLOAD_GAUGELOG_STATE_ERROR, "UPLOAD_GAUGELOG_STATE_ERROR");
        ShowDeviceQuestion(false, "Error opening upload communication", DialogBall::SYMBOL_WARNING,
                           DialogBall::ID_OK, 0);
        return;
    }
    // Kept in a member because the conversion, several steps later, needs the same time that is
    // sent to the device here.
    m_dumpTime = m_calendar();
    BeginUploadMode();
    std::string error;
    if (SendStartGaugeLog(m_dumpTime, error)) {
        // Cleared before the state changes: the first PROGRAMMING step hands this number to
        // RequestLogStatus as the last known percentage.
        task->GetTransfer().m_gaugeLogProgress.store(0);
        SetState(UPLOAD_GAUGELOG_STATE_PROGRAMMING, "UPLOAD_GAUGELOG_STATE_PROGRAMMING");
        OnUi([this] {
            if (DeviceBaseBall* device = Device())
                device->ShowWaitQuestion("Building Gauge log file");
        });
        SetLastDumpPath(folder + GetTextFileName());
        return;
    }
    // The job is undone before the error state is published, so whoever sees ERROR finds upload
    // mode ended.
    AbortGaugeLog();
    SetState(UPLOAD_GAUGELOG_STATE_ERROR, "UPLOAD_GAUGELOG_STATE_ERROR");
    ShowDeviceQuestion(false, "Error building Gauge log file\n\n" + error, DialogBall::SYMBOL_WARNING,
                       DialogBall::ID_OK, 0);
}

bool AlgoGaugeLogPage::BeginGaugeLogDump(std::string* errorOut)
{
    // The automatic counterpart of StartManualDump. It chooses a new file name itself, and it
    // reports a failure by its result and the system log, with no dialog and no change to the
    // state word.
    std::lock_guard<std::mutex> step(m_stepLock);
    std::string error;
    const std::string folder = LogFolder();
    SyncBaseTask* task = Task();
    Folders::CreateFolder(folder);
    RefreshFileList();
    const std::string name = MakeTextFileName();
    // Leaves before the service is opened, so there is nothing to abort; errorOut is not written
    // on this path.
    if (name.empty()) {
        SysLog::Write("ERROR: AlgoGaugeLogPage::BeginGaugeLogDump(): no free log file name is left for today");
        return false;
    }
    const std::string destination = folder + name;
    bool ok = false;
    m_logObtained = false;
    // A release left over from the previous automatic dump would otherwise count for this one.
    m_resetReleased.store(false);
    if (!task || !OpenUploadService()) {
        AbortGaugeLog();
        SysLog::Write("Error opening upload communication");
    } else {
        m_dumpTime = m_calendar();
        BeginUploadMode();
        if (SendStartGaugeLog(m_dumpTime, error)) {
            task->GetTransfer().m_gaugeLogProgress.store(0);
            SetState(UPLOAD_GAUGELOG_STATE_PROGRAMMING, "UPLOAD_GAUGELOG_STATE_PROGRAMMING");
            SetLastDumpPath(destination);
            ok = true;
        } else {
            AbortGaugeLog();
            SysLog::Write("Error building Gauge log file. Errstr: %s", error.c_str());
        }
    }
    if (errorOut)
        *errorOut = error;
    return ok;
}

bool AlgoGaugeLogPage::StartLogTransfer(std::string& error)
{
    SyncBaseTask* task = Task();
    // No task, no address text or no data folder gives false with the error text left as it came
    // in.
    char address[64] = {};
    if (!task || !task->GetIpAddressText(address, sizeof address))
        return false;
    const std::string remote = GaugeLogFile::DeviceLogFileName(DeviceType(), m_meterIndex, DeviceSerial());
    const std::string local = BinaryPath();
    if (local.empty())
        return false;
    // Cutting at the last slash leaves the folder: "/data/Temporary Files/a.bin" gives
    // "/data/Temporary Files". It has to exist before the download writes into it.
    Folders::CreateFolder(local.substr(0, local.rfind('/')));
    return task->StartFileDownload(address, remote.c_str(), local.c_str(), error);
}

uint8_t AlgoGaugeLogPage::DownloadResult()
{
    SyncBaseTask* task = Task();
    // Without a task the answer is 0, which the TRANSFERRING step treats as still running.
    return task ? task->GetTransfer().GetResult(0) : 0;
}

bool AlgoGaugeLogPage::ConvertFromBin(std::string& error)
{
    GaugeLogFile::Device device;
    device.type = DeviceType();
    device.serial = DeviceSerial();
    DescribeDevice(device);
    // The binary's path is derived again from the current text file name, so that name must stay
    // the same from the start of the download to this call.
    return GaugeLogFile::ConvertFile(BinaryPath(), LogFolder() + GetTextFileName(), device, m_dumpTime, error);
}

bool AlgoGaugeLogPage::UISetUploadGaugeLogState(bool automatic, bool& done, std::string* errorOut)
{
    std::lock_guard<std::mutex> step(m_stepLock);
    SyncBaseTask* task = Task();
    // "done" is set so that a caller looping on it stops.
    if (!task) {
        done = true;
        return false;
    }
    SyncTransfer& transfer = task->GetTransfer();
    std::string error;
    bool ok = true;
    // "fail": the job aborted; manual: the error state and its dialog; automatic: straight to done.
    auto fail = [&](const std::string& message, const char* manualLine) {
        ok = false;
        AbortGaugeLog();
        // An automatic failure is not idle yet: this step returns false with "done" still false,
        // and the next one, in AUTO_DONE, cleans up and reaches IDLE.
        if (automatic) {
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_DONE, "Error: UPLOAD_GAUGELOG_STATE_AUTO_DONE");
        } else {
            SetState(UPLOAD_GAUGELOG_STATE_ERROR, manualLine);
            ShowDeviceQuestion(false, message, DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
        }
        // A more specific text, such as the converter's, is kept for the caller; the dialog's
        // message only fills an empty one.
        if (error.empty())
            error = message;
    };
    // Read once, so the step handles one state even if a dialog button changes the word meanwhile.
    const int16_t state = transfer.m_gaugeLogState.load();
    switch (state) {
    case UPLOAD_GAUGELOG_STATE_ERROR:
    case UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED:
        SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
        FinishGaugeLog();
        break;
    case UPLOAD_GAUGELOG_STATE_PROGRAMMING: {
        int buildState = 0, fileType = 0, logType = 0;
        int percent = transfer.m_gaugeLogProgress.load();
        bool aborted = false;
        // The device's abort comes instead of an answer.
        const bool answered = RequestLogStatus(buildState, fileType, logType, percent, aborted);
        const bool typesRight = fileType == FILE_TYPE_GAUGE_LOG && logType == LOG_TYPE_GAUGE_LOG;
        if (aborted) {
            fail("Error building Gauge log file\n\n" + error, "UPLOAD_GAUGELOG_STATE_ERROR");
        } else if (!answered) {
            // The state stays, and the next step asks again.
            break;
        } else if (buildState == 2 || (buildState == 1 && percent != 0 && !typesRight)) {
            // Reached when the build is complete (2), or early when a running build (1) already
            // shows progress under the wrong types. With file type 5, log type 2 and 40 percent it
            // fails now; at 0 percent the same types are still tolerated.
            if (!typesRight) {
                SysLog::Write("UISetUploadGaugeLogState: error filetype:%i (SWUPLOAD_FILE_TYPE_GAUGE_LOG:%i) type:%i "
                              "(SWUPLOAD_LOG_FILE_GAUGE_LOG:%i)",
                              fileType, FILE_TYPE_GAUGE_LOG, logType, LOG_TYPE_GAUGE_LOG);
                fail("Error building Gauge log file\n\n" + error, "UPLOAD_GAUGELOG_STATE_ERROR");
            } else {
                ShowDeviceQuestion(automatic, "Transferring Gauge log file.\nPlease wait...",
                                   DialogBall::SYMBOL_INFORMATION, 0, 0);
                SetState(UPLOAD_GAUGELOG_STATE_INITIALIZING, "UPLOAD_GAUGELOG_STATE_INITIALIZING");
                // 300000 ms from now, five minutes. Setting it after the state is harmless because
                // the lock keeps the next step out.
                m_logCheckDeadline = TimeStamp().Now() + LOG_CHECK_MS;
            }
        } else if (buildState == 1) {
            if (!automatic)
                OnUi([this, percent] {
                    if (DeviceBaseBall* device = Device())
                        device->SetDialogProgress(percent);
                });
            // Clamped before narrowing to 8 bits: 300 is stored as 100, where a bare cast would
            // give 44.
            transfer.m_gaugeLogProgress.store(static_cast<uint8_t>(std::clamp(percent, 0, 100)));
        }
        break;
    }
    case UPLOAD_GAUGELOG_STATE_INITIALIZING: {
        bool present = false;
        // The call's result is not used; a failed check leaves "present" false and is repeated by
        // the next step until the deadline.
        CheckGaugeLogFile(present, error);
        m_logPresent = present;
        bool started = false;
        if (present) {
            std::string transferError;
            started = StartLogTransfer(transferError);
            if (started) {
                SetState(UPLOAD_GAUGELOG_STATE_TRANSFERRING, "UPLOAD_GAUGELOG_STATE_TRANSFERRING");
            } else {
                SysLog::Write("UPLOAD_GAUGELOG_STATE_INITIALIZING: InitializeFileDownload LogFile failed");
                error = transferError;
                // The break skips the deadline test below, so one step cannot fail twice.
                fail("Error initiating file transfer\n\n" + transferError, "UPLOAD_GAUGELOG_STATE_ERROR");
                break;
            }
        }
        // Only an absent file gets here with "started" false. A file found after the deadline is
        // still fetched, since the time is tested only when nothing was started.
        if (!started && TimeStamp(TimeStamp().Now()).IsAfter(TimeStamp(m_logCheckDeadline)))
            fail("Error obtaining Gauge log file.\nNo Gauge log file seems present", "UPLOAD_GAUGELOG_STATE_ERROR");
        break;
    }
    case UPLOAD_GAUGELOG_STATE_TRANSFERRING: {
        const uint8_t result = DownloadResult();
        if (result == TRANSFER_DONE) {
            m_logObtained = true;
            std::string ignored;
            // Done only once the binary is complete on this side. A failed deletion does not stop
            // the dump, so its text is thrown away.
            DeleteDeviceGaugeLog(ignored);
            SetState(UPLOAD_GAUGELOG_STATE_STORING, "UPLOAD_GAUGELOG_STATE_STORING");
            ShowDeviceQuestion(automatic, "Storing Gauge log file", DialogBall::SYMBOL_INFORMATION, 0, 0);
        } else if (result == TRANSFER_FAILED) {
            // A binary that could not be written here (access denied) fails too, never counts as
            // done: the frame's log is then kept for another dump instead of being deleted.
            fail("Error transferring Gauge log file", "GAUGELOG_STATE_ERROR");
        }
        break;
    }
    case UPLOAD_GAUGELOG_STATE_STORING: {
        std::string conversionError;
        if (ConvertFromBin(conversionError)) {
            SetState(UPLOAD_GAUGELOG_STATE_RESULT, nullptr);
            // The file list is read again on this thread; only filling the widget is left to the
            // UI thread.
            RefreshFileList();
            OnUi([this] { FillList(); });
        } else {
            error = conversionError;
            fail("Error parsing Gauge log file\n\n" + conversionError, "GAUGELOG_STATE_ERROR");
        }
        break;
    }
    case UPLOAD_GAUGELOG_STATE_RESULT:
        if (!automatic) {
            if (m_logObtained)
                ShowDeviceQuestion(false, "Finished\n\nThe log file was stored as\n" + GetTextFileName() + "\n\nShow the log header?",
                                   DialogBall::SYMBOL_INFORMATION, DialogBall::ID_YES, DialogBall::ID_NO);
            else
                ShowDeviceQuestion(false, "Error\n\nNo log file obtained from the Frame.", DialogBall::SYMBOL_WARNING,
                                   DialogBall::ID_OK, 0);
            // Idle is set while the question is still open. Yes then moves the word to DISPLAY_LOG
            // and No to DISPLAY_DECLINED, and either one starts the steps again.
            SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
            FinishGaugeLog();
        } else {
            // Cleared before the job is queued; cleared later, it could wipe out the release that
            // the UI thread has just reported.
            m_resetReleased.store(false);
            OnUi([this] {
                if (GaugeBase::AlgoGaugeBaseBall* editor = Editor())
                    editor->SetReset(true);
                // Set after the press in the same job, so the watch cannot take a reset not yet
                // pressed for a released one.
                m_resetWatch = true;
            });
            // Upload mode keeps the meter service logged off, and the engine's reset event arrives
            // as a meter word, so the mode ends before the wait begins.
            FinishGaugeLog();
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG, "UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG");
        }
        break;
    case GAUGELOG_STATE_DISPLAY_LOG: {
        SysLog::Write("%s", StateLine("GAUGELOG_STATE_DISPLAY_LOG").c_str());
        bool shown = false;
        std::string header = ReadLogHeader(LogFolder() + GetTextFileName(), shown);
        // When the header could not be read, the returned string serves as the warning's text.
        if (shown)
            OnUi([this, header = std::move(header)] {
                if (DeviceBaseBall* device = Device())
                    device->ShowQuestionLarge(header.c_str());
            });
        else
            ShowDeviceQuestion(automatic, header, DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
        SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
        FinishGaugeLog();
        break;
    }
    case UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG:
        // Waits for RunPendingWork to report the release from the UI thread; a manual step does
        // not move this state.
        if (automatic && m_resetReleased.load())
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_DONE, "UPLOAD_GAUGELOG_STATE_AUTO_DONE");
        break;
    case UPLOAD_GAUGELOG_STATE_AUTO_DONE:
        // Success and failure of an automatic dump both end here, so the service is released and
        // the folder refresh requested in either case.
        SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
        FinishGaugeLog();
        OnUi([this] {
            if (DeviceBaseBall* device = Device())
                device->CloseDialog();
        });
        RequestFolderRefresh();
        break;
    default:
        break;
    }
    // The word is read again because the switch, or a dialog button, may have changed it since the
    // step began.
    done = transfer.m_gaugeLogState.load() == UPLOAD_GAUGELOG_STATE_IDLE;
    if (errorOut)
        *errorOut = error;
    return ok;
}
