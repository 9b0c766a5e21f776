/*
 * Updates a device's software from an archive in the update folder and fetches the device's system
 * log into that folder. Tick drives both: an upload follows the state word in the sync task's
 * transfer, one state per Step, while a log fetch is polled for as long as m_syslogPolls is not
 * negative. Slow link calls go to m_steps as a pair, where the first part leaves its outcome in
 * m_stepOk and m_stepText and the second reads them and enters the next state. Either job starts
 * only when m_steps is idle, no fetch runs and the state is idle.
 */
#include "device/avocet/AvocetUpdatePage.h"

#include "comm/sync/SyncTransfer.h"
#include "comm/upload/HvaArchive.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/UploadDialogAnswer.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUpdateFiles.h"
#include "platform/posix/Folders.h"
#include "platform/posix/LocalTime.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"
#include "ui/ThemeColors.h"
#include "ui/UiFile.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>

namespace {

constexpr int32_t BUTTON_X = 90;   // from the panel's right edge
constexpr int32_t UPDATE_Y = 105, FILE_INFO_Y = 185, SYSLOG_Y = 265;
constexpr int32_t LIST_TOP = 105;
constexpr int32_t FOLDER_SHOWN_PX = 500, SYSLOG_FOLDER_PX = 360;
constexpr const char* SYSLOG_REMOTE = "syslog.txt";
constexpr UiColor UPDATE_COLOR = THEME_RED;

bool Develop()
{
    DeviceHost* host = DeviceHost::Get();
    return host && host->IsDevelopMode();
}

std::string Format(const char* format, const std::string& a)
{
    // The format may hold one %s and no other conversion, since a single argument is passed. A
    // result longer than 1023 bytes is cut.
    char text[1024];
    std::snprintf(text, sizeof text, format, a.c_str());
    return text;
}

static_assert(AvocetUpdatePage::UPLOAD_STATE_ERROR == UploadDialogAnswer::STATE_ERROR &&
                  AvocetUpdatePage::UPLOAD_STATE_USER_REBOOTING == UploadDialogAnswer::STATE_USER_REBOOTING &&
                  AvocetUpdatePage::UPLOAD_STATE_RECONNECTING == UploadDialogAnswer::STATE_RECONNECTING,
              "the dialog's OK reads the same state words");

}  // namespace

std::string AvocetUpdatePage::FileListBox::GetItemText(int32_t row)
{
    // An empty folder is listed as one empty name (RefreshFileList), so this text also stands for
    // a row that exists but holds no file.
    if (row < 0 || static_cast<size_t>(row) >= m_names.size() || m_names[static_cast<size_t>(row)].empty())
        return NO_FILES;
    const std::string& name = m_names[static_cast<size_t>(row)];
    return m_extensions ? name : AvocetUpdateFiles::WithoutExtension(name);
}

AvocetUpdatePage::AvocetUpdatePage(const Rules& rules) : m_rules(rules) {}

// The task may be gone already: only StopWork touches it.
AvocetUpdatePage::~AvocetUpdatePage()
{
    // The steps stop before the service goes, because their work uses m_service.
    m_steps.Stop();
    CloseUploadService();
    m_dialog.Detach();
}

// Ends a running upload or log fetch while the task still exists. The order matters: the steps
// stop first so that none of them works on the service or the task meanwhile, and m_task is
// cleared last because CancelSyslog and LeaveUploadMode reach the task through it.
void AvocetUpdatePage::StopWork()
{
    m_steps.Stop();
    m_syslogStarting = false;
    m_syslogEnding = false;
    // Called directly rather than posted, as m_steps has just been stopped. The calling thread may
    // therefore sleep up to about TRANSFER_END_LIMIT_MS while the transfer ends.
    if (m_syslogPolls >= 0 && m_task.load())
        CancelSyslog();
    m_syslogPolls = -1;
    LeaveUploadMode();
    CloseUploadService();
    m_task = nullptr;
}

const char* AvocetUpdatePage::StateName(int state)
{
    return AvocetUpdateFiles::StateName(state);
}

// ---- context ---------------------------------------------------------------------------------------

DeviceBaseBall* AvocetUpdatePage::Device()
{
    // A failed search is not remembered, so the lookup repeats until the page hangs below its
    // device ball.
    if (!m_device)
        m_device = FindDeviceBall(this);
    return m_device;
}

// Looks the task up afresh on each call and leaves it in m_task, which the work posted to m_steps
// reads instead of searching the page's parents itself. The device check comes before the cast:
// for another kind of device both the result and m_task are null.
AvocetSyncTask* AvocetUpdatePage::Task()
{
    DeviceBaseBall* device = Device();
    AvocetSyncTask* task = device && device->IsAvocetDevice() ? static_cast<AvocetSyncTask*>(device->GetSyncTask()) : nullptr;
    m_task.store(task);
    return task;
}

std::string AvocetUpdatePage::UpdateFolder() const
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->GetUpdateFolder() : std::string();
}

int16_t AvocetUpdatePage::GetUploadState()
{
    // Without a task the page counts as idle. The state lives in the task's transfer and not in
    // the page, so RouteMessageButton can change it with no page at hand.
    AvocetSyncTask* task = Task();
    return task ? task->GetTransfer().m_uploadState.load() : int16_t(UPLOAD_STATE_IDLE);
}

void AvocetUpdatePage::EnterState(int16_t state)
{
    if (AvocetSyncTask* task = Task())
        task->GetTransfer().m_uploadState.store(state);
    SysLog::Write("UISetUploadState: %s", StateName(state));
}

