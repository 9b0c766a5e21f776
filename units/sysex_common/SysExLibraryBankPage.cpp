/*
 * Lets the user copy, rename and delete a unit's preset banks and exchange them with files on
 * disk. A button press records what is to be done in m_pending, with its source, destination or
 * file name, and then opens a question or the keyboard. The reply comes back through Notify, and
 * Answer or EnterName carries out the recorded action on the unit's task. Tick watches the task
 * for changed bank directories and for the end of a transfer that makes a new file. The lists are
 * filled from the task and the folder, for the preset type stored in the device ball.
 */
#include "units/sysex_common/SysExLibraryBankPage.h"

#include "device/DeviceHost.h"
#include "device/avocet/AvocetBankFiles.h"
#include "platform/posix/Folders.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "units/sysex_common/SysExLibraryLists.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <algorithm>

namespace {

constexpr UiColor COPY_COLOR = THEME_RED;

}  // namespace

// ---- the page ------------------------------------------------------------------------------------

SysExLibraryBankPage::SysExLibraryBankPage(const SysExBankFileRecord& record) : m_record(record) {}

SysExLibraryBankPage::~SysExLibraryBankPage() = default;

// Gives 1, the engine type, until Create has found the device ball among the page's ancestors.
int SysExLibraryBankPage::Type() const
{
    return m_ball ? m_ball->m_selectedPresetType : 1;
}

// Null without a device ball; callers check it before they talk to the unit.
SysExUnitTask* SysExLibraryBankPage::Task() const
{
    return m_ball ? m_ball->GetUnitTask() : nullptr;
}

