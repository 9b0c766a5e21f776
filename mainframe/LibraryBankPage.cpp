/*
 * Shows two sides, source and destination, each switched between a bank, floppy or file list, and
 * turns Copy, Rename and Delete into media commands or bank transfers. Notify takes the clicks,
 * MakeSelection gathers the page's state, FrameBankPlan decides on it, and Answer shows a message,
 * opens the keyboard, asks a question or calls Execute. The decided operation waits in m_pending
 * until the keyboard or question closes. Switching tabs keeps at least one side on its bank page.
 * Lists of hidden pages are only marked stale and are read when their tab opens, while Tick
 * follows the task's directory changes and a running download.
 */
#include "mainframe/LibraryBankPage.h"

#include "comm/net/HvcomDisk.h"
#include "device/DeviceHost.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameBankCommands.h"
#include "mainframe/FrameBankFile.h"
#include "mainframe/FrameBankNames.h"
#include "mainframe/LibraryRows.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t TAB_STYLE = SKIN_NORMAL;
constexpr int32_t TAB_STEP = 60;
constexpr int32_t COLOR_EXPLICIT = 999;
// In this mode the page has no file lists and no folder field, so the tabs and lists move up.
constexpr int32_t MODE_FIRST_CONTROLLER = 1;
constexpr const char* CONDOR_FOLDER = "Condor Presets";
constexpr const char* KITE_FOLDER = "Kite Presets";

// Modes 2 and 3 change only the wording here: the field is titled as a shared folder and the file
// tabs read "Shared".
bool OnNetwork(int32_t mode)
{
    return mode == 2 || mode == 3;
}

// Without a host this gives 0, the mode in which any local folder is accepted and an empty setting
// gets a default.
int32_t HardwareMode()
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->GetHardwareMode() : 0;
}

// An empty folder stays empty, so callers can still test for "no folder"; "/a" becomes "/a/" and
// "/a/" is left alone.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

// ---- lists -----------------------------------------------------------------------------------------

std::string LibraryBankPage::FileListBox::GetItemText(int32_t row)
{
    // The sign is tested first because a negative row cast to size_t would become a huge index.
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return std::string();
    const FileRow& r = m_rows[static_cast<size_t>(row)];
    switch (r.kind) {
    case FrameBankPlan::File::NEW_FILE: return LibraryRows::NEW_FILE;
    case FrameBankPlan::File::ENTRY: return r.display;
    default: return LibraryRows::NO_FILES;
    }
}

std::string LibraryBankPage::BankListBox::GetItemText(int32_t row)
{
    // With no banks the list still counts one row, so row 0 must give a text of its own.
    if (m_rows.empty())
        return row == 0 ? LibraryRows::EMPTY_ROW : std::string();
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return std::string();
    const BankInfo& bank = m_rows[static_cast<size_t>(row)];
    return LibraryRows::BankLabel(bank.GetNumber()) + "  " + bank.GetName();
}

// Each step runs even after an earlier one failed, since `ok &=` only gathers the results; the
// caller gets one verdict at the end.
bool LibraryBankPage::BankSubPage::Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY,
                                          const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, tabText, tabX, tabY, TAB_STYLE, COLOR_INSET, rect, parent);
    const int32_t w = Width(), h = Height();
    ok &= m_panel.Create(0, 0, w, h, COLOR_INSET, 0, this);
    // The height is cut to whole rows: for h = 300, 290 / 25 * 25 gives 275, which is 11 rows with
    // no half row at the bottom.
    ok &= m_list.Create(1, 5, 5, w - 10, (h - 10) / ROW_HEIGHT * ROW_HEIGHT, 0, true, this);
    m_list.m_rowHeight = ROW_HEIGHT;
    // Matches the still empty m_rows, for which GetItemText serves a single null row.
    m_list.SetCount(1);
    return ok;
}

// The pointer leads into the list's own rows, so it must not be kept across FillBankLists, which
// replaces them.
const BankInfo* LibraryBankPage::BankSubPage::Selected() const
{
    const int32_t row = m_list.m_selected;
    return row >= 0 && static_cast<size_t>(row) < m_list.m_rows.size() ? &m_list.m_rows[static_cast<size_t>(row)]
                                                                         : nullptr;
}