bool AvocetUpdatePage::Passed(uint32_t deadline, uint32_t now)
{
    // True from the deadline itself on. A 32-bit millisecond count wraps after about 49.7 days,
    // where a plain >= between the two words would give the wrong answer.
    return TimeStamp(now).IsLaterOrEqual(TimeStamp(deadline));
}

std::string AvocetUpdatePage::WithDeviceName(const char* format)
{
    DeviceBaseBall* device = Device();
    return Format(format, device ? device->GetDeviceName() : std::string());
}

void AvocetUpdatePage::ShowWaitText(const std::string& text)
{
    if (DeviceBaseBall* device = Device())
        device->ShowWaitMessage(text.c_str(), DialogBall::SYMBOL_INFORMATION, 0, 0);
}

void AvocetUpdatePage::ShowProgress(const std::string& text, int32_t percent)
{
    if (DeviceBaseBall* device = Device())
        device->ShowWaitProgress(text.c_str(), percent, true);
}

void AvocetUpdatePage::ShowDeviceMessage(const std::string& text, bool warning)
{
    // Uses the device's dialog, whose buttons RouteMessageButton answers. ShowPageMessage uses the
    // page's own m_dialog, whose OK arrives in Notify.
    if (DeviceBaseBall* device = Device())
        device->ShowMessage(text.c_str(), warning ? DialogBall::SYMBOL_WARNING : DialogBall::SYMBOL_INFORMATION,
                            DialogBall::ID_OK, 0);
}

void AvocetUpdatePage::ShowPageMessage(const std::string& text, int16_t symbol)
{
    m_dialog.Detach();
    // The text goes in as an argument because it can hold file and folder names, where a percent
    // sign would otherwise be read as a conversion.
    m_dialog.Printf("%s", text.c_str());
    if (symbol == DialogBall::SYMBOL_NONE)
        m_dialog.ShowPlain(this, DialogBall::ID_OK, 0);
    else
        m_dialog.Show(this, symbol == DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
}

// ---- the page --------------------------------------------------------------------------------------

bool AvocetUpdatePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // From here on `ok` stands on the right of each &&, so a control that fails does not keep the
    // later ones from being created; the result is false if one of them failed.
    bool ok = AddPage(id, "Update", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - m_rules.panelWidthLess, ph = Height() - m_rules.panelHeightLess;
    ok = m_panel.Create(m_rules.panelX, m_rules.panelY, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    UiTheme* theme = UiTheme::Current();
    Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    ok = m_title.CreateText(10, 5, pw - 20, 22, "Software Update", large, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_folder.Create(ID_FOLDER, "Common Software Update Folder", m_rules.folderChars, 10, 35, pw - 25,
                         COLOR_ACCENT, &m_panel) && ok;
    // Makes the list a whole number of rows high: bottom - LIST_TOP is ph - 115 less the
    // remainder. With a row height of 30 and ph 500 the remainder is 25, bottom is 465 and the
    // height 360, which is 12 rows.
    const int32_t bottom = ph - ((ph - 115) % ROW_HEIGHT) - 10;
    ok = m_list.Create(ID_LIST, 10, LIST_TOP, pw - 220, bottom - LIST_TOP, 0, true, &m_panel) && ok;
    m_list.m_rowHeight = ROW_HEIGHT;
    if (!m_rules.listOwnFont)
        m_list.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_14) : nullptr);
    ok = m_slider.Create(ID_SLIDER, pw - 200, LIST_TOP, 50, ph - 125, COLOR_FACE, &m_panel) && ok;
    m_slider.SetRange(0, 0, 0, false);
    ok = m_update.Create(ID_UPDATE, nullptr, pw - BUTTON_X, UPDATE_Y, SKIN_LARGE, COLOR_FACE, &m_panel) && ok;
    m_update.SetTexts("Update", "SW", nullptr);
    m_update.SetColor(COLOR_NONE, UPDATE_COLOR, 255);
    ok = m_fileInfo.Create(ID_FILE_INFO, nullptr, pw - BUTTON_X, FILE_INFO_Y, SKIN_LARGE, COLOR_FACE, &m_panel) && ok;
    m_fileInfo.SetTexts("File", "Info", nullptr);
    ok = m_syslog.Create(ID_SYSLOG, nullptr, pw - BUTTON_X, SYSLOG_Y, SKIN_LARGE, COLOR_FACE, &m_panel) && ok;
    m_syslog.SetTexts("Get", "Syslog", nullptr);
    // These two come last because they fill the folder field, the list and the slider, and the
    // slider's range is still 0 to 0 until the file count is known.
    ShowFolder();
    RefreshFileList();
    return ok;
}

void AvocetUpdatePage::ShowFolder()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = UpdateFolder();
    UiTheme* theme = UiTheme::Current();
    const Font* font = theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr;
    // The field may show a shortened path, so its text is no usable folder name while it is not
    // being edited. Code that opens files asks UpdateFolder instead.
    m_folder.SetText(host ? host->ShortenPath(folder, FOLDER_SHOWN_PX, font).c_str() : folder.c_str());
}

