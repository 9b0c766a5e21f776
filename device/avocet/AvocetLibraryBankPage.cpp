/*
 * Copies user banks between the unit and files on disk, and deletes either. PressCopy and
 * PressDelete check the selection, note the job in the pending fields and ask; nothing runs until
 * a Yes reaches Answer, which calls RunPending. Transfers and bank deletions then continue in
 * m_sequence, polled by Tick, while a file is deleted at once. SetFileToBankMode chooses which
 * pair of panes is active, and that mode decides what Copy and Delete act on. The bank lists come
 * from a copy of the task's directory, the file lists from the preset folder.
 */
#include "device/avocet/AvocetLibraryBankPage.h"

#include "device/avocet/AvocetBankFiles.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetLibraryLists.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetSyncTask.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTickDemand.h"

namespace {

constexpr UiColor COPY_COLOR = THEME_RED;

// The search starts at the ball itself and climbs through its parents; null when none of them is
// an AvocetDevice.
AvocetDevice* FindDevice(UiBall* ball)
{
    for (; ball; ball = ball->GetParent())
        if (auto* device = dynamic_cast<AvocetDevice*>(ball))
            return device;
    return nullptr;
}

// The quoted name, as the page's questions show it; never a format.
std::string Quote(const std::string& before, const std::string& name, const std::string& after)
{
    return before + name + after;
}

}  // namespace

// ---- page ----

const AvocetLibraryBankPage::TypeColumn AvocetLibraryBankPage::SCENE_ROUTING_COLUMN = {
    12, 0, 60, 0, 22, 85, 2, {{{2, 1001, "Scene"}, {3, 1002, "Routing"}}},
};

// Neither device nor task is known yet: Create gives the sequence its type name, and RunPending
// gives the link its task.
AvocetLibraryBankPage::AvocetLibraryBankPage() : m_link(nullptr), m_sequence(m_link, "") {}

AvocetLibraryBankPage::~AvocetLibraryBankPage() = default;