bool LibraryBankPage::FileSubPage::Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY,
                                          const UiRect& rect, bool floppy, UiBall* parent)
{
    bool ok = AddPage(id, tabText, tabX, tabY, TAB_STYLE, COLOR_INSET, rect, parent);
    const int32_t w = Width(), h = Height();
    ok &= m_panel.Create(0, 0, w, h, COLOR_INSET, 0, this);
    // Without the "Get List" button the slider starts at the top; with it, it starts below at 61,
    // so for h = 300 its height is 300 - 61 - 5 = 234.
    int32_t sliderY = 5;
    if (floppy) {
        ok &= m_getList.Create(ID_GET_LIST, nullptr, 5, 5, SKIN_NORMAL, COLOR_FACE, this);
        m_getList.SetTexts("Get", "List", nullptr);
        sliderY = 61;
    }
    ok &= m_slider.Create(ID_SLIDER, 5, sliderY, 50, std::max(h - sliderY - 5, 10), COLOR_FACE, this);
    ok &= m_list.Create(1, 60, 5, std::max(w - 65, 10), (h - 10) / ROW_HEIGHT * ROW_HEIGHT, 0, true, this);
    m_list.m_rowHeight = ROW_HEIGHT;
    // Puts in the null row and gives the slider its range, so list and slider agree before the
    // first directory is read.
    SetRows({}, false);
    return ok;
}

// Keeps list and slider on the same row in both directions: a chosen row moves the slider, and a
// slider step selects the row and scrolls to it. Anything else goes to the base page.
bool LibraryBankPage::FileSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        m_slider.SetValue(m_list.m_selected);
        return true;
    }
    // The event comes from a child of the slider widget, hence the test on the sender's parent
    // rather than on the sender.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_slider) {
        m_list.SetSelection(m_slider.Slider().Value());
        m_list.ScrollTo(m_list.m_selected);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

void LibraryBankPage::FileSubPage::SetRows(const std::vector<FileRow>& files, bool marker)
{
    m_list.m_rows.clear();
    if (marker)
        m_list.m_rows.push_back({FrameBankPlan::File::NEW_FILE, {}, {}});
    m_list.m_rows.insert(m_list.m_rows.end(), files.begin(), files.end());
    // Reached only without marker and files, so the row count is at least 1 and the slider's upper
    // end below cannot become -1. With the marker and three files there are 4 rows and the range
    // is 0 to 3.
    if (m_list.m_rows.empty())
        m_list.m_rows.emplace_back();
    const int32_t count = static_cast<int32_t>(m_list.m_rows.size());
    m_list.SetCount(count);
    // Back to the first row, as the old selection may lie beyond the new rows; on the destination
    // side that is the new-file marker.
    m_list.SetSelection(0);
    m_list.ScrollTo(0);
    m_slider.SetRange(0, count - 1, 0, false);
    m_list.Invalidate();
}

// Returns a copy, which stays valid after the next SetRows. A row out of range gives a default
// FileRow, whose kind is NONE, the same as the null row.
LibraryBankPage::FileRow LibraryBankPage::FileSubPage::Selected() const
{
    const int32_t row = m_list.m_selected;
    return row >= 0 && static_cast<size_t>(row) < m_list.m_rows.size() ? m_list.m_rows[static_cast<size_t>(row)]
                                                                         : FileRow{};
}

// ---- the page --------------------------------------------------------------------------------------

LibraryBankPage::LibraryBankPage(CondorBall& device) : m_device(device) {}

LibraryBankPage::~LibraryBankPage() = default;

