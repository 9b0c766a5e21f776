/*
 * Lets the user keep, revert, clear, save, load and delete the current event list, with files held
 * either in a host folder or on the disk of a discovered device. OnPress asks before an action
 * that overwrites or discards data: Ask stores its id in m_pending, and the dialog's Yes button
 * leads to PerformAction. A new name takes a longer way, from the keypad through Notify and
 * CheckName to the same question. m_storage selects the medium and with it the visible list,
 * m_deviceIndex the device, and m_shownService names the device whose directory the list holds.
 * Device directories are read on request, while the host folder is reread whenever its list is
 * shown.
 */
#include "shell/HelmAutoPage.h"

#include "device/DeviceType.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/EventListFile.h"
#include "shell/FileListEntry.h"
#include "shell/HelmAutoPageParts.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HostBall.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace HelmAutoPageParts;

constexpr int32_t DIALOG_YES = 52;
constexpr int32_t DIALOG_NO = 53;
constexpr int32_t DIALOG_OK = 50;
constexpr int32_t STORAGE_STYLE = SKIN_NORMAL;
constexpr size_t PC_NAME_MAX = 100;
// Equals the name part of a directory entry, whose 11 characters are split into 8 for the name and
// 3 for the extension in RefreshFileList.
constexpr size_t DISK_NAME_MAX = 8;

// Decides whether RefreshStorage offers the floppy button; for other types only the card remains
// as a disk medium.
bool IsFirstGenerationFrame(int32_t type)
{
    return type == DEVICE_CONDOR || type == DEVICE_CONDORX || type == DEVICE_KITE || type == DEVICE_MERLIN ||
           type == DEVICE_CONDOR_ALT;
}

}  // namespace

// --- FilePage --------------------------------------------------------------------------------