bool AvocetLibraryBankPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                                   UiBall* parent)
{
    // Looked up once and kept. Without a device the page is still built, but the copy, delete and
    // type buttons do nothing.
    m_device = FindDevice(parent);
    (void)tabStyle;
    // A failure here ends the creation, as everything below is a child of this page; later
    // failures are only gathered in ok.
    if (!AddPage(id, "Bank", tabX, tabY, 3, COLOR_BACKGROUND, page, parent))
        return false;
    if (m_device) {
        m_sequence.SetTypeName(m_device->GetTypeName().c_str());
    }
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const TypeColumn& column = *m_column;
    bool ok = m_typePanel.Create(column.x, column.y, column.width, h - column.heightLess, 4,
                                 PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM, this);
    for (int b = 0; b < column.count; ++b) {
        const AvocetLibraryBasePage::TypeButton& type = column.buttons[static_cast<size_t>(b)];
        // The buttons stand 56 pixels apart: with a firstButtonY of 22 the second is at 78.
        ok = m_typeButtons[static_cast<size_t>(b)].Create(type.id, type.text, 4, column.firstButtonY + 56 * b, 4, 3,
                                                          &m_typePanel) && ok;
    }
    ok = m_folderText.CreateText(85, 15, w - 165, 40, "", nullptr, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    // The panes run from y 135 to the bottom, the From panes 210 wide; the To tabs stand 10 and 70
    // pixels right of the From panes.
    const int32_t fromX = column.listX, toX = column.listX + 220;
    // With a listX of 85 the From panes span 85 to 295 and the To panes start at 305. The To panes
    // end at w - 65, 10 pixels short of the Copy and Delete buttons. Both panes of a side share
    // one rectangle, since only one of them is active at a time.
    const UiRect from(fromX, 135, fromX + 210, h);
    const UiRect to(toX, 135, w - 65, h);
    ok = m_fromBank.AddPage(ID_FROM_BANK, "From", fromX, 75, 4, COLOR_BACKGROUND, from, this) && m_fromBank.LayoutPane()
         && ok;
    ok = m_fromFile.AddPage(ID_FROM_FILE, "From", fromX + 60, 75, 4, COLOR_BACKGROUND, from, this)
         && m_fromFile.LayoutPane(true) && ok;
    ok = m_toBank.AddPage(ID_TO_BANK, "To", toX, 75, 4, COLOR_BACKGROUND, to, this) && m_toBank.LayoutPane() && ok;
    ok = m_toFile.AddPage(ID_TO_FILE, "To", toX + 60, 75, 4, COLOR_BACKGROUND, to, this) && m_toFile.LayoutPane(true)
         && ok;
    m_fromBank.Tab().SetTexts("From", "Bank", nullptr);
    m_fromFile.Tab().SetTexts("From", "File", nullptr);
    m_toBank.Tab().SetTexts("To", "Bank", nullptr);
    m_toFile.Tab().SetTexts("To", "File", nullptr);
    ok = m_copy.Create(ID_COPY, "Copy", w - 55, 75, 4, 3, this) && ok;
    m_copy.SetTexts("Copy", "Bank", nullptr);
    m_copy.SetColor(999, COPY_COLOR, 255);
    ok = m_delete.Create(ID_DELETE, "Delete", w - 55, h - 70, 4, 3, this) && ok;
    ok = m_fileName.Create(ID_FILE_NAME, "File name", static_cast<int32_t>(AvocetBankFiles::TYPED_NAME_MAX), 85, 15,
                           FILE_NAME_LINE_WIDTH, 1, this) &&
         ok;
    // The field stays hidden because it serves only to open the keyboard and hold the typed name.
    m_fileName.SetVisible(false);
    if (m_device) {
        for (auto* pane : {&m_fromBank, &m_toBank})
            pane->List().SetNames(m_device->GetDeviceType(), m_device->GetLibraryButtonType1(),
                                  m_device->GetLibraryButtonType3());
    }
    // Settles which pane of each side is active; the page starts by copying from bank to file.
    SetFileToBankMode(false);
    return ok;
}

std::string AvocetLibraryBankPage::GetPresetFolder()
{
    // Built once and then reused. If the name or the data folder cannot be had it stays empty and
    // the next call tries again, so callers test for an empty result.
    if (m_folder.empty()) {
        std::string data;
        const char* name = GetFolderName();
        if (name && Folders::GetSpecialFolderPath(Folders::APP_DATA, data))
            m_folder = data + "/Helm/" + name + "/";
    }
    return m_folder;
}

void AvocetLibraryBankPage::RefreshLists()
{
    // Created before listing, so the folder exists the first time the page shows. A failure is
    // passed over here; PressCopy tests it and warns.
    const std::string folder = GetPresetFolder();
    if (!folder.empty())
        Folders::CreateFolder(folder);
    m_folderText.SetText(folder.c_str(), true);
    std::vector<std::string> names;
    const int type = m_device ? m_device->GetLibraryPresetType() : 0;
    const char* suffix = GetFileSuffix(type);
    // Without a folder or a suffix the names stay empty, and both file lists are cleared rather
    // than left with the previous type's files.
    if (!folder.empty() && suffix)
        Folders::ListFiles(folder, std::string("*") + suffix, names);
    std::vector<std::string> plain;
    // Only plain file names are offered, because a selected name is later joined to the folder to
    // be read, overwritten or deleted.
    for (const std::string& n : names)
        if (AvocetBankFiles::IsPlainFileName(n))
            plain.push_back(n);
    m_fromFile.List().SetFiles(plain, false);
    m_toFile.List().SetFiles(plain, true);
    m_fromFile.FollowList();
    m_toFile.FollowList();
    m_listsDirty = false;
}

// Fills the caller's copy and returns the current preset type as the task's directory numbers it.
// That number is for directory lookups only; file names and the sequence use the device's own
// type. Without a task the directory is left as it was passed and the device's type is returned.
int AvocetLibraryBankPage::CopyDirectory(AvocetPresetDirectory& directory)
{
    AvocetSyncTask* task = m_device ? m_device->GetAvocetTask() : nullptr;
    if (task)
        task->CopyDirectory(directory);
    const int type = m_device ? m_device->GetLibraryPresetType() : 0;
    return task ? task->DirectoryTypeOf(type) : type;
}

void AvocetLibraryBankPage::FillBankLists()
{
    if (!m_device)
        return;
    AvocetPresetDirectory directory;
    const int type = CopyDirectory(directory);
    const AvocetLibraryLists::Take allUser{false, false, true};
    auto from = AvocetLibraryLists::FillBanks(directory, type, allUser, m_device->GetSelectedBank(),
                                              m_device->GetLibraryPresetType());
    // Copied before the move below gives from.rows away. Both panes list the same banks and start
    // on the same selection.
    auto to = from;
    // A negative selection means that no row was picked, and the first row is taken instead.
    m_fromBank.List().SetRows(std::move(from.rows), from.selection < 0 ? 0 : from.selection);
    m_toBank.List().SetRows(std::move(to.rows), to.selection < 0 ? 0 : to.selection);
}

void AvocetLibraryBankPage::UpdateTypeButtons()
{
    if (!m_device)
        return;
    // Several buttons may be compared, but the device's type is the one source: the buttons only
    // mirror it.
    const int type = m_device->GetLibraryPresetType();
    for (int b = 0; b < m_column->count; ++b)
        m_typeButtons[static_cast<size_t>(b)].SetSelected(
            m_device->GetLibraryButtonType(m_column->buttons[static_cast<size_t>(b)].libraryButton) == type);
    FillBankLists();
    // A hidden page does not read the folder. The flag makes the next SetFileToBankMode do it, and
    // becoming active leads back here through Notify.
    if (IsVisible())
        RefreshLists();
    else
        m_listsDirty = true;
}

void AvocetLibraryBankPage::SetPresetType(int type)
{
    if (!m_device)
        return;
    // The type is stored first, because the buttons, the bank lists and the file suffix are all
    // read back from the device.
    m_device->SetLibraryPresetType(static_cast<uint8_t>(type));
    UpdateTypeButtons();
}

void AvocetLibraryBankPage::SetFileToBankMode(bool on)
{
    // The panes go in fixed pairs: on activates From File and To Bank, off activates From Bank and
    // To File. Picking a tab on one side therefore switches the other side too.
    m_fileToBank = on;
    // Hide before show, so each pane hears it was left before the other is shown.
    for (FlipPageBall* pane : {on ? static_cast<FlipPageBall*>(&m_fromBank) : &m_fromFile,
                               on ? static_cast<FlipPageBall*>(&m_toFile) : &m_toBank})
        pane->SetActive(false);
    for (FlipPageBall* pane : {on ? static_cast<FlipPageBall*>(&m_fromFile) : &m_fromBank,
                               on ? static_cast<FlipPageBall*>(&m_toBank) : &m_toFile})
        pane->SetActive(true);
    if (m_listsDirty)
        RefreshLists();
}

void AvocetLibraryBankPage::Warn(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Warn(this, text);
}

void AvocetLibraryBankPage::Ask(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Ask(this, text);
}

// Checks the file and unit names and hands both to the link, ready for RunPending. m_pendingType
// must be set before the call, since the unit's name depends on it. On false the user has already
// been warned, so callers just leave without asking.
bool AvocetLibraryBankPage::PrepareFiles(const std::string& fileName)
{
    std::string path;
    const char* unitName = GetUnitFileName(m_pendingType);
    if (!AvocetBankFiles::JoinInFolder(GetPresetFolder(), fileName, path) || !unitName ||
        !AvocetBankFiles::IsPlainFileName(unitName)) {
        Warn("Preset folder not valid");
        return false;
    }
    // Kept without its folder: deleting a file joins it to the folder again in RunPending.
    m_localName = fileName;
    m_link.SetFiles(unitName, path);
    return true;
}

void AvocetLibraryBankPage::PressCopy()
{
    // A new job would replace the pending fields and the link's file names, so none is accepted
    // while a sequence runs.
    if (!m_device || m_sequence.IsRunning())
        return;
    if (GetPresetFolder().empty() || !Folders::CreateFolder(GetPresetFolder())) {
        Warn("Preset folder not valid");
        return;
    }
    // The type is fixed at the press; choosing another type while the question is open does not
    // change the job.
    m_pendingType = m_device->GetLibraryPresetType();
    AvocetPresetDirectory directory;
    const int listType = CopyDirectory(directory);
    if (!m_fileToBank) {
        const auto* bank = m_fromBank.List().GetSelectedRow();
        if (!bank || bank->null)
            return;
        // The directory has to be asked with the type CopyDirectory returned, not with
        // m_pendingType.
        if (directory.IsBankEmpty(listType, bank->bank.m_bankNumber)) {
            Warn(Quote("The '", bank->bank.m_name, "' bank is empty."));
            return;
        }
        // Set before the keyboard opens, because EnterNewFileName drops the name unless a copy to
        // a file is pending.
        m_pending = PENDING_TO_FILE;
        m_pendingBank = bank->bank.m_bankNumber;
        const std::string* file = m_toFile.List().GetSelectedFile();
        // With no existing file selected the copy goes to a new one, and the question waits until
        // its name has been typed.
        if (!file) {
            m_localName.clear();   // a name is typed next (EnterNewFileName)
            m_lastMessage = "File name";
            OpenFileNameKeyboard();
            return;
        }
        if (PrepareFiles(*file))
            Ask(Quote("Overwrite '", AvocetBankFiles::StripSuffix(*file), "' file on disk\nwith bank '") +
                bank->bank.m_name + "'?");
        return;
    }
    const std::string* file = m_fromFile.List().GetSelectedFile();
    const auto* bank = m_toBank.List().GetSelectedRow();
    if (!file || !bank || bank->null)
        return;
    // The bank is the target here, so it is not tested for being empty; the overwrite question is
    // asked either way.
    m_pending = PENDING_FROM_FILE;
    m_pendingBank = bank->bank.m_bankNumber;
    if (PrepareFiles(*file))
        Ask(Quote("Overwrite bank '", bank->bank.m_name, "'\nwith '") + AvocetBankFiles::StripSuffix(*file) +
            "' file on disk?");
}

void AvocetLibraryBankPage::OpenFileNameKeyboard()
{
    // The topmost ball gives the height of the whole window, which the keyboard is opened over.
    UiBall* root = this;
    while (root->GetParent())
        root = root->GetParent();
    // Notify takes a closing keypad as a file name only while this mark is set, and clears it
    // then.
    m_keypadUser = KEYPAD_FILE_NAME;
    m_fileName.SetLabel("File name");
    m_fileName.SetMaxLength(static_cast<int32_t>(AvocetBankFiles::TYPED_NAME_MAX));
    m_fileName.SetText("");
    m_fileName.OpenQwerty(0, root->Height(), -1, FILE_NAME_LINE_WIDTH);
    m_fileName.SetKeypadOwner(this);
}

void AvocetLibraryBankPage::EnterNewFileName(const std::string& name)
{
    if (m_pending != PENDING_TO_FILE)
        return;
    // The name is tested as typed, before the suffix is added, so the message can quote what the
    // user entered.
    if (!AvocetBankFiles::IsValidTypedName(name)) {
        Warn(AvocetBankFiles::InvalidNameMessage(name));
        return;
    }
    const auto* bank = m_fromBank.List().GetSelectedRow();
    const char* suffix = GetFileSuffix(m_pendingType);
    // The pending type, not the device's current one, chose the suffix, so the file matches the
    // bank picked when Copy was pressed.
    if (!bank || bank->null || !PrepareFiles(name + (suffix ? suffix : "")))
        return;
    Ask(Quote("Save '", name, "' file on disk\nwith bank '") + bank->bank.m_name + "'?");
}

void AvocetLibraryBankPage::PressDelete()
{
    if (!m_device || m_sequence.IsRunning())
        return;
    m_pendingType = m_device->GetLibraryPresetType();
    // Delete acts on the To side: a file when copying from bank to file, a bank when copying from
    // file to bank.
    if (!m_fileToBank) {
        const std::string* file = m_toFile.List().GetSelectedFile();
        if (!file)
            return;
        m_pending = PENDING_DELETE;
        if (PrepareFiles(*file))
            Ask(Quote("Delete file '", AvocetBankFiles::StripSuffix(*file), "'?"));
        return;
    }
    const auto* bank = m_toBank.List().GetSelectedRow();
    if (!bank || bank->null)
        return;
    AvocetPresetDirectory directory;
    const int listType = CopyDirectory(directory);
    // An empty bank gets a message instead of a question, so no sequence is started for it.
    if (directory.IsBankEmpty(listType, bank->bank.m_bankNumber)) {
        Warn(Quote("The '", bank->bank.m_name, "' bank is empty."));
        return;
    }
    m_pending = PENDING_DELETE;
    m_pendingBank = bank->bank.m_bankNumber;
    Ask(Quote("Delete user bank '", bank->bank.m_name, "'?\n\nAll presets in the bank will be deleted."));
}

void AvocetLibraryBankPage::Answer(int32_t button)
{
    m_dialog.Detach();   // Show attaches it again; a hidden one would stay hidden
    // No and OK end here without running anything. The dialog is detached beforehand because
    // RunPending may put up a warning in the same one.
    if (button == DialogBall::ID_YES)
        RunPending();
}

void AvocetLibraryBankPage::RunPending()
{
    const uint32_t now = TickClock::NowMs();
    // The link takes its task just before each job, so it uses the one the device has at that
    // moment.
    if (m_device)
        m_link.SetTask(m_device->GetAvocetTask());   // the family starts its task after the pages
    switch (m_pending) {
    case PENDING_TO_FILE:
        m_sequence.Start(AvocetBankSequence::BANK_TO_FILE, m_pendingBank, m_pendingType, now);
        break;
    case PENDING_FROM_FILE:
        m_sequence.Start(AvocetBankSequence::FILE_TO_BANK, m_pendingBank, m_pendingType, now);
        break;
    case PENDING_DELETE:
        // PENDING_DELETE covers both kinds, told apart by the mode: a bank is deleted on the unit
        // through the sequence, a file directly on disk.
        if (m_fileToBank) {
            m_sequence.Start(AvocetBankSequence::DELETE_BANK, m_pendingBank, m_pendingType, now);
        } else {
            std::string path;
            if (!AvocetBankFiles::JoinInFolder(GetPresetFolder(), m_localName, path) || !Folders::DeleteFile(path))
                Warn("Could not delete file.");
            // Listed again after a failure too, so the panes show what is really in the folder.
            RefreshLists();
        }
        break;
    default:
        break;
    }
}

bool AvocetLibraryBankPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case ID_FROM_BANK:
        case ID_TO_FILE:
            SetFileToBankMode(false);
            return true;
        case ID_FROM_FILE:
        case ID_TO_BANK:
            SetFileToBankMode(true);
            return true;
        case ID_COPY:
            PressCopy();
            return true;
        case ID_DELETE:
            PressDelete();
            return true;
        case DialogBall::ID_OK:
        case DialogBall::ID_YES:
        case DialogBall::ID_NO:
            Answer(sender->GetId());
            return true;
        default:
            break;
        }
        // The type buttons are matched by address, as their ids come from the column's table and
        // not from this class's own list.
        for (int b = 0; b < m_column->count; ++b)
            if (sender == &m_typeButtons[static_cast<size_t>(b)]) {
                if (m_device)
                    SetPresetType(m_device->GetLibraryButtonType(m_column->buttons[static_cast<size_t>(b)].libraryButton));
                return true;
            }
    }
    if (code == NOTIFY_KEYPAD_CLOSED && m_keypadUser == KEYPAD_FILE_NAME) {
        m_keypadUser = 0;
        // Only an argument of 1 takes the typed name; closed in another way, the keypad leaves the
        // copy unasked and nothing runs.
        if (argument == 1)
            EnterNewFileName(m_fileName.Text());
        return true;
    }
    // Catches up on types, banks and files that changed while the page was hidden. The notice
    // still goes on to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument == 1)
        UpdateTypeButtons();
    return FlipPageBall::Notify(code, sender, argument);
}

bool AvocetLibraryBankPage::Tick(uint32_t count, uint32_t now)
{
    // Requested whether or not the page is visible, because a running sequence advances only
    // through the Poll below.
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    if (m_fileName.IsKeypadClosed())   // hidden, so the tree does not tick it: it drops its keypad here
        changed = m_fileName.Tick(count, now) || changed;
    // The time comes from TickClock and not from `now`, to match the clock RunPending started the
    // sequence with.
    if (m_sequence.IsRunning() && m_sequence.Poll(TickClock::NowMs())) {
        if (!m_sequence.GetWarning().empty())
            Warn(m_sequence.GetWarning());
        if (m_sequence.NeedsRefresh())
            RefreshLists();
        changed = true;
    }
    AvocetSyncTask* task = m_device ? m_device->GetAvocetTask() : nullptr;
    // The counter is compared only once the task is synchronized. A change seen before that leaves
    // m_bankChanges behind, so the lists are filled on the first tick after synchronizing.
    if (task && task->IsSynchronized() && task->GetBankDirChangeCount() != m_bankChanges) {
        m_bankChanges = task->GetBankDirChangeCount();
        FillBankLists();
        changed = true;
    }
    return changed;
}