// The hardware mode and the frame's generation are read first, because they decide which pages
// exist and where the rest is placed. Later code must test m_hasFloppy and m_hasFiles before
// activating those pages, since they are not created otherwise.
bool LibraryBankPage::Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Bank", tabX, tabY, SKIN_SMALL, COLOR_FACE, rect, parent);
    m_hardwareMode = HardwareMode();
    m_hasFloppy = !m_device.IsGen2Frame();
    m_hasFiles = m_hardwareMode != MODE_FIRST_CONTROLLER;
    const bool network = OnNetwork(m_hardwareMode);
    const int32_t w = Width(), h = Height();

    ok &= m_typePanel.Create(12, 0, 60, h, COLOR_INSET, PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM, this);
    const char* typeTexts[] = {"Scene", "Routing", "Engine"};
    // Relies on the three type ids being consecutive: i = 2 gives 1002, ID_ENGINE, at y = 22 + 112
    // = 134.
    for (int i = 0; i < 3; ++i)
        ok &= m_typeButtons[static_cast<size_t>(i)].Create(ID_SCENE + i, typeTexts[i], 4, 22 + 56 * i, SKIN_NORMAL,
                                                           COLOR_FACE, &m_typePanel);

    if (m_hasFiles) {
        ok &= m_folder.Create(ID_FOLDER, network ? "Shared Folder On Network" : "File Folder",
                              static_cast<int32_t>(FOLDER_MAX), 85, 15, w - 165, COLOR_ACCENT, this);
        if (m_hardwareMode == 0)
            ok &= m_default.Create(ID_DEFAULT, "Default", w - 55, 15, SKIN_NORMAL, COLOR_FACE, this);
    }

    // Without the folder field the tab row moves from 75 up to 20 and the lists from 135 up to 90.
    const int32_t tabRowY = m_hardwareMode == MODE_FIRST_CONTROLLER ? 20 : 75;
    const int32_t areaTop = m_hardwareMode == MODE_FIRST_CONTROLLER ? 90 : 135;
    const UiRect source(85, areaTop, 295, h);
    // Ends at w - 60, where the side panel with Rename and Delete begins.
    const UiRect destination(305, areaTop, w - 60, h);
    for (int side = 0; side < 2; ++side) {
        const UiRect& area = side == 0 ? source : destination;
        const char* word = side == 0 ? "From" : "To";
        // Tabs are placed from the left edge of their area in steps of 60: Bank at 85, Floppy at
        // 145, File at 205 on the source side. Without a floppy the File tab takes 145.
        int32_t x = area.left;
        ok &= m_banks[static_cast<size_t>(side)].Create(side == 0 ? ID_FROM_BANK : ID_TO_BANK, word, x, tabRowY, area,
                                                        this);
        m_banks[static_cast<size_t>(side)].Tab().SetTexts(word, "Bank", nullptr);
        if (m_hasFloppy) {
            x += TAB_STEP;
            ok &= m_floppy[static_cast<size_t>(side)].Create(side == 0 ? ID_FROM_FLOPPY : ID_TO_FLOPPY, word, x,
                                                             tabRowY, area, true, this);
            m_floppy[static_cast<size_t>(side)].Tab().SetTexts(word, "Floppy", nullptr);
        }
        if (m_hasFiles) {
            x += TAB_STEP;
            ok &= m_files[static_cast<size_t>(side)].Create(side == 0 ? ID_FROM_FILE : ID_TO_FILE, word, x, tabRowY,
                                                            area, false, this);
            m_files[static_cast<size_t>(side)].Tab().SetTexts(word, network ? "Shared" : "File", nullptr);
        }
    }

    if (m_hardwareMode == MODE_FIRST_CONTROLLER)
        ok &= m_copy.Create(ID_COPY, nullptr, w - 76, 5, SKIN_LARGE, COLOR_FACE, this);
    else
        ok &= m_copy.Create(ID_COPY, nullptr, w - 55, tabRowY, SKIN_NORMAL, COLOR_FACE, this);
    m_copy.SetTexts("Copy", "Bank", nullptr);
    m_copy.SetColor(COLOR_EXPLICIT, COPY_COLOR, 255);

    const int32_t panelHeight = h - areaTop;
    ok &= m_sidePanel.Create(w - 60, areaTop, 60, panelHeight, COLOR_FACE, PanelBall::BORDER_BOTTOM, this);
    ok &= m_rename.Create(ID_RENAME, "Rename", 4, panelHeight - 126, SKIN_NORMAL, COLOR_FACE, &m_sidePanel);
    ok &= m_delete.Create(ID_DELETE, "Delete", 4, panelHeight - 70, SKIN_NORMAL, COLOR_FACE, &m_sidePanel);

    // Both sides start on their bank page, the one pairing that needs neither a disk nor a folder
    // read.
    m_banks[0].SetActive(true);
    m_banks[1].SetActive(true);
    if (m_hasFiles)
        ShowFolder();
    if (!ok)
        SysLog::Write("ERROR: LibraryBankPage::Create(): a widget could not be made");
    return ok;
}

// Can be null, so each user tests it before calling into the task.
SyncTask* LibraryBankPage::Task()
{
    return m_device.GetFrameTask();
}

// The type lives in the device's library selection, not in this page, so a change made elsewhere
// is seen at the next call. Here 0 is Scene, 1 to 4 are the engines, and CondorBall::ROUTING is
// Routing.
int LibraryBankPage::SelectedType()
{
    return m_device.GetLibrarySelection().GetKind();
}

// Having a parent is what counts as open: showing the dialog attaches it and Detach takes it off
// again.
bool LibraryBankPage::IsDialogOpen() const
{
    return m_dialog.GetParent() != nullptr;
}

// Choosing the current type again does nothing, which spares a fresh read of the floppy or folder.
void LibraryBankPage::SetPresetType(int type)
{
    if (type == SelectedType())
        return;
    m_device.GetLibrarySelection().SetKind(static_cast<uint8_t>(type));
    RefreshAll();
}