std::string HelmAutoPage::SMPTEPage::FilePage::FileListBox::GetItemText(int32_t row)
{
    // An empty list still has one row, because Recount sets a count of 1, and that row shows the
    // placeholder. Rows outside the names give an empty text.
    if (m_names.empty())
        return row == 0 ? EMPTY_ROW : "";
    return row >= 0 && static_cast<size_t>(row) < m_names.size() ? m_names[static_cast<size_t>(row)] : "";
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::Recount()
{
    SetCount(m_names.empty() ? 1 : static_cast<int32_t>(m_names.size()));
    SetSelection(m_selected);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::Clear()
{
    // The selection and first row are reset before Recount, which passes m_selected on to
    // SetSelection; otherwise the old index would be applied to the emptied list.
    m_names.clear();
    m_selected = 0;
    m_firstRow = 0;
    Recount();
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::InsertSorted(const std::string& name)
{
    // The binary search relies on m_names being sorted already, so names must enter only this way.
    // The order is by character code, and a duplicate goes after its equals. m_selected stays a
    // row index: with row 0 selected, inserting a name in front makes the new name the selected
    // one.
    m_names.insert(std::upper_bound(m_names.begin(), m_names.end(), name), name);
    Recount();
}

std::string HelmAutoPage::SMPTEPage::FilePage::FileListBox::SelectedName() const
{
    // With no names, row 0 is only the placeholder, so the result is empty and callers don't take
    // the placeholder for a file.
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_names.size())
        return "";
    return m_names[static_cast<size_t>(m_selected)];
}

HelmAutoPage::SMPTEPage::FilePage::~FilePage() = default;

bool HelmAutoPage::SMPTEPage::FilePage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    // In the chain below, the creating call stands before "&& ok" so that it still runs after an
    // earlier failure. Swapping the operands would skip the remaining controls once one had
    // failed.
    bool ok = AddColumnPage(*this, id, "File", nullptr, tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    Font* titleFont = theme.GetFont(UiTheme::FONT_BOLD_16);
    const int32_t w = Width();
    const int32_t h = Height();
    const HardwareMode mode = m_root.HardwareMode();

    ok = m_listPanel.Create(10, 10, 110, h - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_listTitle.CreateText(5, 4, 100, 24, "Current List", titleFont, TEXT_LEFT_LINE, COLOR_TEXT, &m_listPanel) && ok;
    ok = m_keep.Create(ID_KEEP, "Keep", 5, 35, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;
    ok = m_revert.Create(ID_REVERT, "Revert", 5, m_listPanel.Height() - 170, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;
    ok = m_clear.Create(ID_CLEAR, "Clear", 5, m_listPanel.Height() - 90, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;

    ok = m_storagePanel.Create(130, 10, w - 140, 155, COLOR_ACCENT, 0, this) && ok;
    const int32_t sw = m_storagePanel.Width();
    ok = m_storageTitle.CreateText(10, 4, 200, 24, "File Storage", titleFont, TEXT_LEFT_LINE, COLOR_TEXT,
                                   &m_storagePanel) && ok;
    ok = m_pc.Create(ID_PC, mode == HW_DESKTOP ? "PC" : "Shared", 10, 35, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_card.Create(ID_CARD, "Card", 10, 95, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_floppy.Create(ID_FLOPPY, "Floppy", 70, 95, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_deviceField.Create(1, "Device identifier", 60, 140, 95, sw - 260, COLOR_INSET, &m_storagePanel) && ok;
    ok = m_deviceButton.Create(ID_DEVICE_DOWN, ID_DEVICE_UP, nullptr, sw - 110, 95, SPLIT_WIDE_STYLE, COLOR_FACE,
                               &m_storagePanel) && ok;
    m_deviceButton.SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    m_deviceButton.SetVisible(false);
    // The folder field isn't created on HW_GEN1, which is why ShowFolder returns early in that
    // mode.
    if (mode != HW_GEN1) {
        ok = m_folderField.Create(ID_FOLDER, mode == HW_DESKTOP ? "Folder Path" : "Shared Folder On Network", 250, 70,
                                  35, mode == HW_DESKTOP ? sw - 210 : sw - 80, COLOR_FACE, &m_storagePanel) && ok;
    }
    if (mode == HW_DESKTOP)
        ok = m_default.Create(ID_DEFAULT, "Default", sw - 130, 35, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    if (mode == HW_GEN1)
        m_pc.SetVisible(false);

    ok = m_filePanel.Create(130, 175, 90, h - 185, COLOR_ACCENT, 0, this) && ok;
    ok = m_new.Create(ID_NEW, "New...", 5, 10, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    ok = m_save.Create(ID_SAVE, "Save", 5, 66, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    ok = m_load.Create(ID_LOAD, "Load", 5, 122, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    // Below "Load" even where the page is too short for the place 70 above the panel's bottom.
    ok = m_delete.Create(ID_DELETE, "Delete", 5, std::max(178, m_filePanel.Height() - 70), STORAGE_STYLE, COLOR_FACE,
                         &m_filePanel) && ok;
    m_filePanel.SetVisible(false);

    const UiRect listRect(225, 175, w - 60, h - 10);
    // Both lists occupy the same rectangle, so at most one may be visible; RefreshStorage does the
    // switching. Clear gives each its placeholder row before it is first shown.
    for (FileListBox* list : {static_cast<FileListBox*>(&m_deviceList), static_cast<FileListBox*>(&m_pcList)}) {
        ok = list->CreateInRect(list == &m_deviceList ? 2 : 3, listRect, this) && ok;
        list->m_rowHeight = ROW_HEIGHT;
        list->SetFont(theme.GetFont(UiTheme::FONT_BOLD_12));
        list->Clear();
        list->SetVisible(false);
    }
    ok = m_list.Create(ID_LIST, "Get", w - 55, 175, STORAGE_STYLE, COLOR_FACE, this) && ok;
    m_list.SetTexts("Get", "List", nullptr);
    ok = m_scroll.Create(ID_SCROLL, w - 55, 231, 50, h - 241, COLOR_ACCENT, this) && ok;
    ok = m_nameField.Create(4, "File name", 100, 0, 0, 300, COLOR_FACE, this) && ok;
    m_nameField.SetVisible(false);

    // Only a starting choice: RefreshStorage moves it to ID_PC when no disk device is found.
    m_storage = mode == HW_GEN1 ? ID_CARD : ID_PC;
    if (mode == HW_DESKTOP)
        HostBall::CreateFolder(StorageFolder());
    ShowFolder();
    return ok;
}

// A configured path wins over the default folder below the data folder. Callers append a file name
// directly to the result, so it has to end in a slash.
std::string HelmAutoPage::SMPTEPage::FilePage::StorageFolder() const
{
    const std::string& setting = m_root.GetNetworkAutoPath();
    if (!setting.empty())
        return HostBall::AppendSlash(setting);
    return HostBall::AppendSlash(m_root.Settings().GetDataFolder()) + FOLDER_NAME + "/";
}

void HelmAutoPage::SMPTEPage::FilePage::ShowFolder()
{
    if (m_root.HardwareMode() == HW_GEN1)
        return;
    // The field holds a shortened text that must not be read back as a path. OnPress puts the full
    // setting into it before editing starts.
    m_folderField.SetText(CompactPathForDisplay(StorageFolder(), 400, m_root.Theme().GetFont(UiTheme::FONT_BOLD_16)).c_str());
}

// Tests length and characters for the chosen medium and writes checked only on success. On disk a
// name of 8 characters passes and one of 9 fails, and letters are stored in upper case; host names
// keep their case.
bool HelmAutoPage::SMPTEPage::FilePage::CheckName(const std::string& name, bool diskMedium, std::string& checked)
{
    const char* allowed = diskMedium ? DISK_NAME_CHARACTERS : PC_NAME_CHARACTERS;
    if (name.empty() || name.size() > (diskMedium ? DISK_NAME_MAX : PC_NAME_MAX))
        return false;
    std::string result = name;
    for (char& c : result) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // strchr also finds the terminating null of the table, so a null character in the name has
        // to be refused separately. Only the upper-case form is looked up, so lower-case letters
        // need no entries of their own.
        if (upper == '\0' || !std::strchr(allowed, upper))
            return false;
        if (diskMedium)
            c = upper;
    }
    checked = result;
    return true;
}

ButtonBall& HelmAutoPage::SMPTEPage::FilePage::Button(int32_t id)
{
    switch (id) {
    case ID_KEEP: return m_keep;
    case ID_REVERT: return m_revert;
    case ID_CLEAR: return m_clear;
    case ID_NEW: return m_new;
    case ID_SAVE: return m_save;
    case ID_LOAD: return m_load;
    case ID_DELETE: return m_delete;
    case ID_LIST: return m_list;
    case ID_FLOPPY: return m_floppy;
    case ID_CARD: return m_card;
    case ID_DEFAULT: return m_default;
    default: return m_pc;
    }
}

int HelmAutoPage::SMPTEPage::FilePage::DiskDeviceCount()
{
    return m_root.GetDiskServiceCount();
}

// Finds the disk device at position m_deviceIndex, counting only devices that have a disk. It
// returns false and leaves target untouched if there is none. The disk pointer is borrowed from
// the device, so callers look it up again for each operation instead of storing it.
bool HelmAutoPage::SMPTEPage::FilePage::FindDisk(DiskTarget& target)
{
    int n = m_deviceIndex;
    for (int i = 0; i < m_root.GetDiscoveredDeviceCount(); ++i) {
        DiscoveredDevice* device = m_root.GetDiscoveredDevice(i);
        // The order of the tests matters: n is lowered only for devices with a disk. For A without
        // a disk, then B and C with one, and index 1, A is skipped, B lowers n to 0 and C is the
        // match.
        if (!device || !device->disk || n-- != 0)
            continue;
        target.disk = device->disk.get();
        target.name = device->name;
        target.type = device->type;
        return true;
    }
    return false;
}

HelmAutoPage::SMPTEPage::FilePage::FileListBox& HelmAutoPage::SMPTEPage::FilePage::ShownList()
{
    // Card and floppy share the device list, so changing between them has to invalidate its names.
    return m_storage == ID_PC ? static_cast<FileListBox&>(m_pcList) : m_deviceList;
}

void HelmAutoPage::SMPTEPage::FilePage::ColorKeep()
{
    if (m_root.GetEventList().HasUnsavedChanges())
        m_keep.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    else
        m_keep.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    // Remembering the counter lets Tick recolour the button only after the event list has changed
    // again.
    m_listCounterSeen = m_root.GetEventList().GetChangeCounter();
}

void HelmAutoPage::SMPTEPage::FilePage::Refresh()
{
    ColorKeep();
    RefreshStorage();
}

// Brings the buttons, lists and m_storage into line with the devices present now. It reads the
// host folder at once but never a device directory, which waits for the "Get List" button.
void HelmAutoPage::SMPTEPage::FilePage::RefreshStorage()
{
    const bool desktop = m_root.HardwareMode() == HW_DESKTOP;
    const int count = DiskDeviceCount();
    DiskTarget target;
    if (count == 0 || !FindDisk(target)) {
        m_deviceIndex = 0;
        m_deviceField.SetText("<No devices detected>");
        m_deviceButton.SetVisible(false);
        m_storage = ID_PC;
        // False only on HW_GEN1, which has no host storage to fall back on, so the file buttons
        // disappear too.
        const bool shown = desktop || m_root.HardwareMode() != HW_GEN1;
        m_pc.SetVisible(shown);
        m_pc.SetSelected(shown);
        m_pcList.SetVisible(shown);
        m_filePanel.SetVisible(shown);
        m_deviceList.SetVisible(false);
        m_card.SetVisible(false);
        m_floppy.SetVisible(false);
        m_card.SetSelected(false);
        m_floppy.SetSelected(false);
        if (shown)
            RefreshFileList();
    } else {
        m_deviceIndex = std::min(m_deviceIndex, count - 1);
        FindDisk(target);
        m_deviceField.SetText(target.name.c_str());
        m_deviceButton.SetVisible(count > 1);
        // The names belong to another device or medium. A change of medium blanks m_shownService
        // in OnPress, so names read from the card don't stay on view for the floppy.
        if (target.name != m_shownService)
            m_deviceList.Clear();
        m_card.SetVisible(true);
        const bool floppy = IsFirstGenerationFrame(target.type);
        m_floppy.SetVisible(floppy);
        // The newly chosen device may lack a floppy while the previous one had it; without this
        // step the selected medium would have no visible button.
        if (!floppy && m_storage == ID_FLOPPY)
            m_storage = ID_CARD;
        for (ButtonBall* b : {&m_pc, &m_card, &m_floppy})
            b->SetSelected(b->GetId() == m_storage);
        m_filePanel.SetVisible(true);
        if (m_storage == ID_PC) {
            m_deviceList.SetVisible(false);
            m_pcList.SetVisible(true);
            RefreshFileList();
        } else {
            m_pcList.SetVisible(false);
            m_deviceList.SetVisible(true);
        }
    }
    DiskTarget current;
    // The host list counts as current, a device list only if it was read from the device selected
    // now. Otherwise the button takes the unsaved colour to show that the directory still has to
    // be fetched.
    const bool listed = m_storage == ID_PC || (FindDisk(current) && current.name == m_shownService);
    if (listed)
        m_list.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    else
        m_list.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    Invalidate();
}

// Rereads the names for the current medium. For a device, m_shownService is set only when the
// directory was read or found empty, because that name marks the list as valid.
void HelmAutoPage::SMPTEPage::FilePage::RefreshFileList()
{
    if (m_storage == ID_PC) {
        m_pcList.Clear();
        std::vector<FileListEntry> files;
        bool found = false;
        HostBall::ListFilesWithExtension(StorageFolder(), EXTENSION, files, found);
        // PerformAction appends EXTENSION to the selected row, so the rows have to be names
        // without it.
        for (const FileListEntry& file : files)
            m_pcList.InsertSorted(file.text);
    } else {
        DiskTarget target;
        if (!FindDisk(target))
            return;
        // When called from PerformAction, the "Writing" or "Deleting" dialog is already up and
        // keeps its text.
        if (!IsDialogOpen())
            Busy("Retrieving directory...");
        std::vector<DiskFileName> names;
        if (target.disk->getDirectory(names, DiskBase())) {
            m_deviceList.Clear();
            for (const DiskFileName& entry : names) {
                // An entry has the name in characters 0 to 7 and the extension in 8 to 10, without
                // a dot. "SHOW1   EVL" becomes the row "SHOW1   ", which SelectedFileName trims to
                // "SHOW1" before ".EVL" is added.
                const std::string raw(entry.Raw(), strnlen(entry.Raw(), DiskFileName::SIZE - 1));
                if (raw.size() == 11 && raw.compare(8, 3, "EVL") == 0)
                    m_deviceList.InsertSorted(raw.substr(0, 8));
            }
            m_shownService = target.name;
            // getDirectory also fails for a medium without files. That is a valid, empty result,
            // so the device is recorded as listed and no error appears.
            m_dialog.Detach();
        } else if (target.disk->getDiskStatus() == HvcomDisk::DISK_NO_FILES) {
            m_deviceList.Clear();
            m_shownService = target.name;
            m_dialog.Detach();
        } else {
            // Forgetting the device turns the "Get List" button to the unsaved colour, as the rows
            // no longer stand for a successful read.
            m_shownService.clear();
            MediaError(*target.disk);
        }
    }
    const int32_t rows = ShownList().GetCount();
    // The range ends at the last row index: 5 rows give 0 to 4, and the lone placeholder row gives
    // 0 to 0.
    m_scroll.SetRange(0, std::max(rows - 1, 0), ShownList().m_selected, false);
    DiskTarget current;
    const bool listed = m_storage == ID_PC || (FindDisk(current) && current.name == m_shownService);
    if (listed)
        m_list.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    else
        m_list.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    Invalidate();
}

std::string HelmAutoPage::SMPTEPage::FilePage::SelectedFileName()
{
    std::string name = ShownList().SelectedName();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// Only stores the action and shows the question, then returns. The work starts when OnPress
// receives the Yes button while m_pending is still set.
void HelmAutoPage::SMPTEPage::FilePage::Ask(int32_t action, const std::string& text)
{
    m_pending = action;
    // The text goes through "%s" because it can contain a file name, and a percent sign there
    // would otherwise be read as a format.
    m_dialog.Printf("%s", text.c_str());
    m_dialog.ShowPlain(this, DIALOG_YES, DIALOG_NO);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::Message(const char* text, bool warning)
{
    // A message has nothing to confirm, so an action left pending must not survive it.
    m_pending = 0;
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, DIALOG_OK, 0);
    Invalidate();
}

// Shows a dialog without buttons ahead of a disk call that runs to its end before returning. The
// caller must afterwards detach it or replace it through MediaError.
void HelmAutoPage::SMPTEPage::FilePage::Busy(const std::string& text)
{
    m_dialog.Printf("%s", text.c_str());
    m_dialog.ShowPlain(this, 0, 0);
    m_dialog.SetProgress(0, true);
}

void HelmAutoPage::SMPTEPage::FilePage::MediaError(HvcomDisk& disk)
{
    // Progress, questions and errors share one dialog, so the running one is taken down before the
    // error is shown in it.
    m_dialog.Detach();
    m_root.ShowMediaErrorDialog(this, &m_dialog, disk.getDiskStatus());
    Invalidate();
}

// Callback for putFile and getFile. user must be the FilePage pointer passed along with it, since
// the cast can't check the type.
bool HelmAutoPage::SMPTEPage::FilePage::Progress(uint32_t done, uint32_t total, void* user)
{
    auto* page = static_cast<FilePage*>(user);
    // The product needs 64 bits: 50,000,000 of 200,000,000 bytes gives 5,000,000,000 before the
    // division, more than 32 bits hold, and then 25. A total of zero counts as finished, which
    // also avoids dividing by zero.
    const int32_t percent = total == 0 || done >= total ? 100 : static_cast<int32_t>(uint64_t(done) * 100 / total);
    page->m_dialog.SetProgress(percent, true);
    return true;
}

// Outside desktop mode only paths that begin with "//" are accepted, so "/shows/" is refused
// there. The check has a side effect: it asks for the folder to be created and returns that
// result.
bool HelmAutoPage::SMPTEPage::FilePage::FolderValid(const std::string& folder) const
{
    if (m_root.HardwareMode() != HW_DESKTOP && folder.rfind("//", 0) != 0)
        return false;
    return HostBall::CreateFolder(folder);
}

void HelmAutoPage::SMPTEPage::FilePage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    // Dialog buttons are recognised by their parent and handled first, so their ids are not looked
    // up among the page's own in the switch below.
    if (sender && sender->GetParent() == &m_dialog) {
        if (id == DIALOG_YES && m_pending != 0) {
            // The question has to go before the action runs, because PerformAction may open a
            // progress or error dialog in the same object, and a later Detach would remove it.
            m_dialog.Detach();
            PerformAction();
        } else if (id == DIALOG_NO || id == DIALOG_OK) {
            m_dialog.Detach();
        }
        m_pending = 0;
        Invalidate();
        return;
    }
    if (sender == &m_scroll.Slider()) {
        // The slider moves the selection here; the opposite direction, from list to slider, runs
        // through Notify.
        ShownList().SetSelection(m_scroll.Slider().Value());
        return;
    }
    const bool disk = IsDiskStorage();
    const std::string selected = SelectedFileName();
    const std::string shownName = disk ? selected + ".EVL" : selected;
    switch (id) {
    case ID_KEEP: {
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (key)
            m_host.WriteCurrentEventList(*key);
        ColorKeep();
        break;
    }
    case ID_REVERT:
        Ask(ID_REVERT, "Revert to last saved Hv Helm event list?");
        break;
    case ID_CLEAR:
        Ask(ID_CLEAR, "Clear current Hv Helm event list?");
        break;
    case ID_DEVICE_DOWN:
    case ID_DEVICE_UP:
        // The index stays between 0 and the device count minus one. With 3 devices, index 2 stays
        // at 2 on another step up, and with no devices the inner max holds it at 0.
        m_deviceIndex = id == ID_DEVICE_DOWN ? std::max(m_deviceIndex - 1, 0)
                                             : std::min(m_deviceIndex + 1, std::max(DiskDeviceCount() - 1, 0));
        RefreshStorage();
        break;
    case ID_NEW:
        // Opening the keypad returns at once. The typed name arrives in Notify, which uses
        // m_keypadTarget to tell this use from the folder field's.
        m_keypadTarget = ID_NEW;
        m_nameField.SetMaxLength(disk ? static_cast<int32_t>(DISK_NAME_MAX) : static_cast<int32_t>(PC_NAME_MAX));
        m_nameField.SetText("");
        m_nameField.OpenQwerty(0, m_root.Height(), -1, -1);
        m_nameField.SetKeypadOwner(this);
        break;
    case ID_SAVE:
    case ID_LOAD:
    case ID_DELETE: {
        if (selected.empty())
            break;
        const char* format = id == ID_SAVE   ? "Overwrite '%s' file\nwith current Hv Helm event list?"
                             : id == ID_LOAD ? "Replace current Hv Helm event list\nwith '%s' file?"
                                             : "Delete '%s' file?";
        char text[400];
        std::snprintf(text, sizeof text, format, shownName.c_str());
        Ask(id, text);
        break;
    }
    case ID_LIST:
        RefreshFileList();
        break;
    case ID_FLOPPY:
    case ID_CARD:
    case ID_PC:
        m_storage = id;
        for (ButtonBall* b : {&m_pc, &m_card, &m_floppy})
            b->SetSelected(b->GetId() == id);
        // Card and floppy of one device share its name, so the name alone would wrongly mark the
        // old rows as current.
        m_shownService.clear();
        RefreshStorage();
        break;
    case ID_FOLDER:
        m_keypadTarget = ID_FOLDER;
        m_folderField.SetText(m_root.GetNetworkAutoPath().c_str());
        m_folderField.OpenQwerty(0, m_root.Height(), -1, -1);
        m_folderField.SetKeypadOwner(this);
        break;
    case ID_DEFAULT:
        m_root.SetNetworkAutoPath((HostBall::AppendSlash(m_root.Settings().GetDataFolder()) + FOLDER_NAME + "/").c_str());
        ShowFolder();
        RefreshStorage();
        break;
    default:
        break;
    }
}

// Carries out the confirmed action. Host files are read and written directly through an event key,
// whereas device transfers pass through the current list's file on the host.
void HelmAutoPage::SMPTEPage::FilePage::PerformAction()
{
    const int32_t action = m_pending;
    // Cleared after copying, so dialogs opened below start with no action pending.
    m_pending = 0;
    const bool disk = IsDiskStorage();
    const std::string dataFolder = HostBall::AppendSlash(m_root.Settings().GetDataFolder());
    const std::string current = EventListFile::CurrentPath(dataFolder);
    // A new file has no row in the list yet, so its name comes from m_pendingName, which Notify
    // filled after checking it.
    const std::string name = action == ID_NEW ? m_pendingName : SelectedFileName();
    switch (action) {
    case ID_REVERT:
        m_root.ReadEventList(nullptr);
        break;
    case ID_CLEAR:
        HostBall::DeleteFile(current);
        if (!m_root.ReadEventList(nullptr)) {   // no file left to read: the list is emptied here
            const std::unique_ptr<EventWKey> key = WriteKey(m_root);
            if (key)
                key->ClearEvents();
        }
        break;
    case ID_NEW:
    case ID_SAVE:
        if (name.empty())
            break;
        if (!disk) {
            const std::string folder = StorageFolder();
            if (!FolderValid(folder)) {
                Message(action == ID_SAVE || m_root.HardwareMode() != HW_DESKTOP ? "Shared folder not valid"
                                                                                  : "Folder name not valid",
                        false);
            } else {
                const std::unique_ptr<EventRKey> key = ReadKey(m_root);
                if (!key || !EventListFile::Write(*key, folder + name + EXTENSION))
                    Message("Error saving file", true);
            }
            RefreshFileList();
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            // putFile sends the file at current, not the list in memory. Unsaved edits are
            // therefore written there first, or the device would receive the older state.
            if (m_root.GetEventList().HasUnsavedChanges()) {
                const std::unique_ptr<EventRKey> key = ReadKey(m_root);
                if (key)
                    m_host.WriteCurrentEventList(*key);
            }
            const std::string dotted = name + ".EVL";
            Busy("Writing '" + dotted + "'...");
            if (!target.disk->putFile(current.c_str(), dotted.c_str(), &Progress, this, DiskBase())) {
                MediaError(*target.disk);
            } else {
                RefreshFileList();
                m_dialog.Detach();
            }
        }
        break;
    case ID_LOAD:
        if (name.empty())
            break;
        if (!disk) {
            const std::unique_ptr<EventWKey> key = WriteKey(m_root);
            // Reads straight into the list in memory under the write key and leaves the file at
            // current alone, unlike the device branch below.
            if (!key || !EventListFile::Read(*key, StorageFolder() + name + EXTENSION))
                Message("Error loading list", true);
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            const std::string dotted = name + ".EVL";
            Busy("Reading '" + dotted + "'...");
            // The transfer replaces the file at current, and only the following ReadEventList
            // brings it into memory. A later revert thus returns to the loaded list, not to the
            // one kept before.
            if (!target.disk->getFile(current.c_str(), dotted.c_str(), &Progress, this, DiskBase())) {
                MediaError(*target.disk);
            } else {
                m_root.ReadEventList(nullptr);
                m_dialog.Detach();
            }
        }
        break;
    case ID_DELETE:
        if (name.empty())
            break;
        if (!disk) {
            if (!HostBall::DeleteFile(StorageFolder() + name + EXTENSION))
                Message("Error deleting file", true);
            RefreshFileList();
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            const std::string dotted = name + ".EVL";
            Busy("Deleting '" + dotted + "'...");
            if (!target.disk->deleteFile(dotted.c_str(), DiskBase())) {
                MediaError(*target.disk);
            } else {
                RefreshFileList();
                m_dialog.Detach();
            }
        }
        break;
    default:
        break;
    }
    // Reverting, loading and saving can change whether there are unsaved edits, so the Keep button
    // is recoloured whatever the outcome.
    ColorKeep();
    Invalidate();
}

bool HelmAutoPage::SMPTEPage::FilePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender == &m_folderField) {
        m_root.SetNetworkAutoPath(m_folderField.Text().c_str());
        ShowFolder();
        RefreshStorage();
        return true;
    }
    // Nothing is saved yet; the name is judged once the keypad has closed.
    if (code == NOTIFY_EDIT_DONE && sender == &m_nameField)
        return true;
    if (code == NOTIFY_KEYPAD_CLOSED) {
        if (m_keypadTarget == ID_FOLDER && argument == 0) {
            // Editing had put the raw setting into the field, so the shortened path is restored
            // when the keypad closes with 0.
            ShowFolder();
        } else if (m_keypadTarget == ID_NEW && argument == 1) {
            std::string checked;
            if (CheckName(m_nameField.Text(), IsDiskStorage(), checked)) {
                // Stored before asking, since PerformAction picks the name up only after the user
                // says yes.
                m_pendingName = checked;
                Ask(ID_NEW, "Save '" + checked + "' file?");
            } else {
                char text[300];
                std::snprintf(text, sizeof text, "'%s' is an invalid filename.\nUse only alphanumeric and underscore characters.",
                              m_nameField.Text().c_str());
                Message(text, true);
            }
        }
        m_keypadTarget = 0;
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && (sender == &m_deviceList || sender == &m_pcList)) {
        // Keeps the slider in step when the selection changes in the list itself.
        m_scroll.SetValue(static_cast<FileListBox*>(sender)->m_selected);
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

bool HelmAutoPage::SMPTEPage::FilePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // The hidden name field is not ticked with the page; it lets go of its closed keypad here.
    m_nameField.Tick(count, now);
    // Catches changes made to the event list outside this page, which don't pass through OnPress
    // or PerformAction.
    if (m_root.GetEventList().GetChangeCounter() != m_listCounterSeen)
        ColorKeep();
    return ControllerPage::Tick(count, now);
}
