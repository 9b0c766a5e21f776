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

constexpr int32_t BUTTON_STYLE = 5;
constexpr int32_t BUTTON_COLOR = 4;
constexpr int32_t TAB_STYLE = 4;
constexpr int32_t TAB_COLOR = 3;
constexpr int32_t COVER_WIDTH = 640;
constexpr int32_t COVER_HEIGHT = 480;
constexpr int32_t COVER_OPACITY = 128;
const char* const TEMPORARY_FOLDER = "Temporary Files";
constexpr UiTheme::FontId TITLE_FONT = UiTheme::FONT_BOLD_16;
constexpr UiTheme::FontId SMALL_FONT = UiTheme::FONT_PLAIN_11;

std::string StateLine(const char* name)
{
    return std::string("UISetUploadGaugeLogState: ") + name;
}

}  // namespace

AlgoGaugeLogPage::AlgoGaugeLogPage(int meterIndex)
    : m_meterIndex(meterIndex), m_calendar([] { return static_cast<int64_t>(std::time(nullptr)); })
{
}

AlgoGaugeLogPage::~AlgoGaugeLogPage() = default;

bool AlgoGaugeLogPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Log", tabX, tabY, TAB_STYLE, TAB_COLOR, rect, parent);
    const int32_t w = Width(), h = Height();
    const int32_t panelW = std::max(w - 100, 60), panelH = std::max(h - 10, 130);
    ok &= m_panel.Create(10, 10, panelW, panelH, COLOR_FACE, 0, this);
    ok &= m_title.CreateLabel(10, 5, "Log", ThemeFont(TITLE_FONT), COLOR_TEXT, &m_panel);
    // The folder field takes four parts of the panel's width and the device id one.
    const int32_t part = std::max((panelW - 30) / 5, 10);
    ok &= m_folderField.Create(ID_FOLDER, "Common Log File Folder", MAX_FOLDER_TEXT, 10, 35, 4 * part, COLOR_FACE,
                               &m_panel);
    ok &= m_deviceIdField.Create(ID_DEVICE_ID, "Device ID", MAX_DEVICE_ID_TEXT, 4 * part + 15, 35, part, COLOR_FACE,
                                 &m_panel);
    ok &= m_dump.Create(ID_DUMP, "Dump", w - 80, 35, BUTTON_STYLE, BUTTON_COLOR, this);
    m_dump.SetTexts("Dump", "Log", nullptr);
    ok &= m_showHeader.Create(ID_SHOW_HEADER, "Show", w - 80, 125, BUTTON_STYLE, BUTTON_COLOR, this);
    m_showHeader.SetTexts("Show", "Log", "Header");
    ok &= m_delete.Create(ID_DELETE, "Delete", w - 80, h - 80, BUTTON_STYLE, BUTTON_COLOR, this);
    m_delete.SetTexts("Delete", "Log", nullptr);
    const int32_t listW = panelW - 20, listH = panelH - 110;
    ok &= m_listPanel.Create(20, 110, listW, listH, COLOR_FACE, 0, this);
    ok &= m_slider.Create(ID_SLIDER, listW - 50, 0, 50, std::max(listH - 10, 20), COLOR_ACCENT, &m_listPanel);
    const int32_t rowsH = std::max(listH / ROW_HEIGHT * ROW_HEIGHT, ROW_HEIGHT);
    ok &= m_list.Create(ID_LIST, 0, 0, std::max(listW - 60, 20), rowsH, UiLayout{}, true, &m_listPanel);
    m_list.m_rowHeight = ROW_HEIGHT;
    for (int i = 0; i < HEADER_LINES; ++i)
        ok &= m_headerLines[i].CreateText(25, 140 + 14 * i, std::max(w - 50, 10), 12, "",
                                          ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    ok &= m_nextLabel.CreateLabel(25, 95, "Next log retrieval:", ThemeFont(SMALL_FONT), COLOR_TEXT, this);
    ok &= m_nextValue.CreateText(162, 95, 220, 14, "...", ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    ok &= m_lastLabel.CreateLabel(25, 115, "Last log:", ThemeFont(SMALL_FONT), COLOR_TEXT, this);
    ok &= m_lastValue.CreateText(95, 115, std::max(w - 130, 10), 14, "", ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    ok &= m_cover.Create(0, 0, COVER_WIDTH, COVER_HEIGHT, COLOR_FACE, this);
    m_cover.SetOpacity(COVER_OPACITY);
    ok &= m_coverText.CreateLabel(55, 15, "Not available at 96 kHz", ThemeFont(TITLE_FONT), COLOR_TEXT, &m_cover);
    m_cover.SetVisible(false);
    (void)h;
    if (!ok)
        SysLog::Write("ERROR: AlgoGaugeLogPage::CreatePage(): a part of the log page could not be made");
    return ok;
}

// ---- shared data -----------------------------------------------------------------------------------

int16_t AlgoGaugeLogPage::GetState()
{
    SyncBaseTask* task = Task();
    return task ? task->GetTransfer().m_gaugeLogState.load() : static_cast<int16_t>(UPLOAD_GAUGELOG_STATE_IDLE);
}

std::vector<std::string> AlgoGaugeLogPage::GetFileNames()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_fileNames;
}

std::string AlgoGaugeLogPage::GetLastDumpPath()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_lastDumpPath;
}