// Copies the task's directory for the current type, lets LibraryRows pick the rows, and gives both
// bank lists the same ones. Without a task the directory is empty and each list shows its null
// row.
void LibraryBankPage::FillBankLists()
{
    SyncTask* task = Task();
    std::vector<BankInfo> directory;
    const int type = SelectedType();
    if (task) {
        BankInfo bank;
        // Stops at the first index the task cannot supply, or after 256 banks.
        for (int index = 0; index < 256 && task->CopyBankInfo(type, index, bank); ++index)
            directory.push_back(bank);
    }
    const auto holdsNone = [task, type](const BankInfo& bank) {
        return !task || task->IsBankFilteredOut(type, bank.GetNumber(), {});
    };
    const LibraryRows::BankFill fill = LibraryRows::FillBanks(directory, holdsNone, false, 0, true, true,
                                                              m_device.GetLibrarySelection().GetBank());
    for (BankSubPage& page : m_banks) {
        BankListBox& list = page.List();
        // Must be read before the rows are replaced, because Selected() points into them. The
        // number is kept rather than the row, since banks can shift: bank 7 in row 3 may come back
        // in row 5, and then row 5 is selected.
        const int32_t keptBank = page.Selected() ? page.Selected()->GetNumber() : -1;
        list.m_rows = fill.rows;
        list.SetCount(fill.rows.empty() ? 1 : static_cast<int32_t>(fill.rows.size()));
        // A refill after a media command keeps the row the operator had chosen.
        int32_t row = fill.selected >= 0 ? fill.selected : 0;
        for (size_t i = 0; keptBank >= 0 && i < fill.rows.size(); ++i)
            if (fill.rows[i].GetNumber() == keptBank)
                row = static_cast<int32_t>(i);
        list.SetSelection(row);
        list.ScrollTo(row);
        list.Invalidate();
    }
}

// Brings the whole page in line with the current type: buttons, bank lists, then whichever media
// lists are on view.
void LibraryBankPage::RefreshAll()
{
    const int type = SelectedType();
    m_typeButtons[0].SetSelected(type == 0);
    m_typeButtons[1].SetSelected(type == CondorBall::ROUTING);
    m_typeButtons[2].SetSelected(type >= 1 && type <= 4);
    // The count is taken before the lists are filled. A directory change that arrives during the
    // fill then still differs from it, and Tick fills again.
    if (SyncTask* task = Task())
        m_bankDirCount = task->GetBankDirChangeCount();
    FillBankLists();
    // Both kinds of list depend on the type, so both are out of date now. A hidden one stays
    // marked and is read by ActivateSource or ActivateDestination.
    m_floppyStale = true;
    m_filesStale = true;
    if (m_hasFloppy && FloppyActive())
        ReadDiskDirectory();
    if (m_hasFiles && FilesActive())
        RefreshFileLists();
}

bool LibraryBankPage::FloppyActive() const
{
    return m_floppy[0].IsVisible() || m_floppy[1].IsVisible();
}

bool LibraryBankPage::FilesActive() const
{
    return m_files[0].IsVisible() || m_files[1].IsVisible();
}

// Reads the disk once for both sides, keeps the entries of the current type in sorted order and
// hands them to both lists. Without a disk service the lists are emptied and the result is still
// true.
bool LibraryBankPage::ReadDiskDirectory()
{
    // Cleared before the read, so after a failure switching tabs does not try the disk again; "Get
    // List" or RefreshAll does.
    m_floppyStale = false;
    m_floppyRows.clear();
    bool ok = true;
    std::unique_ptr<HvcomDisk> disk(m_device.NewDiskService());
    if (disk) {
        // The waiting text is shown only if no dialog is up, and after a good read only a dialog
        // opened here is taken away.
        const bool opened = !IsDialogOpen();
        if (opened) {
            m_dialog.Printf("%s", "Retrieving directory...");
            m_dialog.ShowPlain(this, 0, 0);
            m_dialog.Invalidate(nullptr, true);
        }
        std::vector<DiskFileName> names;
        const std::string extension = FrameBankNames::FloppyExtension(SelectedType());
        if (disk->getDirectory(names, FLOPPY_BASE)) {
            for (const DiskFileName& entry : names) {
                // The length is bounded by the entry's size, so an entry without a terminator is
                // not read past its end.
                const std::string raw(entry.Raw(), strnlen(entry.Raw(), DiskFileName::SIZE - 1));
                // An entry is 8 name characters followed by 3 of extension with no dot, so the
                // extension is compared from index 8. Other lengths and other types are skipped.
                if (raw.size() != 11 || raw.compare(8, 3, extension) != 0)
                    continue;
                FileRow row{FrameBankPlan::File::ENTRY, raw, LibraryRows::FloppyRowText(raw.c_str())};
                // Inserting before the first greater name keeps the rows sorted as they are read;
                // equal names stay in disk order.
                const auto at = std::find_if(m_floppyRows.begin(), m_floppyRows.end(),
                                             [&raw](const FileRow& r) { return r.name > raw; });
                m_floppyRows.insert(at, row);
            }
            if (opened)
                m_dialog.Detach();
        } else {
            // Detached whoever opened it, because the same dialog object is used for the media
            // error next.
            m_dialog.Detach();
            if (DeviceHost* host = DeviceHost::Get())
                host->ShowMediaErrorDialog(this, &m_dialog, disk->getDiskStatus());
            ok = false;
        }
    }
    m_floppy[0].SetRows(m_floppyRows, false);
    // Only the destination offers the new-file row, as a source must be an existing entry.
    m_floppy[1].SetRows(m_floppyRows, true);
    Invalidate();
    return ok;
}

