/*
 * Builds a log page with two faces on one area: a manual one, with a file list and buttons to
 * dump, show and delete logs, and an automatic one, with a countdown and the header of the last
 * log. RefreshFolder picks the face from the host's auto log setting and fills it. The file names,
 * device id, new file name and last dump path sit behind m_dataLock, while work queued through
 * OnUi has its own lock and runs in Tick. Dump and delete first ask in a dialog, and
 * m_pendingAction carries the choice to the answer in Notify.
 */
#include "device/loudness/GaugeLogListPage.h"

#include "comm/sync/SyncTransfer.h"
#include "device/DeviceHost.h"
#include "device/loudness/GaugeLogFile.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>

namespace {

constexpr int32_t BUTTON_STYLE = 5;
constexpr int32_t BUTTON_COLOR = 4;
constexpr int32_t TAB_STYLE = 4;
constexpr int32_t TAB_COLOR = 3;
constexpr UiTheme::FontId TITLE_FONT = UiTheme::FONT_BOLD_16;
constexpr UiTheme::FontId SMALL_FONT = UiTheme::FONT_PLAIN_11;

}  // namespace

GaugeLogListPage::GaugeLogListPage(const Face& face) : m_face(face) {}

GaugeLogListPage::~GaugeLogListPage() = default;

bool GaugeLogListPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // Results are gathered with &=, which doesn't short-circuit, so a failed part doesn't stop the
    // later ones from being created; the failure is logged once at the end.
    bool ok = AddPage(id, "Log", tabX, tabY, TAB_STYLE, TAB_COLOR, rect, parent);
    const int32_t w = Width(), h = Height();
    // The lower bounds keep sizes positive in a tiny window: a panel height of at least 130 leaves
    // listH at 20 or more.
    const int32_t panelW = std::max(w - 100, 60), panelH = std::max(h - 10, 130);
    ok &= m_panel.Create(10, 10, panelW, panelH, COLOR_FACE, 0, this);
    ok &= m_title.CreateLabel(10, 5, "Log", ThemeFont(TITLE_FONT), COLOR_TEXT, &m_panel);
    // The folder field takes four parts of the panel's width and the device id one.
    const int32_t part = std::max((panelW - 30) / 5, 10);
    // With panelW 530 a part is 100: the folder field spans 10 to 410 and the device id field 415
    // to 515, inside the panel.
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
    // The slider takes the right 50 of the list panel; the list is listW - 60 wide, which leaves a
    // gap of 10 between them.
    ok &= m_slider.Create(ID_SLIDER, listW - 50, 0, 50, std::max(listH - 10, 20), COLOR_ACCENT, &m_listPanel);
    // Rounded down to whole rows so that no row is cut at the bottom, yet never less than one row.
    // If ROW_HEIGHT were 20, a listH of 250 would give 240.
    const int32_t rowsH = std::max(listH / ROW_HEIGHT * ROW_HEIGHT, ROW_HEIGHT);
    ok &= m_list.Create(ID_LIST, 0, 0, std::max(listW - 60, 20), rowsH, UiLayout{}, true, &m_listPanel);
    m_list.m_rowHeight = ROW_HEIGHT;
    // These lines overlap the list panel's area, so the two must not be visible together;
    // RefreshFolder switches them in opposite directions.
    for (int i = 0; i < HEADER_LINES; ++i)
        ok &= m_headerLines[i].CreateText(25, 140 + 14 * i, std::max(w - 50, 10), 12, "",
                                          ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    ok &= m_nextLabel.CreateLabel(25, 95, m_face.nextCaption, ThemeFont(SMALL_FONT), COLOR_TEXT, this);
    ok &= m_nextValue.CreateText(m_face.nextValueX, 95, 220, 14, "...", ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    ok &= m_lastLabel.CreateLabel(25, 115, "Last log:", ThemeFont(SMALL_FONT), COLOR_TEXT, this);
    ok &= m_lastValue.CreateText(95, 115, std::max(w - 130, 10), 14, "", ThemeFont(SMALL_FONT), 0, COLOR_TEXT, this);
    if (!ok)
        SysLog::Write("ERROR: GaugeLogListPage::CreatePage(): a part of the log page could not be made");
    return ok;
}

// ---- shared data -----------------------------------------------------------------------------------

std::vector<std::string> GaugeLogListPage::GetFileNames()
{
    // The copy is made while the lock is held, so the caller can walk the names without it even if
    // RefreshFileList replaces them meanwhile.
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_fileNames;
}

std::string GaugeLogListPage::GetLastDumpPath()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_lastDumpPath;
}

void GaugeLogListPage::SetLastDumpPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_lastDumpPath = path;
}

std::string GaugeLogListPage::GetDeviceId()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_deviceId;
}

std::string GaugeLogListPage::GetTextFileName()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_textFileName;
}