std::string AlgoGaugeLogPage::GetDeviceId()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_deviceId;
}

std::string AlgoGaugeLogPage::GetTextFileName()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_textFileName;
}

int32_t AlgoGaugeLogPage::DeviceType()
{
    DeviceBaseBall* device = Device();
    return device ? device->GetDeviceType() : 0;
}

std::string AlgoGaugeLogPage::LogFolder()
{
    DeviceHost* host = DeviceHost::Get();
    std::string folder = host ? host->GetGaugeLogFolder() : std::string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The data folder's "Temporary Files"; empty when there is no data folder.
std::string AlgoGaugeLogPage::BinaryPath()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = host ? host->GetDataPathOf(TEMPORARY_FOLDER) : std::string();
    return folder.empty() ? folder : folder + "/" + GaugeLogFile::BinaryFileName(GetTextFileName());
}

void AlgoGaugeLogPage::RefreshFileList()
{
    std::vector<std::string> names;
    Folders::ListFiles(LogFolder(), "*" + GaugeLogFile::LogFilePrefix(DeviceType()) + "*.txt", names);
    std::sort(names.begin(), names.end());
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_fileNames = std::move(names);
}

std::string AlgoGaugeLogPage::MakeTextFileName()
{
    const uint32_t serial = DeviceSerial();
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (m_deviceId.empty())
        m_deviceId = std::to_string(serial);
    m_textFileName = GaugeLogFile::MakeTextFileName(DeviceType(), m_deviceId, serial, m_meterIndex, m_calendar(),
                                                    m_fileNames);
    return m_textFileName;
}

// ---- widgets (UI thread) ---------------------------------------------------------------------------

void AlgoGaugeLogPage::OnUi(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_uiLock);
    m_uiWork.push_back(std::move(work));
}

void AlgoGaugeLogPage::ShowDeviceQuestion(bool automatic, std::string text, int32_t symbol, int32_t first,
                                          int32_t second)
{
    if (automatic)
        return;
    OnUi([this, text = std::move(text), symbol, first, second] {
        if (DeviceBaseBall* device = Device())
            device->ShowQuestion(text.c_str(), symbol, first, second);
    });
}

void AlgoGaugeLogPage::ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second)
{
    m_dialog.Printf("%s", text.c_str());
    m_dialog.Show(this, warning, first, second);
}

std::string AlgoGaugeLogPage::FileListBox::GetItemText(int32_t row)
{
    return row >= 0 && static_cast<size_t>(row) < m_names.size() ? m_names[static_cast<size_t>(row)] : std::string();
}