void AvocetUpdatePage::RefreshFileList()
{
    std::vector<std::string> found, names;
    const std::string folder = UpdateFolder();
    if (!folder.empty())
        Folders::ListFiles(folder, "*.hva", found);
    for (const std::string& name : found)
        AvocetUpdateFiles::InsertSorted(names, name, m_rules.caseBlindList);
    // One empty name stands for no files. It keeps the count at 1 or more, so the last row and the
    // slider's upper end below do not become -1, and SelectedName gives an empty string that its
    // callers take as nothing to do.
    if (names.empty())
        names.emplace_back();
    const int32_t row = m_list.m_selected;
    m_list.m_names = std::move(names);
    m_list.m_extensions = m_rules.listExtensions;
    const int32_t count = static_cast<int32_t>(m_list.m_names.size());
    m_list.SetCount(count);
    // The selection is kept by row, not by name: a file that sorts in above it leaves another name
    // selected. When the list got shorter the last row is taken, so row 5 of a list now 3 long
    // becomes row 2.
    m_list.SetSelection(row < count ? row : count - 1);
    m_slider.SetRange(0, count - 1, m_list.m_selected, false);
    m_list.Invalidate();
}

std::string AvocetUpdatePage::SelectedName() const
{
    const int32_t row = m_list.m_selected;
    return row >= 0 && static_cast<size_t>(row) < m_list.m_names.size() ? m_list.m_names[static_cast<size_t>(row)]
                                                                         : std::string();
}