// The result ends in "/" unless it is empty, so callers can append a file name directly. It is
// empty when there is no host or the host has no folder.
std::string GaugeLogListPage::LogFolder()
{
    DeviceHost* host = DeviceHost::Get();
    std::string folder = host ? host->GetGaugeLogFolder() : std::string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

void GaugeLogListPage::RefreshFileList()
{
    // The folder is read and sorted before the lock is taken, so slow file access doesn't hold up
    // other users of the shared data. The sorted order also decides which row FillList selects.
    std::vector<std::string> names;
    Folders::ListFiles(LogFolder(), LogFilePattern(), names);
    std::sort(names.begin(), names.end());
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_fileNames = std::move(names);
}

// Works on the names held in m_fileNames, not on the folder itself, so RefreshFileList has to run
// first or a file added since could be overlooked. The result is also kept in m_textFileName, even
// when it is empty because no name was free.
std::string GaugeLogListPage::MakeTextFileName()
{
    const uint32_t serial = DeviceSerial();
    std::string id;
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // An empty id falls back to the serial number and is stored, so later names and the id
        // field use the same text.
        if (m_deviceId.empty())
            m_deviceId = std::to_string(serial);
        id = m_deviceId;
        // Both inputs are copied so that NewTextFileName runs without the lock.
        names = m_fileNames;
    }
    std::string name = NewTextFileName(id, names);
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_textFileName = name;
    return name;
}

// ---- widgets (UI thread) ---------------------------------------------------------------------------

void GaugeLogListPage::OnUi(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_uiLock);
    m_uiWork.push_back(std::move(work));
}

bool GaugeLogListPage::RunUiWork()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_uiLock);
        // Taking the whole queue at once lets the steps run unlocked. A step may therefore call
        // OnUi itself without a deadlock, and what it adds waits for the next call.
        work.swap(m_uiWork);
    }
    for (auto& step : work)
        step();
    return !work.empty();
}

void GaugeLogListPage::ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second)
{
    // The text goes in as an argument, not as the format, because file names and log headers may
    // contain percent signs.
    m_dialog.Printf("%s", text.c_str());
    m_dialog.Show(this, warning, first, second);
}

std::string GaugeLogListPage::FileListBox::GetItemText(int32_t row)
{
    // A row outside the list, such as -1, gives an empty string, which the show and delete buttons
    // take as nothing to act on.
    return row >= 0 && static_cast<size_t>(row) < m_names.size() ? m_names[static_cast<size_t>(row)] : std::string();
}

void GaugeLogListPage::FillList()
{
    std::vector<std::string> names = GetFileNames();
    if (names.empty())
        names.emplace_back();   // an empty list shows one empty row
    // With three names last is 2: the count becomes 3, the final name in sort order is selected
    // and the slider runs from 0 to 2. The empty row added above keeps last at 0 rather than -1.
    const int32_t last = static_cast<int32_t>(names.size()) - 1;
    m_list.m_names = std::move(names);
    m_list.SetCount(last + 1);
    m_list.SetSelection(last);
    m_slider.SetRange(0, last, last, false);
}

void GaugeLogListPage::ShowLastLogHeader()
{
    // Cleared first, so that no line of an earlier log remains when the path is empty, the read
    // fails or the new header is shorter.
    for (auto& line : m_headerLines)
        line.SetText("", true);
    const std::string path = GetLastDumpPath();
    if (path.empty())
        return;
    // One byte more than the text limit leaves room for the terminating zero.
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
    // For "Ab\n\nCd" start goes 0, 3, 4 and then 7, past the size of 6, which ends the loop after
    // three lines. The check against the size also keeps substr from throwing. Lines beyond
    // HEADER_LINES are dropped.
    for (int i = 0; i < HEADER_LINES && start <= header.size(); ++i) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos)
            end = header.size();
        std::string line = header.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // A line of a single character is shown as blank, like an empty one.
        m_headerLines[i].SetText(line.size() < 2 ? "" : line.c_str(), true);
        start = end + 1;
    }
}

void GaugeLogListPage::ShowFolder()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = LogFolder();
    // The field may now hold a shortened path, unfit for use as a folder; Notify puts the full
    // path back before editing starts.
    m_folderField.SetText(host ? host->ShortenPath(folder, 400, m_dialog.DialogFont()).c_str() : folder.c_str());
}