void AlgoGaugeLogPage::FillList()
{
    std::vector<std::string> names = GetFileNames();
    if (names.empty())
        names.emplace_back();   // an empty list shows one empty row
    const int32_t last = static_cast<int32_t>(names.size()) - 1;
    m_list.m_names = std::move(names);
    m_list.SetCount(last + 1);
    m_list.SetSelection(last);
    m_slider.SetRange(0, last, last, false);
}

void AlgoGaugeLogPage::ShowLastLogHeader()
{
    for (auto& line : m_headerLines)
        line.SetText("", true);
    const std::string path = GetLastDumpPath();
    if (path.empty())
        return;
    char text[GaugeLogFile::MAX_SHOWN_TEXT + 1] = {};
    if (!SyncTransfer::ReadTextFile(path.c_str(), text, sizeof text)) {
        m_headerLines[1].SetText("Could not open the log file", true);
        return;
    }
    if (!text[0]) {
        m_headerLines[0].SetText("The log file is empty", true);
        return;
    }
    const std::string header = GaugeLogFile::TrimLogHeader(text);
    size_t start = 0;
    for (int i = 0; i < HEADER_LINES && start <= header.size(); ++i) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos)
            end = header.size();
        std::string line = header.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        m_headerLines[i].SetText(line.size() < 2 ? "" : line.c_str(), true);
        start = end + 1;
    }
}

void AlgoGaugeLogPage::ShowFolder()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = LogFolder();
    m_folderField.SetText(host ? host->ShortenPath(folder, 400, m_dialog.DialogFont()).c_str() : folder.c_str());
}

void AlgoGaugeLogPage::RefreshFolder()
{
    m_refreshFolder.store(false);
    {
        const uint32_t serial = DeviceSerial();
        std::lock_guard<std::mutex> lock(m_dataLock);
        if (m_deviceId.empty())
            m_deviceId = std::to_string(serial);
    }
    ShowFolder();
    m_deviceIdField.SetText(GetDeviceId().c_str());
    m_pendingAction = -1;
    DeviceHost* host = DeviceHost::Get();
    const bool automatic = host && host->IsAutoLogSettingOn();
    for (UiBall* ball : std::initializer_list<UiBall*>{&m_dump, &m_showHeader, &m_delete, &m_listPanel})
        ball->SetVisible(!automatic);
    for (UiBall* ball : std::initializer_list<UiBall*>{&m_nextLabel, &m_nextValue, &m_lastLabel, &m_lastValue})
        ball->SetVisible(automatic);
    for (auto& line : m_headerLines)
        line.SetVisible(automatic);
    if (automatic) {
        const std::string last = GetLastDumpPath();
        const int32_t width = std::max(Width() - 130, 10);
        m_lastValue.SetText(host ? host->ShortenPath(last, width, ThemeFont(SMALL_FONT)).c_str() : last.c_str(), true);
        ShowLastLogHeader();
    } else {
        RefreshFileList();
        FillList();
    }
}