bool AvocetUpdatePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Files may have come or gone while the page was hidden. There is no return here, so the base
    // class gets the notification as well.
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        ShowFolder();
        RefreshFileList();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        // The dialog's buttons are sorted out before the switch on ids below, and every one of
        // them ends here; only OK takes the dialog away.
        if (sender->GetParent() == &m_dialog) {
            if (sender->GetId() == DialogBall::ID_OK) {
                // Undoes the fixed-width font that ShowFileInfo sets, which the next message would
                // otherwise inherit.
                m_dialog.UseDefaultFont();
                m_dialog.Detach();
            }
            return true;
        }
        if (sender == &m_folder) {
            // Puts the full path in place of the shortened one before editing. Without this the
            // operator would edit the shortened text, and NOTIFY_EDIT_DONE would store it as the
            // folder.
            m_folder.SetText(UpdateFolder().c_str());
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_folder.FindRoot())
                m_folder.OpenQwerty(0, root->Height(), -1, -1);
            m_folder.SetKeypadOwner(this);
            return true;
        }
        // The slider and the list follow each other: a slider button selects the row of the
        // slider's value, and a changed selection in the list sets the slider further below.
        if (sender->GetParent() == &m_slider) {
            m_list.SetSelection(m_slider.Slider().Value());
            return true;
        }
        switch (sender->GetId()) {
        case ID_UPDATE: ConfirmUpload(); return true;
        case ID_SYSLOG: HandleSyslogFileTransfer(); return true;
        case ID_FILE_INFO:
            if (!SelectedName().empty()) {
                // ReadArchiveInfo opens the file named by m_selectedFile, so the name has to be
                // set before the file information is read.
                m_selectedFile = SelectedName();
                ShowFileInfo();
            }
            return true;
        default: break;
        }
    } else if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        m_slider.SetValue(m_list.m_selected);
        return true;
    } else if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        // The folder is stored first, since ShowFolder and RefreshFileList both read it back from
        // the host.
        if (DeviceHost* host = DeviceHost::Get())
            host->SetUpdateFolder(m_folder.Text().c_str());
        ShowFolder();
        RefreshFileList();
        return true;
    } else if (code == NOTIFY_KEYPAD_CLOSED && argument == 0) {
        // Puts the stored folder, shortened again, back over the full path that was set for
        // editing.
        ShowFolder();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- archives ----------------------------------------------------------------------------------------

int32_t AvocetUpdatePage::SoftwareWord(DeviceBaseBall& device, int32_t id) const
{
    // Preset type 0, group 1 is the system group that holds the status words. The offset from the
    // rules lets the same P_ ids serve units whose status words start at another id.
    return device.GetParamValue(0, 1, id + m_rules.statusIds);
}

uint32_t AvocetUpdatePage::ReadArchiveInfo()
{
    // Emptied first, so that a failed read does not leave the records of the archive read before.
    m_archive = AvocetArchiveCheck::Archive{};
    return AvocetArchiveCheck::ReadArchive(SyncTransfer::JoinPath(UpdateFolder().c_str(), m_selectedFile.c_str()),
                                           m_archive);
}

// Gives CHECK_OK, a status from reading the file or a result of the check itself. It expects
// m_before to hold the unit's answer to sendUploadGetInfo, which the INITIALIZING state fetches
// before it calls PrepareUpload.
uint32_t AvocetUpdatePage::CheckArchive(std::string& text)
{
    const uint32_t status = ReadArchiveInfo();
    if (status != HVA_OK) {
        AvocetArchiveCheck::ErrorText(status, text);
        return status;
    }
    AvocetArchiveCheck::Unit unit;
    unit.info = &m_before;
    // Where the rules ask for no unit checks the device stays null, and the unit's version, board
    // and rules keep their defaults; m_before is handed over in both cases.
    DeviceBaseBall* device = m_rules.unitArchiveChecks ? Device() : nullptr;
    if (device) {
        unit.softwareVersion = static_cast<uint32_t>(SoftwareWord(*device, P_SOFTWARE));
        unit.aes = SoftwareWord(*device, P_BOARD) == 1;
        unit.rules = m_rules.archiveRules;
    }
    return AvocetArchiveCheck::Check(m_archive, unit, text);
}

// Checks the selected archive and, if it passes, starts the transfer that the TRANSFERRING state
// then watches. On another result than CHECK_OK nothing has been started and `text` is what the
// operator gets to read.
uint32_t AvocetUpdatePage::PrepareUpload(std::string& text)
{
    uint32_t result = CheckArchive(text);
    // StartUpload fills in the size, which the STORING state later sends to the unit together with
    // the file's name.
    m_fileSize = 0;
    if (result == AvocetArchiveCheck::CHECK_OK) {
        AvocetSyncTask* task = Task();
        DeviceBaseBall* device = Device();
        // The transfer goes to the address of the upload service that is open, so both talk to the
        // same unit.
        const uint32_t address = m_service ? m_service->getAddress() : 0;
        const std::string path = SyncTransfer::JoinPath(UpdateFolder().c_str(), m_selectedFile.c_str());
        if (!task || !task->StartUpload(device ? device->GetDeviceType() : 0, AvocetDevice::FormatIpAddress(address).c_str(),
                                        m_selectedFile.c_str(), path.c_str(), &m_fileSize, text)) {
            // The refusal's own text goes on to the operator.
            SysLog::Write("ERROR: AvocetUpdatePage::PrepareUpload(): %s", text.c_str());
            result = HVA_ERR_UNSPECIFIED;
        }
    } else if (result != AvocetArchiveCheck::CHECK_FAILED && !(m_rules.ownMismatchText && result == HVA_ERR_VERSION)) {
        // Replaces the text by the general one for the code. A failed check keeps the text it
        // wrote itself, and so does a version mismatch where the rules want that.
        AvocetArchiveCheck::ErrorText(result, text);
    }
    return result;
}

void AvocetUpdatePage::ShowFileInfo()
{
    const uint32_t status = ReadArchiveInfo();
    if (status != HVA_OK) {
        std::string text;
        AvocetArchiveCheck::ErrorText(status, text);
        ShowPageMessage("File error\n" + text, DialogBall::SYMBOL_WARNING);
        return;
    }
    if (m_archive.count <= 0) {
        ShowPageMessage("File info not found", DialogBall::SYMBOL_WARNING);
        return;
    }
    const bool develop = Develop();
    std::string text = "File Information";
    char line[600];
    // The count can be higher than the number of records kept, so it is limited before it serves
    // as an index.
    const int records = m_archive.count < AvocetArchiveCheck::RECORDS_KEPT ? m_archive.count
                                                                          : AvocetArchiveCheck::RECORDS_KEPT;
    for (int r = 0; r < records; ++r) {
        const HvaFileInfo& info = m_archive.records[size_t(r)];
        // The rows marked false, platform and release time, appear in develop mode alone.
        const struct {
            const char* label;
            const char* value;
            bool always;
        } rows[] = {
            {"HW Platform:", info.hwPlatformId, false}, {"SW Component:", info.swComponentId, true},
            {"Product ID:", info.productId, true},      {"Software Version:", info.swVersion, true},
            {"SVN Version:", info.svnInfo, true},       {"Release Time:", info.releaseTime, false},
        };
        text += "\n";
        for (const auto& row : rows) {
            if (!row.always && !develop)
                continue;
            // Labels are padded to 20 characters: "Product ID:" has 11 and gets 9 spaces. The
            // values line up only in a fixed-width font, which is why one is set after the message
            // is shown.
            std::snprintf(line, sizeof line, "\n%-20s%s", row.label, row.value);
            text += line;
        }
    }
    UiTheme* theme = UiTheme::Current();
    ShowPageMessage(text, DialogBall::SYMBOL_NONE);
    if (theme)
        m_dialog.SetFont(theme->GetFont(UiTheme::FONT_COURIER_11_BOLD));
}

// Asks the question but starts nothing: the upload begins when RouteMessageButton gets the Yes.
// The file name is fixed here in m_selectedFile, so a later change of the list's selection does
// not change which archive is sent.
void AvocetUpdatePage::ConfirmUpload()
{
    DeviceBaseBall* device = Device();
    DeviceHost* host = DeviceHost::Get();
    if (!device)
        return;
    if (host && host->IsAutoLogSettingOn()) {
        device->ShowMessage("Please disable Auto Logging before\nuploading software", DialogBall::SYMBOL_WARNING,
                            DialogBall::ID_OK, 0);
        return;
    }
    // An upload that ended in the error state counts as running here, so a new one has to wait
    // until the state is idle again.
    if (!m_steps.IsIdle() || IsFetchingLog() || GetUploadState() != UPLOAD_STATE_IDLE)
        return;
    const std::string name = SelectedName();
    if (name.empty())
        return;
    m_selectedFile = name;
    // An archive without records is asked about too: the check after Yes reports it.
    if (ReadArchiveInfo() != HVA_OK)
        return;
    const uint32_t version = static_cast<uint32_t>(SoftwareWord(*device, P_SOFTWARE));
    const int build = SoftwareWord(*device, P_BUILD);
    // The version word holds the patch in its lowest byte, the minor number in the next and the
    // major number above them: 0x00030A05 is 3, 10 and 5, shown as 3.10.05.
    const int major = int(version >> 16), minor = int((version >> 8) & 0xFF), patch = int(version & 0xFF);
    const HvaFileInfo& first = m_archive.records[0];
    char text[1500];
    if (Develop())
        std::snprintf(text, sizeof text,
                      "NOTE: The Helm will become\nunresponsive for less than a minute.\n\nPlease do not quit during "
                      "update!\n\nUpdate current version %i.%i.%02i (svn %i)\nto version %s (svn %s)\nin '%s'?",
                      major, minor, patch, build, first.swVersion, first.svnInfo, m_selectedFile.c_str());
    else
        std::snprintf(text, sizeof text,
                      "NOTE: The Helm will become\nunresponsive for several minutes.\n\nPlease do not quit during "
                      "update!\n\nUpdate current version %i.%i.%02i to\nversion %s in '%s'?",
                      major, minor, patch, first.swVersion, m_selectedFile.c_str());
    device->ShowMessage(text, DialogBall::SYMBOL_INFORMATION, DialogBall::ID_YES, DialogBall::ID_NO);
}

// Answers the buttons of the device's dialog, through the device and task it is given and not
// through the page's members. True means the button was dealt with.
bool AvocetUpdatePage::RouteMessageButton(DeviceBaseBall& device, SyncBaseTask& task, int32_t button)
{
    std::atomic<int16_t>& state = task.GetTransfer().m_uploadState;
    switch (button) {
    case DialogBall::ID_YES:
        // A Yes counts from the idle state alone, so a second one does not throw a running upload
        // back to its beginning. Storing the new state is all it takes: the next Tick finds it and
        // begins.
        if (state.load() == UPLOAD_STATE_IDLE) {
            state.store(UPLOAD_STATE_PREPARE_INITIALIZING);
            SysLog::Write("UISetUploadState: %s", StateName(UPLOAD_STATE_PREPARE_INITIALIZING));
        }
        device.CloseDialog();
        return true;
    case DialogBall::ID_NO:
        device.CloseDialog();
        return true;
    case DialogBall::ID_OK:
        UploadDialogAnswer::Ok(device, task);
        return true;
    default:
        return false;
    }
}

// ---- the worker's half -----------------------------------------------------------------------------

bool AvocetUpdatePage::EnterUploadMode()
{
    // Already in the mode counts as success, so the mode is entered once per upload.
    if (m_uploadActive.load())
        return true;
    AvocetSyncTask* task = m_task.load();
    if (!task)
        return false;
    // Set before the attempt, so that LeaveUploadMode also cleans up after an entry that failed
    // half way.
    m_uploadActive.store(true);
    return task->EnterFirmwareUploadMode();
}

// The firmware mode closed both of the link's services: it connects them again from the start.
void AvocetUpdatePage::LeaveUploadMode()
{
    AvocetSyncTask* task = m_task.load();
    // The exchange lets one caller through for each entry into the mode. AbortUpload, FinishUpload
    // and StopWork can therefore all call this, in whatever order they come, and the link is told
    // once.
    if (!m_uploadActive.exchange(false) || !task)
        return;
    // Acknowledging is the fallback for when the task does not accept the wait state.
    if (!task->SetUploadWaitState())
        task->AcknowledgeUpload();
}

// Can be called again after the service is gone. The page owns the service, so the reset also
// deletes it, and code that runs later has to test m_service.
void AvocetUpdatePage::CloseUploadService()
{
    if (!m_service)
        return;
    if (m_service->isConnected())
        m_service->servDisconnect();
    m_service.reset();
}

// The abort message travels over m_service, so the service is closed after it. Its result is
// dropped because the upload has failed already and the operator gets the first error's text.
void AvocetUpdatePage::AbortUpload()
{
    LeaveUploadMode();
    if (m_service) {
        std::string ignored;
        m_service->sendUploadAbort(ignored);
    }
    CloseUploadService();
}

// The ending of a successful upload, which sends no abort.
void AvocetUpdatePage::FinishUpload()
{
    LeaveUploadMode();
    CloseUploadService();
}

// ---- the machine ---------------------------------------------------------------------------------------

void AvocetUpdatePage::Fail(const std::string& text)
{
    // The error state and its message wait for the abort to finish, so when the operator can
    // answer, the link has left the upload mode and the service is closed. The text is captured by
    // value because this function has returned by then.
    m_steps.Post([this] { AbortUpload(); },
                 [this, text] {
                     EnterState(UPLOAD_STATE_ERROR);
                     ShowDeviceMessage(text, true);
                 });
}

bool AvocetUpdatePage::Tick(uint32_t count, uint32_t now)
{
    // Task() is called first for a second reason: it refreshes m_task before posted work needs it.
    if (Task() && (GetUploadState() != UPLOAD_STATE_IDLE || IsFetchingLog() || m_steps.IsBusy())) {
        UiTickDemand::Keep();
        // The deadlines are set from TickClock, so they are compared with its time and not with
        // the `now` handed in.
        const uint32_t at = TickClock::NowMs();
        // When TakeUp reports true the tick does nothing more. Otherwise the same state could post
        // its work a second time before the first result has moved it on.
        if (!m_steps.TakeUp()) {
            if (m_syslogPolls >= 0)
                PollSyslog(at);
            else
                Step(at);
        }
    }
    return FlipPageBall::Tick(count, now);
}

// Handles the current state and returns. A state leaves by EnterState, here or in the second part
// of its posted work, and what follows runs on a later tick.
void AvocetUpdatePage::Step(uint32_t now)
{
    AvocetSyncTask* task = Task();
    DeviceBaseBall* device = Device();
    if (!task || !device)
        return;
    const int16_t state = GetUploadState();
    switch (state) {
    // Neither state leaves by itself: a new upload needs the operator's Yes, and an error stays
    // until another state is stored.
    case UPLOAD_STATE_IDLE:
    case UPLOAD_STATE_ERROR:
        return;
    case UPLOAD_STATE_PREPARE_INITIALIZING:
        ShowWaitText("Initiating file transfer");
        // A service that is still there is used again; the old reconnect deadline is cleared only
        // along with making a new one.
        if (!m_service) {
            m_service.reset(device->NewHvMsgSWUploadService());
            m_reconnectDeadline = 0;
        }
        if (!m_service) {
            // AbortUpload, which Fail posts, copes with the missing service.
            Fail("Error opening upload communication");
            return;
        }
        m_steps.Post(
            [this] {
                std::string text;
                // The link has to be in the upload mode before the start message goes out. If it
                // does not get there the message is not sent, and the error shown has no detail
                // text.
                const bool ok = EnterUploadMode() && m_service->sendUploadStart(text);
                m_stepText = text;
                m_stepOk = ok;
            },
            [this] {
                if (m_stepOk)
                    EnterState(UPLOAD_STATE_INITIALIZING);
                else
                    Fail("Error initiating upload\n\n" + m_stepText);
            });
        return;
    case UPLOAD_STATE_INITIALIZING:
        // The answer in m_before is used twice: the archive is checked against it, and the final
        // message takes the old version from it.
        m_steps.Post([this] { m_stepOk = m_service && m_service->sendUploadGetInfo(m_before, m_stepText); },
                     [this] {
                         if (!m_stepOk) {
                             Fail("Error retrieving device info\n\n" + m_stepText);
                             return;
                         }
                         std::string text;
                         // Done in the second part because PrepareUpload looks up the device and
                         // the task through the page. The transfer is already running when it
                         // returns CHECK_OK, so the next state has only to watch it.
                         if (PrepareUpload(text) != AvocetArchiveCheck::CHECK_OK) {
                             Fail("Error initiating file transfer\n\n" + text);
                             return;
                         }
                         ShowProgress("Transferring file\n" + m_selectedFile, 0);
                         EnterState(UPLOAD_STATE_TRANSFERRING);
                     });
        return;
    case UPLOAD_STATE_TRANSFERRING: {
        // A status other than done or failed leaves the state as it is, and the next tick asks
        // again.
        const uint8_t status = task->GetTransferStatus();
        if (status == AvocetSyncTask::TRANSFER_DONE) {
            ShowProgress("Storing file\n" + m_selectedFile, 10);
            EnterState(UPLOAD_STATE_STORING);
        } else if (status == AvocetSyncTask::TRANSFER_FAILED) {
            Fail("Error transferring file");
        }
        return;
    }
    case UPLOAD_STATE_STORING:
        m_steps.Post(
            [this] {
                // Cleared so that a failure without a text of its own does not show the words of
                // an earlier step.
                m_stepText.clear();
                // The file is on the unit by now; this names it, with the size StartUpload
                // reported, so that the unit stores it.
                m_stepOk = m_service && m_service->sendUploadStore(m_selectedFile.c_str(),
                                                                    static_cast<uint32_t>(m_fileSize), m_stepText);
            },
            [this] {
                if (!m_stepOk) {
                    Fail("Error storing file\n\n" + m_stepText);
                    return;
                }
                ShowProgress(WithDeviceName("Rebooting '%s'"), 15);
                EnterState(UPLOAD_STATE_REBOOTING);
            });
        return;
    case UPLOAD_STATE_REBOOTING:
        m_steps.Post(
            [this] {
                // The answer is not looked at: whether the unit comes back shows in the
                // reconnecting that follows.
                std::string ignored;
                if (m_service)
                    m_service->sendUploadReboot(ignored);
            },
            [this] {
                ShowProgress(WithDeviceName("Waiting for '%s' to start up"), 25);
                // Taken from the clock and not from this tick's `now`, because the reboot call has
                // used up time since then.
                m_reconnectDeadline = TickClock::NowMs() + START_UP_MS;
                EnterState(UPLOAD_STATE_WAIT_RECONNECTING);
            });
        return;
    case UPLOAD_STATE_WAIT_RECONNECTING:
        if (Passed(m_reconnectDeadline, now)) {
            // Two deadlines start together: the first says when to build a new connection, the
            // second when to ask for a manual power cycle.
            m_reconnectDeadline = now + RECONNECT_MS;
            m_giveUpDeadline = now + m_rules.giveUpMs;
            ShowProgress(WithDeviceName("Reconnecting to '%s'"), 50);
            EnterState(UPLOAD_STATE_RECONNECTING);
        } else {
            // Runs from 25 towards 50 in steps of 5. With half of START_UP_MS left, done is 12,
            // which holds two steps and gives 35; 50 itself appears when the next state begins.
            device->SetDialogProgress(AvocetUpdateFiles::ScaleProgress(int32_t(m_reconnectDeadline - now), START_UP_MS,
                                                                       25, 50, 5));
        }
        return;
    case UPLOAD_STATE_USER_REBOOTING:
        // While the operator is being asked, both deadlines move ahead on each tick. The full
        // periods therefore begin to run when the state changes, however long the answer takes.
        m_reconnectDeadline = now + USER_RECONNECT_MS;
        m_giveUpDeadline = now + USER_GIVE_UP_MS;
        return;
    case UPLOAD_STATE_RECONNECTING:
        Reconnecting(now);
        return;
    case UPLOAD_STATE_PREPARE_RESULT:
        // Asks for the version again over the new connection. It goes to m_after, so the final
        // message can show both versions.
        m_steps.Post([this] { m_stepOk = m_service && m_service->sendUploadGetInfo(m_after, m_stepText); },
                     [this, task] {
                         if (!m_stepOk) {
                             Fail("Error storing file\n\n" + m_stepText);
                             return;
                         }
                         // The link leaves the upload mode before the resync is asked for, since
                         // the unit's data are read again over the link. The service is no longer
                         // needed: what it reported is in m_before and m_after.
                         FinishUpload();
                         task->RequestResync();
                         EnterState(UPLOAD_STATE_OBTAIN_RESULT);
                     });
        return;
    case UPLOAD_STATE_OBTAIN_RESULT:
        // The success message waits until the unit's data have been read again, so the operator
        // does not go back to a page with old values.
        if (task->IsSynchronized())
            EnterState(UPLOAD_STATE_RESULT);
        return;
    case UPLOAD_STATE_RESULT: {
        char text[600];
        // Both versions come from the unit's own answers before and after the update and not from
        // the archive's records.
        std::snprintf(text, sizeof text,
                      "Finished\n\n'%s' firmware has been updated\nfrom version %i.%i.%02i (svn:%i)\nto version "
                      "%i.%i.%02i (svn:%i)",
                      device->GetDeviceName().c_str(), int(m_before.number[0]), int(m_before.number[1]),
                      int(m_before.number[2]), int(m_before.number[3]), int(m_after.number[0]), int(m_after.number[1]),
                      int(m_after.number[2]), int(m_after.number[3]));
        ShowDeviceMessage(text, false);
        // Opens the way for the next upload or log fetch, which both start from the idle state.
        EnterState(UPLOAD_STATE_IDLE);
        return;
    }
    default:
        // Outside develop mode a state with no case here is passed over without a message.
        if (Develop()) {
            char text[64];
            std::snprintf(text, sizeof text, "State %i not implemented", int(state));
            EnterState(UPLOAD_STATE_ERROR);
            ShowDeviceMessage(text, true);
        }
        return;
    }
}

// The power-cycle question first, then in the same tick the reconnect or the connection check.
void AvocetUpdatePage::Reconnecting(uint32_t now)
{
    DeviceBaseBall* device = Device();
    // There is no return after the question, so the attempts to connect go on in this tick even
    // when the state has just become USER_REBOOTING.
    if (Passed(m_giveUpDeadline, now)) {
        ShowDeviceMessage(WithDeviceName("Please power '%s' off and on manually.\nThen press OK"), true);
        EnterState(UPLOAD_STATE_USER_REBOOTING);
    } else if (device) {
        device->SetDialogProgress(AvocetUpdateFiles::ScaleProgress(int32_t(m_giveUpDeadline - now), USER_GIVE_UP_MS,
                                                                   50, 75, 5));
    }
    // Remembered for the second part below. If the question was put in this tick and the unit
    // answers the check after all, the upload goes on without waiting for the OK.
    const int16_t asked = GetUploadState();
    if (Passed(m_reconnectDeadline, now)) {
        SysLog::Write("HvcomHvMsgSWUpload::sendUploadCheckReConnect(): new reconnect");
        // A new attempt starts from a new service, and the old one is disconnected first.
        CloseUploadService();
        DeviceHost* host = m_rules.rediscovers ? DeviceHost::Get() : nullptr;
        // Discovery runs before the new service is made, for units whose rules ask for it.
        if (host)
            host->DetectDevices();
        if (!m_service && device)
            m_service.reset(device->NewHvMsgSWUploadService());
        // Also when discovery left no service to try: the next attempt waits its turn.
        m_reconnectDeadline = now + RECONNECT_AGAIN_MS;
        // m_stepDeadline is the posted work's own copy. The call may leave another time in it, and
        // the second part takes that over, so m_reconnectDeadline is written outside the posted
        // work alone.
        m_stepDeadline = m_reconnectDeadline;
        // The outcome is not acted on here; a connection check on a later tick decides whether the
        // unit is back.
        m_steps.Post([this] { m_stepOk = m_service && m_service->sendUploadReconnect(m_stepDeadline); },
                     [this] { m_reconnectDeadline = m_stepDeadline; });
        return;
    }
    m_stepDeadline = m_reconnectDeadline;
    m_steps.Post([this] { m_stepOk = m_service && m_service->sendUploadCheckConnect(m_stepDeadline); },
                 [this, asked] {
                     m_reconnectDeadline = m_stepDeadline;
                     const int16_t state = GetUploadState();
                     // The state is read again because it can have changed while the check ran. A
                     // result counts in RECONNECTING or in the state it was asked in; in another
                     // state it is dropped, so that it cannot revive an upload that has ended.
                     if (!m_stepOk || (state != UPLOAD_STATE_RECONNECTING && state != asked))
                         return;
                     ShowProgress(WithDeviceName("Retrieving data from '%s'"), 75);
                     EnterState(UPLOAD_STATE_PREPARE_RESULT);
                 });
}

// ---- the system log ------------------------------------------------------------------------------------

void AvocetUpdatePage::HandleSyslogFileTransfer()
{
    AvocetSyncTask* task = Task();
    if (!task || !m_steps.IsIdle() || IsFetchingLog() || GetUploadState() != UPLOAD_STATE_IDLE)
        return;
    // Marks the fetch as begun while m_syslogPolls is still negative, since polling starts only
    // once the download runs.
    m_syslogStarting = true;
    // This is the task's own upload mode and not the page's firmware mode, so m_uploadActive stays
    // untouched and LeaveUploadMode does not end it. EndSyslog and CancelSyslog do, by
    // acknowledging.
    m_steps.Post([this, task] { m_stepOk = task->EnterUploadMode(); },
                 [this, task] {
                     m_syslogStarting = false;
                     DeviceBaseBall* device = Device();
                     char address[32] = {};
                     // Where the task has no address text, the address comes from the unit's
                     // stored system word.
                     if (!task->GetIpAddressText(address, sizeof address) && device)
                         std::snprintf(address, sizeof address, "%s",
                                       AvocetDevice::FormatIpAddress(
                                           static_cast<uint32_t>(device->GetParamValue(0, 1, P_ADDRESS))).c_str());
                     const std::string folder = UpdateFolder();
                     LocalTime today;
                     LocalTime::FromTime(LocalTime::Now(), today);
                     // The name is claimed by creating its file, so that no file is ever written over;
                     // a folder that takes no file leaves the name unclaimed and the transfer refused.
                     m_syslogClaimed = false;
                     m_syslogName = AvocetUpdateFiles::SyslogFileName(
                         device ? device->GetTypeName() : std::string(), device ? int(device->GetDeviceInfo()) : 0,
                         today.year, today.month, today.day, [this, &folder](const std::string& name) {
                             const Folders::NewFile made =
                                 Folders::CreateNewFile(SyncTransfer::JoinPath(folder.c_str(), name.c_str()));
                             m_syslogClaimed = made == Folders::NewFile::CREATED;
                             // Only a name that is taken moves the counter on: with 0000 and 0001
                             // present, 0002 is created. Another failure ends the search at once,
                             // as a higher number would not help in a folder that takes no file.
                             return made == Folders::NewFile::TAKEN;
                         });
                     const std::string path = SyncTransfer::JoinPath(folder.c_str(), m_syslogName.c_str());
                     m_syslogPath = path;
                     std::string error;
                     // The name is empty when all 10000 counters of the day are used; the download
                     // is then not tried.
                     if (m_syslogName.empty() || !task->StartDownload(device ? device->GetDeviceType() : 0, address,
                                                                      SYSLOG_REMOTE, path.c_str(), error)) {
                         SysLog::Write("HandleSyslogFileTransfer failed: UISendDownloadStream return error %s",
                                       error.c_str());
                         EndSyslog(false);
                         return;
                     }
                     // From here on Tick polls the download instead of calling Step.
                     m_syslogPolls = 0;
                     m_syslogNextPoll = TickClock::NowMs() + SYSLOG_POLL_MS;
                 });
}

void AvocetUpdatePage::PollSyslog(uint32_t now)
{
    AvocetSyncTask* task = Task();
    if (!task || !Passed(m_syslogNextPoll, now))
        return;
    // Counts the polls, which are at least SYSLOG_POLL_MS apart; SYSLOG_POLLS of them are the time
    // limit. The status is looked at before the limit, so a download that is done at the last poll
    // still counts as stored.
    ++m_syslogPolls;
    m_syslogNextPoll = now + SYSLOG_POLL_MS;
    const uint8_t status = task->GetTransferStatus();
    UiTheme* theme = UiTheme::Current();
    if (status == AvocetSyncTask::TRANSFER_DONE) {
        DeviceHost* host = DeviceHost::Get();
        const std::string folder = UpdateFolder();
        const std::string shown =
            host ? host->ShortenPath(folder, SYSLOG_FOLDER_PX, theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr)
                 : folder;
        EndSyslog(true);
        ShowPageMessage("Finished\n\nThe Syslog file was stored as\n" + m_syslogName + "\nIn " + shown + "\n",
                        m_rules.syslogDoneSymbol ? DialogBall::SYMBOL_INFORMATION : DialogBall::SYMBOL_NONE);
    } else if (status == AvocetSyncTask::TRANSFER_FAILED) {
        // Asked before EndSyslog, which posts the cancelling of the very transfer this answer
        // belongs to.
        const bool denied = task->IsAccessDenied();
        EndSyslog(false);
        if (denied)
            ShowPageMessage("Error\n\nThe log file could not be stored at\n" + m_folder.Text() + "\nWrite access denied.",
                            DialogBall::SYMBOL_WARNING);
        else
            ShowPageMessage("Error\n\nCould not transfer file.", DialogBall::SYMBOL_WARNING);
    } else if (m_syslogPolls >= SYSLOG_POLLS) {
        EndSyslog(false);
        ShowPageMessage("Transferring file timed out.", DialogBall::SYMBOL_WARNING);
    }
}

// A fetch that did not store its file is cancelled on the worker and its file removed, both before
// the link leaves the upload mode, so that no partial or empty log stays under the name.
void AvocetUpdatePage::EndSyslog(bool stored)
{
    // Stops the polling first, so that Tick does not look at the ended transfer again.
    m_syslogPolls = -1;
    AvocetSyncTask* task = Task();
    if (!task)
        return;
    if (stored) {
        // The file is complete and stays, so nothing is cancelled and the link is simply released.
        task->AcknowledgeUpload();
        return;
    }
    // Keeps the fetch marked as running until the cancelling is done; the log button and an upload
    // wait for that.
    m_syslogEnding = true;
    m_steps.Post([this] { CancelSyslog(); }, [this] { m_syslogEnding = false; });
}

void AvocetUpdatePage::CancelSyslog()
{
    // Reads m_task and does not call Task(), because this also runs as posted work, away from the
    // page's own calls.
    AvocetSyncTask* task = m_task.load();
    if (task) {
        task->CancelTransfer();
        // The link's thread ends a cancelled transfer within the file client's step; the bound
        // only guards against a thread that no longer runs.
        for (uint32_t waited = 0; task->IsTransferring() && waited < TRANSFER_END_LIMIT_MS;
             waited += TRANSFER_END_POLL_MS)
            SleepMs(TRANSFER_END_POLL_MS);
    }
    // Deletes a file only if this fetch created it. The wait above comes first, so that the
    // transfer is normally no longer writing to the file when it is removed.
    if (m_syslogClaimed)
        Folders::DeleteFile(m_syslogPath);
    // Cleared so that a later call does not delete the path again.
    m_syslogClaimed = false;
    if (task)
        task->AcknowledgeUpload();
}