// Lists the folder's files of the current type and edition for both sides. A missing folder or
// suffix leaves the lists without files.
void LibraryBankPage::RefreshFileLists()
{
    if (!m_hasFiles)
        return;
    m_filesStale = false;
    m_fileRows.clear();
    const std::string folder = GetBankFolder();
    ShowFolder();
    const std::string suffix = FrameBankNames::Suffix(SelectedType(), m_device.IsKiteOrMerlin());
    std::vector<std::string> names;
    // An empty suffix would turn the pattern into a bare "*" and list every file.
    if (!folder.empty() && !suffix.empty())
        Folders::ListFiles(folder, "*" + suffix, names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string unused;
        // Only names that stay in the folder (the listing cannot give others, the check costs nothing).
        if (name.size() < suffix.size() || !FrameBankFile::MakePath(folder, name, unused))
            continue;
        // The row keeps the full name for file operations and shows it without the suffix: 12
        // characters with a suffix of 4 show the first 8. The length test above keeps this
        // subtraction from wrapping.
        m_fileRows.push_back({FrameBankPlan::File::ENTRY, name, name.substr(0, name.size() - suffix.size())});
    }
    m_files[0].SetRows(m_fileRows, false);
    m_files[1].SetRows(m_fileRows, true);
    Invalidate();
}

std::string LibraryBankPage::DefaultFolder()
{
    DeviceHost* host = DeviceHost::Get();
    return host ? WithSlash(host->GetDataPathOf(m_device.IsKiteOrMerlin() ? KITE_FOLDER : CONDOR_FOLDER))
                : std::string();
}

// Not a plain getter: in mode 0 an empty setting is replaced in the host by the default folder and
// then read back. In the other modes an empty folder stays empty.
std::string LibraryBankPage::GetBankFolder()
{
    DeviceHost* host = DeviceHost::Get();
    if (!host)
        return std::string();
    std::string folder = host->GetBankFolder();
    if (folder.empty() && m_hardwareMode == 0) {
        const std::string standard = DefaultFolder();
        if (!standard.empty()) {
            host->SetBankFolder(standard.c_str());
            folder = host->GetBankFolder();
        }
    }
    return WithSlash(folder);
}

// Outside mode 0 the path must begin with "//", which rfind with position 0 tests as a prefix: in
// mode 2 "/data/banks/" is refused, while "//server/banks/" goes on to CreateFolder. An empty path
// in mode 0 returns true without touching the disk.
bool LibraryBankPage::CheckBankFolder(const std::string& path)
{
    if (m_hardwareMode != 0 && path.rfind("//", 0) != 0)
        return false;
    return path.empty() || Folders::CreateFolder(path);
}

// With a host the field holds a shortened path meant for display, so its text must not be read
// back as the folder. Use GetBankFolder for that.
void LibraryBankPage::ShowFolder()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = GetBankFolder();
    UiTheme* theme = UiTheme::Current();
    const Font* font = theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr;
    m_folder.SetText(host ? host->ShortenPath(folder, FOLDER_SHOWN_WIDTH, font).c_str() : folder.c_str());
}

void LibraryBankPage::StoreFolder(const std::string& folder)
{
    if (DeviceHost* host = DeviceHost::Get())
        host->SetBankFolder(folder.c_str());
    ShowFolder();
    RefreshFileLists();
}

// The floppy and file pages are touched only if Create made them.
void LibraryBankPage::DeactivateSourcePages()
{
    m_banks[0].SetActive(false);
    if (m_hasFloppy)
        m_floppy[0].SetActive(false);
    if (m_hasFiles)
        m_files[0].SetActive(false);
}

void LibraryBankPage::DeactivateDestinationPages()
{
    m_banks[1].SetActive(false);
    if (m_hasFloppy)
        m_floppy[1].SetActive(false);
    if (m_hasFiles)
        m_files[1].SetActive(false);
}

void LibraryBankPage::ShowEditButtons(bool rename, bool remove)
{
    m_rename.SetVisible(rename);
    m_delete.SetVisible(remove);
}

// 0 bank, 1 floppy, 2 file.
void LibraryBankPage::ActivateSource(int index)
{
    // Clearing the whole side first leaves one page visible on it, and MakeSelection works out the
    // source from that visibility.
    DeactivateSourcePages();
    if (index == 0) {
        m_banks[0].SetActive(true);
        return;
    }
    (index == 1 ? m_floppy[0] : m_files[0]).SetActive(true);
    // Floppy and file sources copy into a bank only.
    if (!m_banks[1].IsVisible()) {
        // The forced change to the bank page also brings back Rename and Delete, which a floppy or
        // file destination had hidden in part or whole.
        DeactivateDestinationPages();
        m_banks[1].SetActive(true);
        ShowEditButtons(true, true);
    }
    if (index == 1 && m_floppyStale)
        ReadDiskDirectory();
    else if (index == 2 && m_filesStale)
        RefreshFileLists();
}