bool SysExLibraryBankPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                                  UiBall* parent)
{
    // Takes the nearest ancestor that is a unit ball. The search stops at the first hit, and
    // m_ball stays null when there is none.
    for (UiBall* b = parent; b && !m_ball; b = b->GetParent())
        m_ball = dynamic_cast<SysExUnitBall*>(b);
    if (!AddPage(id, "Bank", tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent))
        return false;
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    // The engine-only page has no preset-type strip: its panes start at the left.
    const bool engineOnly = m_record.engineOnly;
    const int32_t left = engineOnly ? 10 : 85;
    // With the strip, the From pane spans x 85 to 300 and the To pane starts at 310. Engine-only,
    // From runs from 10 to 300 - 75 + 30 = 255 and To starts at 265, so the gap of 10 stays and
    // From grows from 215 to 245 wide.
    const int32_t shift = engineOnly ? -75 : 0;
    // The four tabs take consecutive ids, 1002 to 1005 with the strip and 1000 to 1003 without.
    // The same id can therefore mean different controls in the two layouts.
    const int32_t tabBase = engineOnly ? ENGINE_ONLY_FIRST_TAB : static_cast<int32_t>(ID_FROM_BANK);
    bool ok = true;
    if (!engineOnly) {
        ok = m_selector.Create(12, 0, 60, h, COLOR_INSET, PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM, this);
        ok = m_system.Create(ID_SYSTEM, "System", 4, 22, 4, COLOR_FACE, &m_selector) && ok;
        ok = m_engine.Create(ID_ENGINE, "Engine", 4, 98, 4, COLOR_FACE, &m_selector) && ok;
    }
    const UiRect from(left, 90, 300 + shift + (engineOnly ? 30 : 0), h);
    const UiRect to(310 + shift + (engineOnly ? 30 : 0), 90, w - 60, h);
    // `ok` stands last in these conditions, so a failed control does not keep the later ones from
    // being created, yet the failure still reaches the return value.
    ok = m_fromBank.AddPage(tabBase, "From", 95 + shift, 20, 4, COLOR_BACKGROUND, from, this) && m_fromBank.LayoutPane() && ok;
    ok = m_fromFile.AddPage(tabBase + 1, "From", 151 + shift, 20, 4, COLOR_BACKGROUND, from, this) && m_fromFile.LayoutPane(true) && ok;
    ok = m_toBank.AddPage(tabBase + 2, "To", to.left + 10, 20, 4, COLOR_BACKGROUND, to, this) && m_toBank.LayoutPane() && ok;
    ok = m_toFile.AddPage(tabBase + 3, "To", to.left + 66, 20, 4, COLOR_BACKGROUND, to, this) && m_toFile.LayoutPane(true) && ok;
    m_fromBank.Tab().SetTexts("From", "Bank", nullptr);
    m_fromFile.Tab().SetTexts("From", "File", nullptr);
    m_toBank.Tab().SetTexts("To", "Bank", nullptr);
    m_toFile.Tab().SetTexts("To", "File", nullptr);
    ok = m_copy.Create(engineOnly ? ENGINE_ONLY_COPY : static_cast<int32_t>(ID_COPY), "Copy", w - 76, 10, 5, COLOR_FACE, this) && ok;
    m_copy.SetTexts("Copy", "Bank", nullptr);
    m_copy.SetColor(COLOR_FACE, COPY_COLOR, 255);
    ok = m_column.Create(w - 60, 90, 60, h - 90, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    if (!engineOnly)
        ok = m_rename.Create(ID_RENAME, "Rename", 4, h - 90 - 126, 4, COLOR_FACE, &m_column) && ok;
    ok = m_delete.Create(engineOnly ? ENGINE_ONLY_DELETE : static_cast<int32_t>(ID_DELETE), "Delete", 4, h - 90 - 70, 4, COLOR_FACE,
                         &m_column) && ok;
    ok = m_name.Create(ID_NAME, "File name", FILE_NAME_MAX, 85, 15, NAME_LINE_WIDTH, COLOR_FACE, this) && ok;
    m_name.SetVisible(false);
    // Both sides start on banks, which satisfies the rule that at most one side shows files. The
    // file list is then not read until a file tab is opened.
    m_fromFile.SetActive(false);
    m_toFile.SetActive(false);
    m_fromBank.SetActive(true);
    m_toBank.SetActive(true);
    return ok;
}

// An empty result means there is no device host or the family names no folder; RefreshFileList
// then lists nothing.
std::string SysExLibraryBankPage::GetFolder() const
{
    DeviceHost* host = DeviceHost::Get();
    return host && m_record.folder ? host->GetDataPathOf(m_record.folder) : std::string();
}

bool SysExLibraryBankPage::PathOf(const std::string& name, std::string& path) const
{
    return AvocetBankFiles::JoinInFolder(GetFolder(), name, path);
}

void SysExLibraryBankPage::SetPresetType(int type)
{
    if (!m_ball || type == m_ball->m_selectedPresetType)
        return;
    // The type is kept in the device ball, not in the page. Anything but 0 is stored as 1, so the
    // value can index the two suffixes.
    m_ball->m_selectedPresetType = static_cast<uint8_t>(type == 0 ? 0 : 1);
    RefreshLists();
}

void SysExLibraryBankPage::FillBankLists()
{
    SysExUnitTask* task = Task();
    if (!task)
        return;
    const SysExLibraryLists::Take every{false, false, true};
    for (BankSubPage* pane : {&m_fromBank, &m_toBank}) {
        // The selection is remembered by bank number, not by row, and read before SetRows replaces
        // the rows, since banks may have moved in the new list. -1 stands for no selection.
        const int selected = pane->List().GetSelectedRow() ? pane->List().GetSelectedRow()->GetNumber() : -1;
        auto fill = SysExLibraryLists::FillBanks(*task, Type(), every, selected);
        pane->List().SetRows(std::move(fill.rows), fill.selection);
    }
}

void SysExLibraryBankPage::RefreshLists()
{
    m_system.SetSelected(Type() == 0);
    m_engine.SetSelected(Type() == 1);
    // The count is taken before the lists are filled, so a change counted later still differs from
    // m_bankChanges and makes Tick fill them again.
    if (SysExUnitTask* task = Task())
        m_bankChanges = task->GetBankDirChangeCount();
    FillBankLists();
    // Reading the folder is put off while neither side shows files; PressTab does it when a file
    // tab opens.
    if (!FromShowsFiles() && !ToShowsFiles())
        m_fileListStale = true;
    else
        RefreshFileList();
}

void SysExLibraryBankPage::RefreshFileList()
{
    m_fileListStale = false;
    const std::string folder = GetFolder();
    // The folder is created at the first refresh that knows its path, and this is tried once per
    // page. An empty path leaves the flag set for a later refresh.
    if (m_folderNotMade && !folder.empty()) {
        m_folderNotMade = false;
        Folders::CreateFolder(folder);
    }
    const char* suffix = m_record.suffixes[Type() == 0 ? 0 : 1];
    std::vector<std::string> listed;
    if (!folder.empty() && suffix)
        Folders::ListFiles(folder, std::string("*") + suffix, listed);
    // Without a folder or a suffix `listed` is empty, so both panes are emptied instead of keeping
    // files of the other preset type.
    m_files.clear();
    for (const std::string& name : listed)
        if (AvocetBankFiles::IsPlainFileName(name))
            m_files.push_back(name);
    // Byte order: a name that is a prefix of another comes first, upper case before lower.
    std::stable_sort(m_files.begin(), m_files.end());
    for (FileSubPage* pane : {&m_fromFile, &m_toFile}) {
        pane->List().SetShownSuffix(suffix ? suffix : "");
        pane->List().SetFiles(m_files, pane == &m_toFile);
        pane->FollowList();
    }
}

// The reply arrives later through Notify, so callers set m_pending and the bank or file it
// concerns before asking.
void SysExLibraryBankPage::Ask(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Ask(this, text);
}

void SysExLibraryBankPage::Warn(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Warn(this, text);
}

void SysExLibraryBankPage::OpenKeyboard(const char* label, const std::string& text, int32_t maxLength)
{
    DeviceHost* host = DeviceHost::Get();
    const int32_t rootHeight = host ? host->GetRootHeight() : FindRoot()->Height();
    m_name.SetLabel(label);
    m_name.SetMaxLength(maxLength);
    m_name.SetText(text.c_str());
    m_name.OpenQwerty(0, rootHeight, -1, NAME_LINE_WIDTH);
    m_name.SetKeypadOwner(this);
    // Notify takes a keypad-closed notification as this page's own only while this flag is set.
    m_keyboardOpen = true;
    m_lastMessage = label;
}

// Expects the ids ID_FROM_BANK to ID_TO_FILE in both layouts; Notify translates the pressed tab
// into them, whatever id the tab itself carries.
void SysExLibraryBankPage::PressTab(int32_t id)
{
    switch (id) {
    case ID_FROM_BANK:
        m_fromBank.SetActive(true);
        m_fromFile.SetActive(false);
        break;
    case ID_FROM_FILE:
        m_fromFile.SetActive(true);
        m_fromBank.SetActive(false);
        // Opening files on the From side turns the To side back to banks, as there is no copy from
        // file to file. ID_TO_FILE does the same the other way round.
        if (ToShowsFiles()) {
            m_toFile.SetActive(false);
            m_toBank.SetActive(true);
            m_rename.SetVisible(true);
        }
        if (m_fileListStale)
            RefreshFileList();
        break;
    case ID_TO_BANK:
        m_toBank.SetActive(true);
        m_toFile.SetActive(false);
        m_rename.SetVisible(true);
        break;
    case ID_TO_FILE:
        m_toFile.SetActive(true);
        m_toBank.SetActive(false);
        // Rename works on the bank selected on the To side, so it is hidden while that side shows
        // files.
        m_rename.SetVisible(false);
        if (FromShowsFiles()) {
            m_fromFile.SetActive(false);
            m_fromBank.SetActive(true);
        }
        if (m_fileListStale)
            RefreshFileList();
        break;
    default:
        break;
    }
}

// The visible panes decide the kind of copy: files on the To side mean bank to file, files on the
// From side mean file to bank, otherwise bank to bank. A missing selection ends the press without
// a question.
void SysExLibraryBankPage::PressCopy()
{
    const BankInfo* fromBank = GetFromBankList().GetSelectedRow();
    const BankInfo* toBank = GetToBankList().GetSelectedRow();
    if (ToShowsFiles()) {
        if (!fromBank)
            return;
        m_pending = PENDING_TO_FILE;
        // The bank number is stored now, because Answer uses the stored number and not the row
        // selected by then.
        m_source = static_cast<uint8_t>(fromBank->GetNumber());
        const FileListBox& list = GetToFileList();
        // The new-file row has no name yet, so the keyboard comes first and EnterName asks the
        // question afterwards.
        m_toNewFile = list.IsNewFileRow(list.m_selected);
        if (m_toNewFile) {
            OpenKeyboard("File name", "", FILE_NAME_MAX);
            return;
        }
        const std::string* file = list.GetSelectedFile();
        if (!file)
            return;
        m_pendingFile = *file;
        Ask("Overwrite '" + GetToFileList().GetItemText(list.m_selected) + "' file on disk\nwith bank '"
            + fromBank->GetName() + "'?");
        return;
    }
    if (FromShowsFiles()) {
        const std::string* file = GetFromFileList().GetSelectedFile();
        if (!file || !toBank)
            return;
        m_pending = PENDING_FROM_FILE;
        m_destination = static_cast<uint8_t>(toBank->GetNumber());
        m_pendingFile = *file;
        Ask("Overwrite bank '" + toBank->GetName() + "'\nwith '" + GetFromFileList().GetItemText(GetFromFileList().m_selected)
            + "' file on disk?");
        return;
    }
    // Copying a bank onto itself is ignored.
    if (!fromBank || !toBank || fromBank->GetNumber() == toBank->GetNumber())
        return;
    m_pending = PENDING_COPY;
    m_source = static_cast<uint8_t>(fromBank->GetNumber());
    m_destination = static_cast<uint8_t>(toBank->GetNumber());
    Ask("Overwrite bank '" + toBank->GetName() + "'\nwith bank '" + fromBank->GetName() + "'?");
}

void SysExLibraryBankPage::PressRename()
{
    const BankInfo* bank = GetToBankList().GetSelectedRow();
    // The first user bank keeps its name.
    if (!OffersRename() || ToShowsFiles() || !bank || bank->GetNumber() == FIRST_USER_BANK)
        return;
    m_pending = PENDING_RENAME;
    // The bank to rename is fixed here, before the keyboard opens with its current name as the
    // text to edit.
    m_destination = static_cast<uint8_t>(bank->GetNumber());
    OpenKeyboard("Bank name", bank->GetName(), BANK_NAME_MAX);
}

// Deletes whatever the To side shows, a file or a bank; the From side plays no part.
void SysExLibraryBankPage::PressDelete()
{
    if (ToShowsFiles()) {
        const std::string* file = GetToFileList().GetSelectedFile();
        if (!file)
            return;
        m_pending = PENDING_DELETE;
        m_destination = 0;
        m_pendingFile = *file;
        Ask("Delete file '" + GetToFileList().GetItemText(GetToFileList().m_selected) + "'?");
        return;
    }
    const BankInfo* bank = GetToBankList().GetSelectedRow();
    if (!bank)
        return;
    m_pending = PENDING_DELETE;
    m_destination = static_cast<uint8_t>(bank->GetNumber());
    Ask("Delete bank '" + bank->GetName() + "'?\n\nAll presets in the bank will be deleted.");
}

// For a new file the typed name leads on to a question, and the copy starts in Answer. A bank
// rename is sent at once, without a question.
void SysExLibraryBankPage::EnterName(const std::string& text)
{
    SysExUnitTask* task = Task();
    if (m_pending == PENDING_TO_FILE) {
        if (!AvocetBankFiles::IsValidTypedName(text)) {
            Warn(AvocetBankFiles::InvalidNameMessage(text));
            return;
        }
        const char* suffix = m_record.suffixes[Type() == 0 ? 0 : 1];
        // The name is checked as typed and the suffix of the preset type is added afterwards, so
        // m_pendingFile is the full file name while the question shows the typed text.
        m_pendingFile = text + (suffix ? suffix : "");
        if (const BankInfo* bank = GetFromBankList().GetSelectedRow())
            Ask("Save '" + text + "' file on disk\nwith bank '" + bank->GetName() + "'?");
        return;
    }
    if (m_pending == PENDING_RENAME && task && m_ball) {
        // The command's data is the bank number in one byte, then the name without a terminator,
        // cut to 32 bytes. Renaming bank 33 to Live sends 5 bytes: 33 and the four letters.
        std::string data(1, static_cast<char>(m_destination));
        data += text.substr(0, BANK_NAME_MAX);
        task->MediaCommand(1, Type(), PENDING_RENAME, 1, data.data(), static_cast<int>(data.size()));
        m_ball->ShowTransferWait("Bank rename");
    }
}

void SysExLibraryBankPage::Answer(int32_t button)
{
    // The dialog goes away for each button. Only Yes goes on, and without a task or a device ball
    // nothing is sent.
    m_dialog.Detach();
    Invalidate();
    SysExUnitTask* task = Task();
    if (button != DialogBall::ID_YES || !task || !m_ball)
        return;
    const int type = Type();
    std::string path;
    switch (m_pending) {
    case PENDING_COPY: {
        const char data[2] = {static_cast<char>(m_source), static_cast<char>(m_destination)};
        // PENDING_COPY is also the command number handed to the unit, as are PENDING_RENAME and
        // PENDING_DELETE, so these enum values cannot be renumbered freely. The data is source,
        // then destination: bank 33 over bank 35 sends 33, 35.
        task->MediaCommand(1, type, PENDING_COPY, 1, data, 2);
        m_ball->ShowTransferWait("Bank copy");
        return;
    }
    case PENDING_TO_FILE:
        if (!PathOf(m_pendingFile, path))
            return;
        task->DownloadBankToFile(type, m_source, path.c_str());
        m_ball->ShowBusyWait(m_record.bankToFile);
        // The transfer is only started here, so a new file cannot be listed yet; Tick reads the
        // folder again once the transfer has ended. An overwritten file is in the list already.
        if (m_toNewFile)
            m_refreshAfterTransfer = true;
        return;
    case PENDING_FROM_FILE:
        if (!PathOf(m_pendingFile, path))
            return;
        task->UploadBankFromFile(type, path.c_str(), m_destination);
        m_ball->ShowBusyWait(m_record.fileToBank);
        return;
    case PENDING_DELETE:
        if (ToShowsFiles()) {
            // The delete is tried only when the name gives a path inside the folder; either
            // failure shows the same warning. The list is read again in both cases, so it shows
            // what the folder really holds.
            if (!PathOf(m_pendingFile, path) || !Folders::DeleteFile(path))
                Warn("Could not delete file.");
            RefreshFileList();
            return;
        }
        {
            const char data[1] = {static_cast<char>(m_destination)};
            task->MediaCommand(1, type, PENDING_DELETE, 1, data, 1);
        }
        m_ball->ShowTransferWait("Bank clearing");
        return;
    default:
        return;
    }
}

bool SysExLibraryBankPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument != 0) {
        RefreshLists();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_KEYPAD_CLOSED && m_keyboardOpen) {
        m_keyboardOpen = false;
        // Only argument 1, Enter, uses the text; closing the keyboard in another way drops it.
        if (argument == 1)
            EnterName(m_name.Text());
        return true;
    }
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);
    // Controls are matched by address, not by id, because the layouts share numbers: 1004 is the
    // To Bank tab in one and Copy in the other.
    for (FlipPageBall* pane : {static_cast<FlipPageBall*>(&m_fromBank), static_cast<FlipPageBall*>(&m_fromFile),
                               static_cast<FlipPageBall*>(&m_toBank), static_cast<FlipPageBall*>(&m_toFile)})
        if (sender == &pane->Tab()) {
            PressTab(pane == &m_fromBank ? ID_FROM_BANK : pane == &m_fromFile ? ID_FROM_FILE
                     : pane == &m_toBank ? ID_TO_BANK : ID_TO_FILE);
            return true;
        }
    if (sender == &m_system || sender == &m_engine) {
        SetPresetType(sender == &m_system ? 0 : 1);
        return true;
    }
    if (sender == &m_copy) {
        PressCopy();
        return true;
    }
    if (sender == &m_rename) {
        PressRename();
        return true;
    }
    if (sender == &m_delete) {
        PressDelete();
        return true;
    }
    // The dialog's buttons are recognised by id, after the page's own controls have been ruled
    // out.
    const int32_t id = sender->GetId();
    if (id == DialogBall::ID_YES || id == DialogBall::ID_NO || id == DialogBall::ID_OK) {
        Answer(id);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SysExLibraryBankPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    if (m_name.IsKeypadClosed())   // hidden, so the tree does not tick it: it drops its keypad here
        changed = m_name.Tick(count, now) || changed;
    SysExUnitTask* task = Task();
    // A hidden page skips the checks below; RefreshLists catches up on bank changes when the page
    // is shown again.
    if (!task || !IsVisible())
        return changed;
    // Changes are left alone until the task is synchronized. The count still differs then, so the
    // refill is delayed and not lost.
    if (task->IsSynchronized() && task->GetBankDirChangeCount() != m_bankChanges) {
        m_bankChanges = task->GetBankDirChangeCount();
        FillBankLists();
        changed = true;
    }
    const int16_t progress = task->GetTransfer().GetProgress();
    // Waits until the transfer is inactive and its progress is negative or at least 100; at 40,
    // for example, the refresh stays pending.
    if (m_refreshAfterTransfer && !task->GetTransfer().IsActive() && (progress < 0 || progress >= 100)) {
        m_refreshAfterTransfer = false;
        // Marked stale first, so that if no side shows files now, the next file tab opened reads
        // the folder.
        m_fileListStale = true;
        if (FromShowsFiles() || ToShowsFiles())
            RefreshFileList();
        changed = true;
    }
    return changed;
}