bool AlgoGaugeLogPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument)
            RefreshFolder();
        m_cover.SetVisible(argument && RunsAt96kHz());
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_folderField) {
            m_folderField.SetText(LogFolder().c_str());
            m_folderField.OpenQwerty(-1, -1, -1, -1);
            m_folderField.SetKeypadOwner(this);
            return true;
        }
        if (sender == &m_deviceIdField) {
            m_deviceIdField.OpenQwerty(-1, -1, -1, -1);
            return true;
        }
        if (sender == &m_dump) {
            DeviceHost* host = DeviceHost::Get();
            if (host && host->IsAutoLogSettingOn()) {
                ShowPageMessage("Dumping Gauge logs is not available\nwhile auto log is enabled.", false,
                                DialogBall::ID_OK, 0);
                return true;
            }
            RefreshFileList();
            const std::string name = MakeTextFileName();
            const std::string folder = host ? host->ShortenPath(LogFolder(), 400, m_dialog.DialogFont()) : LogFolder();
            ShowPageMessage("Dumping the Gauge log to\n'" + name + "' in the\n'" + folder +
                                "' folder.\nDuring the dump the user interface\nwill be disabled.\nThe transfer may "
                                "take a few minutes.\n\nContinue with dump log?",
                            false, DialogBall::ID_YES, DialogBall::ID_NO);
            m_pendingAction = 0;
            return true;
        }
        if (sender == &m_showHeader) {
            const std::string name = m_list.GetItemText(m_list.m_selected);
            if (!name.empty())
                ShowLogHeader(LogFolder() + name);
            return true;
        }
        if (sender == &m_delete) {
            const std::string name = m_list.GetItemText(m_list.m_selected);
            if (!name.empty()) {
                m_pendingAction = 1;
                ShowPageMessage("Delete " + name, false, DialogBall::ID_YES, DialogBall::ID_NO);
            }
            return true;
        }
        if (id == ID_SLIDER && sender->GetParent() == &m_listPanel) {
            m_list.SetSelection(m_slider.Slider().Value());
            return true;
        }
        if (sender->GetParent() == &m_dialog) {
            m_dialog.Detach();
            const int16_t action = m_pendingAction;
            m_pendingAction = -1;
            if (id == DialogBall::ID_YES && action == 0) {
                // Shown at once: the frame may take its time to answer the start.
                if (DeviceBaseBall* device = Device())
                    device->ShowWaitQuestion("Building Gauge log file");
                m_startPending = true;
                PostManualWork();
            } else if (id == DialogBall::ID_YES && action == 1) {
                if (Folders::DeleteFile(LogFolder() + m_list.GetItemText(m_list.m_selected))) {
                    RefreshFileList();
                    FillList();
                } else {
                    ShowPageMessage("Could not delete the file.", true, DialogBall::ID_OK, 0);
                }
            } else if (id == DialogBall::ID_OK) {
                RefreshFileList();
                FillList();
            }
            return true;
        }
    }
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        m_slider.SetValue(m_list.m_selected);
        return true;
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_folderField) {
        if (DeviceHost* host = DeviceHost::Get())
            host->SetGaugeLogFolder(m_folderField.Text().c_str());
        ShowFolder();
        RefreshFileList();
        FillList();
        return true;
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_deviceIdField) {
        // The id becomes part of the text logs' names: kept only in a form that stays in the folder.
        const std::string id = GaugeLogFile::SafeDeviceId(m_deviceIdField.Text());
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_deviceId = id;
        }
        m_deviceIdField.SetText(id.c_str());
        RefreshFileList();
        FillList();
        return true;
    }
    if (code == NOTIFY_KEYPAD_CLOSED && sender == this && argument == 0) {
        ShowFolder();
        return true;
    }
    return EngineLogPage::Notify(code, sender, argument);
}

bool AlgoGaugeLogPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_uiLock);
        work.swap(m_uiWork);
    }
    for (auto& step : work)
        step();
    if (m_resetWatch) {
        GaugeBase::AlgoGaugeBaseBall* editor = Editor();
        if (!editor || !editor->CheckResetRelease()) {
            m_resetWatch = false;
            m_resetReleased.store(true);
        }
    }
    DeviceHost* host = DeviceHost::Get();
    if (host && host->IsAutoLogSettingOn()) {
        if (m_refreshFolder.load()) {
            RefreshFolder();
        } else {
            const std::string countdown = host->GetAutoLogCountdownText();
            if (countdown != m_nextValue.Text())
                m_nextValue.SetText(countdown.c_str(), true);
        }
    } else {
        PostManualWork();
    }
    return EngineLogPage::Tick(count, now) || !work.empty();
}