// Mirror of ActivateSource: a floppy or file destination forces the source back to its bank page.
void LibraryBankPage::ActivateDestination(int index)
{
    DeactivateDestinationPages();
    if (index == 0) {
        m_banks[1].SetActive(true);
        ShowEditButtons(true, true);
        return;
    }
    (index == 1 ? m_floppy[1] : m_files[1]).SetActive(true);
    // Rename applies to banks only and Delete to banks and files, so a floppy destination shows
    // neither button.
    ShowEditButtons(false, index == 2);
    if (!m_banks[0].IsVisible()) {
        DeactivateSourcePages();
        m_banks[0].SetActive(true);
    }
    if (index == 1 && m_floppyStale)
        ReadDiskDirectory();
    else if (index == 2 && m_filesStale)
        RefreshFileLists();
}

// Takes a snapshot of everything FrameBankPlan needs, so the plan can decide without access to
// widgets or task. File rows are filled in only for a side that is not on its bank page.
FrameBankPlan::Selection LibraryBankPage::MakeSelection()
{
    FrameBankPlan::Selection s;
    s.hardwareMode = m_hardwareMode;
    s.type = SelectedType();
    s.kite = m_device.IsKiteOrMerlin();
    s.source = m_banks[0].IsVisible() ? FrameBankPlan::PAGE_BANK
               : m_floppy[0].IsVisible() ? FrameBankPlan::PAGE_FLOPPY
                                         : FrameBankPlan::PAGE_FILE;
    s.destination = m_banks[1].IsVisible() ? FrameBankPlan::PAGE_BANK
                    : m_floppy[1].IsVisible() ? FrameBankPlan::PAGE_FLOPPY
                                              : FrameBankPlan::PAGE_FILE;
    SyncTask* task = Task();
    const auto bankOf = [&](BankSubPage& page) {
        FrameBankPlan::Bank b;
        if (const BankInfo* info = page.Selected()) {
            b.number = info->GetNumber();
            b.name = info->GetName();
            // Without a task a bank counts as empty. If no row is selected, the default Bank is
            // returned unchanged.
            b.empty = !task || task->IsBankFilteredOut(s.type, b.number, {});
        }
        return b;
    };
    s.sourceBank = bankOf(m_banks[0]);
    s.destinationBank = bankOf(m_banks[1]);
    const auto fileOf = [](FileSubPage& page) {
        const FileRow row = page.Selected();
        FrameBankPlan::File f;
        f.kind = row.kind;
        f.name = row.name;
        f.display = row.display;
        return f;
    };
    if (s.source != FrameBankPlan::PAGE_BANK)
        s.sourceFile = fileOf(s.source == FrameBankPlan::PAGE_FLOPPY ? m_floppy[0] : m_files[0]);
    if (s.destination != FrameBankPlan::PAGE_BANK)
        s.destinationFile = fileOf(s.destination == FrameBankPlan::PAGE_FLOPPY ? m_floppy[1] : m_files[1]);
    if (m_hasFiles) {
        s.folder = GetBankFolder();
        // Only a bank-to-file copy asks whether the folder holds up (it may create it).
        if (s.source == FrameBankPlan::PAGE_BANK && s.destination == FrameBankPlan::PAGE_FILE)
            s.folderValid = CheckBankFolder(s.folder);
    }
    return s;
}

void LibraryBankPage::ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second)
{
    // The text goes through "%s" because it may hold a file or bank name, and a percent sign in it
    // would otherwise be taken as a format.
    m_dialog.Printf("%s", text.c_str());
    m_dialog.Show(this, warning, first, second);
    Invalidate();
}

// Carries out the plan's decision. For a keyboard or a question the operation is stored first and
// waits for KeyboardClosed or the Yes button; a message leaves m_pending as it was.
void LibraryBankPage::Answer(const FrameBankPlan::Outcome& o)
{
    switch (o.answer) {
    case FrameBankPlan::MESSAGE:
        ShowPageMessage(o.text, o.warning, DialogBall::ID_OK, -1);
        break;
    case FrameBankPlan::KEYBOARD:
        m_pending = o.pending;
        OpenKeyboard(o.purpose, o.label, o.maxLength, o.lineWidth, o.lineText);
        break;
    case FrameBankPlan::QUESTION:
        m_pending = o.pending;
        ShowPageMessage(o.text, false, DialogBall::ID_YES, DialogBall::ID_NO);
        break;
    case FrameBankPlan::EXECUTE:
        m_pending = o.pending;
        Execute();
        break;
    case FrameBankPlan::NOTHING:
        break;
    }
}