void GaugeLogListPage::RefreshFolder()
{
    // Cleared before the work, so a request arriving during the refresh stays set for a later tick
    // instead of being lost.
    m_refreshFolder.store(false);
    {
        const uint32_t serial = DeviceSerial();
        std::lock_guard<std::mutex> lock(m_dataLock);
        if (m_deviceId.empty())
            m_deviceId = std::to_string(serial);
    }
    ShowFolder();
    m_deviceIdField.SetText(GetDeviceId().c_str());
    // Drops a dump or delete still waiting for its answer, so a late Yes has no effect after the
    // page is refreshed.
    m_pendingAction = -1;
    DeviceHost* host = DeviceHost::Get();
    // Without a host the page shows the manual face.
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

bool GaugeLogListPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // There is no return here, so the base class gets this notification too.
    if (code == NOTIFY_PAGE_ACTIVE && argument)
        RefreshFolder();
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_folderField) {
            // Editing starts from the full path, since saving the shortened one would set a wrong
            // folder.
            m_folderField.SetText(LogFolder().c_str());
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_folderField.FindRoot())
                m_folderField.OpenQwerty(0, root->Height(), -1, -1);
            m_folderField.SetKeypadOwner(this);
            return true;
        }
        if (sender == &m_deviceIdField) {
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_deviceIdField.FindRoot())
                m_deviceIdField.OpenQwerty(0, root->Height(), -1, -1);
            return true;
        }
        if (sender == &m_dump) {
            DeviceHost* host = DeviceHost::Get();
            // Hiding the button isn't enough: the setting can be turned on while the manual face
            // is still showing, as visibility changes only in RefreshFolder.
            if (host && host->IsAutoLogSettingOn()) {
                ShowPageMessage("Dumping Gauge logs is not available\nwhile auto log is enabled.", false,
                                DialogBall::ID_OK, 0);
                return true;
            }
            // The list must be fresh before the name is made, because the counter is chosen from
            // the names in it.
            RefreshFileList();
            const std::string name = MakeTextFileName();
            const std::string folder = host ? host->ShortenPath(LogFolder(), 400, m_dialog.DialogFont()) : LogFolder();
            if (name.empty()) {
                // Every counter of the day is taken: a new log would replace an old one.
                ShowPageMessage("No free log file name is left for today in the\n'" + folder + "' folder.", true,
                                DialogBall::ID_OK, 0);
                return true;
            }
            ShowPageMessage("Dumping the Gauge log to\n'" + name + "' in the\n'" + folder +
                                "' folder.\nDuring the dump the user interface\nwill be disabled.\nThe transfer may "
                                "take a few minutes.\n\nContinue with dump log?",
                            false, DialogBall::ID_YES, DialogBall::ID_NO);
            // 0 stands for a dump, 1 for a delete and -1 for nothing pending. The answer arrives
            // later as a notification from one of the dialog's buttons.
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
            // Together with the selection branch below, this keeps slider and list on the same row
            // whichever one is moved.
            m_list.SetSelection(m_slider.Slider().Value());
            return true;
        }
        if (sender->GetParent() == &m_dialog) {
            m_dialog.Detach();
            // Taken and reset before acting, so one confirmation runs at most one action and a
            // message opened from here starts with nothing pending.
            const int16_t action = m_pendingAction;
            m_pendingAction = -1;
            if (id == DialogBall::ID_YES && action == 0) {
                StartConfirmedDump();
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
        // Shows the folder as the host now reports it, not the typed text.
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
        // The field shows the cleaned id, which may differ from what was typed. If nothing is left
        // of it, the serial number takes its place when the next name is made or the page is
        // refreshed.
        m_deviceIdField.SetText(id.c_str());
        RefreshFileList();
        FillList();
        return true;
    }
    // The full path was put into the field when the keyboard opened, so the shortened form has to
    // be restored here.
    if (code == NOTIFY_KEYPAD_CLOSED && sender == this && argument == 0) {
        ShowFolder();
        return true;
    }
    return EngineLogPage::Notify(code, sender, argument);
}

// Returns false on the manual face and then leaves m_refreshFolder set, so the request is kept
// until RefreshFolder next runs.
bool GaugeLogListPage::FollowAutomaticFace()
{
    DeviceHost* host = DeviceHost::Get();
    if (!host || !host->IsAutoLogSettingOn())
        return false;
    if (m_refreshFolder.load()) {
        RefreshFolder();
    } else {
        const std::string countdown = host->GetAutoLogCountdownText();
        // The text is set only when it differs, since this runs on every tick.
        if (countdown != m_nextValue.Text())
            m_nextValue.SetText(countdown.c_str(), true);
    }
    return true;
}

bool GaugeLogListPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // Queued steps run before the face is updated, so a refresh they request is handled in the
    // same tick.
    const bool worked = RunUiWork();
    FollowAutomaticFace();
    // The base call stands first in the expression, otherwise || would skip it whenever queued
    // work had run.
    return EngineLogPage::Tick(count, now) || worked;
}

// Returns either the readable header or a message saying why there is none; `shown` tells them
// apart, and ShowLogHeader displays the message as a warning.
std::string GaugeLogListPage::ReadLogHeader(const std::string& path, bool& shown)
{
    char text[GaugeLogFile::MAX_SHOWN_TEXT + 1] = {};
    shown = false;
    if (!SyncTransfer::ReadTextFile(path.c_str(), text, sizeof text))
        return "The file could not be opened";
    // A file whose first byte is zero counts as empty too, as the buffer is read as a
    // zero-terminated string.
    if (!text[0])
        return "The file is empty";
    shown = true;
    return GaugeLogFile::TrimLogHeader(text);
}

void GaugeLogListPage::ShowLogHeader(const std::string& path)
{
    bool shown = false;
    const std::string message = ReadLogHeader(path, shown);
    ShowPageMessage(message, !shown, DialogBall::ID_OK, 0);
}