void AlgoGaugeLogPage::PostManualWork()
{
    if (m_worker.IsBusy() || !Task())
        return;
    if (m_startPending) {
        m_startPending = false;
        m_worker.Post([this] { StartManualDump(); });
    } else if (GetState() != UPLOAD_GAUGELOG_STATE_IDLE) {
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
        state.store(GAUGELOG_STATE_DISPLAY_LOG);
        return true;
    case DialogBall::ID_NO:
        state.store(UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED);
        device.CloseDialog();
        return true;
    case DialogBall::ID_OK:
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
    if (SyncBaseTask* task = Task())
        task->GetTransfer().m_gaugeLogState.store(state);
    if (logLine)
        SysLog::Write("%s", StateLine(logLine).c_str());
}

void AlgoGaugeLogPage::BeginUploadMode()
{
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
    EndUploadMode();
    CancelGaugeLog();
    ReleaseUploadService();
}

void AlgoGaugeLogPage::FinishGaugeLog()
{
    EndUploadMode();
    ReleaseUploadService();
}

void AlgoGaugeLogPage::StartManualDump()
{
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
    m_dumpTime = m_calendar();
    BeginUploadMode();
    std::string error;
    if (SendStartGaugeLog(m_dumpTime, error)) {
        task->GetTransfer().m_gaugeLogProgress.store(0);
        SetState(UPLOAD_GAUGELOG_STATE_PROGRAMMING, "UPLOAD_GAUGELOG_STATE_PROGRAMMING");
        OnUi([this] {
            if (DeviceBaseBall* device = Device())
                device->ShowWaitQuestion("Building Gauge log file");
        });
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_lastDumpPath = folder + m_textFileName;
        return;
    }
    AbortGaugeLog();
    SetState(UPLOAD_GAUGELOG_STATE_ERROR, "UPLOAD_GAUGELOG_STATE_ERROR");
    ShowDeviceQuestion(false, "Error building Gauge log file\n\n" + error, DialogBall::SYMBOL_WARNING,
                       DialogBall::ID_OK, 0);
}

bool AlgoGaugeLogPage::BeginGaugeLogDump(std::string* errorOut)
{
    std::lock_guard<std::mutex> step(m_stepLock);
    std::string error;
    const std::string folder = LogFolder();
    SyncBaseTask* task = Task();
    Folders::CreateFolder(folder);
    RefreshFileList();
    const std::string destination = folder + MakeTextFileName();
    bool ok = false;
    m_logObtained = false;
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
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_lastDumpPath = destination;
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
    char address[64] = {};
    if (!task || !task->GetIpAddressText(address, sizeof address))
        return false;
    const std::string remote = GaugeLogFile::DeviceLogFileName(DeviceType(), m_meterIndex, DeviceSerial());
    const std::string local = BinaryPath();
    if (local.empty())
        return false;
    Folders::CreateFolder(local.substr(0, local.rfind('/')));
    return task->StartFileDownload(address, remote.c_str(), local.c_str(), error);
}

uint8_t AlgoGaugeLogPage::DownloadResult()
{
    SyncBaseTask* task = Task();
    return task ? task->GetTransfer().GetResult(0) : 0;
}

bool AlgoGaugeLogPage::ConvertFromBin(std::string& error)
{
    GaugeLogFile::Device device;
    device.type = DeviceType();
    device.serial = DeviceSerial();
    DescribeDevice(device);
    return GaugeLogFile::ConvertFile(BinaryPath(), LogFolder() + GetTextFileName(), device, m_dumpTime, error);
}

bool AlgoGaugeLogPage::UISetUploadGaugeLogState(bool automatic, bool& done, std::string* errorOut)
{
    std::lock_guard<std::mutex> step(m_stepLock);
    SyncBaseTask* task = Task();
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
        if (automatic) {
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_DONE, "Error: UPLOAD_GAUGELOG_STATE_AUTO_DONE");
        } else {
            SetState(UPLOAD_GAUGELOG_STATE_ERROR, manualLine);
            ShowDeviceQuestion(false, message, DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
        }
        if (error.empty())
            error = message;
    };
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
            break;
        } else if (buildState == 2 || (buildState == 1 && percent != 0 && !typesRight)) {
            if (!typesRight) {
                SysLog::Write("UISetUploadGaugeLogState: error filetype:%i (SWUPLOAD_FILE_TYPE_GAUGE_LOG:%i) type:%i "
                              "(SWUPLOAD_LOG_FILE_GAUGE_LOG:%i)",
                              fileType, FILE_TYPE_GAUGE_LOG, logType, LOG_TYPE_GAUGE_LOG);
                fail("Error building Gauge log file\n\n" + error, "UPLOAD_GAUGELOG_STATE_ERROR");
            } else {
                ShowDeviceQuestion(automatic, "Transferring Gauge log file.\nPlease wait...",
                                   DialogBall::SYMBOL_INFORMATION, 0, 0);
                SetState(UPLOAD_GAUGELOG_STATE_INITIALIZING, "UPLOAD_GAUGELOG_STATE_INITIALIZING");
                m_logCheckDeadline = TimeStamp().Now() + LOG_CHECK_MS;
            }
        } else if (buildState == 1) {
            if (!automatic)
                OnUi([this, percent] {
                    if (DeviceBaseBall* device = Device())
                        device->SetDialogProgress(percent);
                });
            transfer.m_gaugeLogProgress.store(static_cast<uint8_t>(std::clamp(percent, 0, 100)));
        }
        break;
    }
    case UPLOAD_GAUGELOG_STATE_INITIALIZING: {
        bool present = false;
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
                fail("Error initiating file transfer\n\n" + transferError, "UPLOAD_GAUGELOG_STATE_ERROR");
                break;
            }
        }
        if (!started && TimeStamp(TimeStamp().Now()).IsAfter(TimeStamp(m_logCheckDeadline)))
            fail("Error obtaining Gauge log file.\nNo Gauge log file seems present", "UPLOAD_GAUGELOG_STATE_ERROR");
        break;
    }
    case UPLOAD_GAUGELOG_STATE_TRANSFERRING: {
        const uint8_t result = DownloadResult();
        if (result == TRANSFER_DONE) {
            m_logObtained = true;
            std::string ignored;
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
            SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
            FinishGaugeLog();
        } else {
            m_resetReleased.store(false);
            OnUi([this] {
                if (GaugeBase::AlgoGaugeBaseBall* editor = Editor())
                    editor->SetReset(true);
                m_resetWatch = true;
            });
            FinishGaugeLog();
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG, "UPLOAD_GAUGELOG_STATE_AUTO_RESET_LOG");
        }
        break;
    case GAUGELOG_STATE_DISPLAY_LOG: {
        SysLog::Write("%s", StateLine("GAUGELOG_STATE_DISPLAY_LOG").c_str());
        bool shown = false;
        std::string header = ReadLogHeader(LogFolder() + GetTextFileName(), shown);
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
        if (automatic && m_resetReleased.load())
            SetState(UPLOAD_GAUGELOG_STATE_AUTO_DONE, "UPLOAD_GAUGELOG_STATE_AUTO_DONE");
        break;
    case UPLOAD_GAUGELOG_STATE_AUTO_DONE:
        SetState(UPLOAD_GAUGELOG_STATE_IDLE, "UPLOAD_GAUGELOG_STATE_IDLE");
        FinishGaugeLog();
        OnUi([this] {
            if (DeviceBaseBall* device = Device())
                device->CloseDialog();
        });
        m_refreshFolder.store(true);
        break;
    default:
        break;
    }
    done = transfer.m_gaugeLogState.load() == UPLOAD_GAUGELOG_STATE_IDLE;
    if (errorOut)
        *errorOut = error;
    return ok;
}

std::string AlgoGaugeLogPage::ReadLogHeader(const std::string& path, bool& shown)
{
    char text[GaugeLogFile::MAX_SHOWN_TEXT + 1] = {};
    shown = false;
    if (!SyncTransfer::ReadTextFile(path.c_str(), text, sizeof text))
        return "The file could not be opened";
    if (!text[0])
        return "The file is empty";
    shown = true;
    return GaugeLogFile::TrimLogHeader(text);
}

void AlgoGaugeLogPage::ShowLogHeader(const std::string& path)
{
    bool shown = false;
    const std::string message = ReadLogHeader(path, shown);
    ShowPageMessage(message, !shown, DialogBall::ID_OK, 0);
}