void LibraryBankPage::OpenKeyboard(int32_t purpose, const char* label, int32_t maxLength, int32_t lineWidth,
                                   const std::string& text)
{
    UiBall* root = FindRoot();
    // A busy keyboard is left alone, since the reset below would destroy it while it is still in
    // use.
    if (!root || (m_keyboard && m_keyboard->IsBusy()))
        return;
    m_keyboard.reset();
    auto keyboard = std::make_unique<QwertyBall>();
    if (!keyboard->CreateUnder(root, 0, root->Height(), -1, lineWidth)) {
        SysLog::Write("ERROR: LibraryBankPage::OpenKeyboard(): the keyboard could not be made");
        return;
    }
    EditTextBall& line = keyboard->EditLine();
    line.SetLabel(label);
    line.SetMaxLength(maxLength);
    line.SetText(text.c_str());
    line.SetColorIndex(COLOR_INSET);
    keyboard->SetOwner(this);
    // Set only once the keyboard exists, so a failed creation leaves no purpose behind for a later
    // close.
    m_purpose = purpose;
    m_keyboard = std::move(keyboard);
    m_keyboard->ShowPopup(true);
    root->Invalidate();
}

void LibraryBankPage::KeyboardClosed(bool enter)
{
    const int32_t purpose = m_purpose;
    // Cleared before Answer runs, because Answer may open the keyboard again and set a new
    // purpose, which a later clearing would wipe out.
    m_purpose = 0;
    if (purpose == PURPOSE_FOLDER) {
        // Enter is handled by NOTIFY_EDIT_DONE, which stores the folder. On cancel the field still
        // holds the full path put in for editing, so the short form is restored.
        if (!enter)
            ShowFolder();
        return;
    }
    if (!enter || !m_keyboard || (purpose != FrameBankPlan::PURPOSE_FILE_NAME && purpose != FrameBankPlan::PURPOSE_BANK_NAME))
        return;
    // Copied into a string first, since Answer may replace the keyboard that owns the text.
    const std::string typed = m_keyboard->EditLine().Text();
    Answer(FrameBankPlan::Typed(MakeSelection(), m_pending, typed));
}

// Sends one media command for the current type. The wait display comes up only after the task has
// accepted the command; a refused one is logged instead.
void LibraryBankPage::SendMedia(int medium, int command, const std::vector<uint8_t>& data, const char* waitText)
{
    SyncTask* task = Task();
    if (!task)
        return;
    if (!task->MediaCommand(medium, SelectedType(), command, 1, reinterpret_cast<const char*>(data.data()),
                            static_cast<int>(data.size()))) {
        SysLog::Write("ERROR: LibraryBankPage::SendMedia(): the media command was not sent");
        return;
    }
    m_device.ShowTransferWait(waitText);
}

// Runs the operation in m_pending, either straight from Answer or after Yes. The type is read now
// and is not part of the pending data, so it must not change between the question and the answer.
void LibraryBankPage::Execute()
{
    const FrameBankPlan::Pending p = m_pending;
    const int type = SelectedType();
    const auto send = [this](const FrameBankCommands::Request& r) { SendMedia(r.medium, r.command, r.data, r.waitText); };
    SyncTask* task = Task();
    switch (p.operation) {
    case FrameBankPlan::OP_COPY:
        send(FrameBankCommands::Copy(p.source, p.destination));
        break;
    case FrameBankPlan::OP_TO_FLOPPY:
        send(FrameBankCommands::ToFloppy(p.source, p.fileName, type));
        break;
    case FrameBankPlan::OP_FROM_FLOPPY:
        send(FrameBankCommands::FromFloppy(p.destination, p.fileName, type));
        break;
    case FrameBankPlan::OP_RENAME:
        // For a rename the fileName field carries the bank's new name.
        send(FrameBankCommands::Rename(p.destination, p.fileName));
        break;
    case FrameBankPlan::OP_DELETE:
        // The visible destination decides what Delete means: a bank is cleared by media command,
        // otherwise a file is removed from the folder. A floppy destination has no Delete button.
        if (m_banks[1].IsVisible()) {
            send(FrameBankCommands::Clear(p.destination));
        } else {
            std::string path;
            // DeleteFile runs only if MakePath accepted the name and built the path. The lists are
            // read again either way, so they show what the folder really holds.
            if (!FrameBankFile::MakePath(GetBankFolder(), p.fileName, path) || !Folders::DeleteFile(path))
                ShowPageMessage("Could not delete file.", true, DialogBall::ID_OK, -1);
            RefreshFileLists();
        }
        break;
    case FrameBankPlan::OP_TO_FILE:
        if (task) {
            // The folder has to be set before the transfer starts, because DownloadBank is given
            // only the file name. UploadBank below needs the same order.
            task->SetBankFolder(GetBankFolder());
            if (task->DownloadBank(type, p.source, p.fileName)) {
                // Tells Tick to watch this transfer, as it adds a file to the folder. An upload
                // leaves the folder unchanged and needs no such flag.
                m_downloading = true;
                m_device.ShowBusyWait("Bank to file copy");
            }
        }
        break;
    case FrameBankPlan::OP_FROM_FILE:
        if (task) {
            task->SetBankFolder(GetBankFolder());
            if (task->UploadBank(type, p.fileName, p.destination))
                m_device.ShowBusyWait("File to bank copy");
        }
        break;
    default:
        break;
    }
}

// Central dispatch for the page, its dialog and its keyboards. Widgets are mostly told apart by
// address, because ids repeat: ID_SCENE and ID_SLIDER are both 1000.
bool LibraryBankPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this) {
        if (argument) {
            const int type = SelectedType();
            // If an engine type was chosen, it follows the engine now selected on the device:
            // engine index 2 gives type 3. Scene and Routing stay as they were.
            if (type >= 1 && type <= 4)
                m_device.GetLibrarySelection().SetKind(static_cast<uint8_t>(m_device.GetSelectedEngine() + 1));
            RefreshAll();
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_KEYPAD_CLOSED && sender == this) {
        KeyboardClosed(argument != 0);
        return true;
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        StoreFolder(m_folder.Text());
        return true;
    }
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);

    if (sender->GetParent() == &m_dialog) {
        // The id is read and the dialog detached before Execute, which may need the same dialog
        // for its own message. Any button closes it, but only Yes runs the operation.
        const int32_t id = sender->GetId();
        m_dialog.Detach();
        Invalidate();
        if (id == DialogBall::ID_YES)
            Execute();
        return true;
    }
    if (sender == &m_typeButtons[0]) {
        SetPresetType(0);
    } else if (sender == &m_typeButtons[1]) {
        SetPresetType(CondorBall::ROUTING);
    } else if (sender == &m_typeButtons[2]) {
        SetPresetType(m_device.GetSelectedEngine() + 1);
    } else if (sender == &m_banks[0].Tab()) {
        ActivateSource(0);
    } else if (sender == &m_floppy[0].Tab()) {
        ActivateSource(1);
    } else if (sender == &m_files[0].Tab()) {
        ActivateSource(2);
    } else if (sender == &m_banks[1].Tab()) {
        ActivateDestination(0);
    } else if (sender == &m_floppy[1].Tab()) {
        ActivateDestination(1);
    } else if (sender == &m_files[1].Tab()) {
        ActivateDestination(2);
    } else if (sender->GetId() == ID_GET_LIST && (sender->GetParent() == &m_floppy[0] || sender->GetParent() == &m_floppy[1])) {
        // Both floppy pages have a button with this id, so the parent is checked too. Either one
        // refreshes both sides.
        ReadDiskDirectory();
    } else if (sender == &m_copy) {
        Answer(FrameBankPlan::Copy(MakeSelection()));
    } else if (sender == &m_rename) {
        Answer(FrameBankPlan::Rename(MakeSelection()));
    } else if (sender == &m_delete) {
        Answer(FrameBankPlan::Delete(MakeSelection()));
    } else if (sender == &m_folder && m_hasFiles) {
        m_purpose = PURPOSE_FOLDER;
        // The field normally shows a shortened path; editing must start from the full one, or the
        // short form would be stored as the folder.
        m_folder.SetText(GetBankFolder().c_str());
        // The keyboard over the whole window, its edit line where the field is.
        if (UiBall* root = m_folder.FindRoot())
            m_folder.OpenQwerty(0, root->Height(), -1, -1);
        m_folder.SetKeypadOwner(this);
    } else if (sender == &m_default && m_hasFiles) {
        StoreFolder(DefaultFolder());
    } else {
        return FlipPageBall::Notify(code, sender, argument);
    }
    Invalidate();
    return true;
}

bool LibraryBankPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    SyncTask* task = Task();
    if (!task)
        return changed;
    // The new count is stored only once the task is synchronized, so a change seen earlier stays
    // pending. Several changes in between lead to a single refill.
    if (task->GetBankDirChangeCount() != m_bankDirCount && task->IsSynchronized()) {
        m_bankDirCount = task->GetBankDirChangeCount();
        FillBankLists();
        changed = true;
    }
    if (m_downloading) {
        const int progress = task->GetTransfer().GetProgress();
        // Progress from 0 to 99 means the download is still running; 100 or a negative value ends
        // the watch, whether it succeeded or not.
        if (progress < 0 || progress >= 100) {
            m_downloading = false;
            // The folder may have a new file now. Visible lists are read at once, hidden ones when
            // their tab is opened.
            m_filesStale = true;
            if (FilesActive())
                RefreshFileLists();
            changed = true;
        }
    }
    return changed;
}
