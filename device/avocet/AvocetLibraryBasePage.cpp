/*
 * Builds and runs one library page in the guise of Recall, Store or Delete. The page kind picks
 * colour, captions and the extra controls, while the device holds the chosen preset type, storage,
 * group and preset, so the lists are always refilled from it. A refill runs from the bank rows to
 * the groups to the presets and ends in the family's ShowPresetInfo. Clicks and selections arrive
 * in Notify, which writes to the device before refilling; Tick polls the task's change counts and
 * refills when they move. The create methods must run first, since they find the device and build
 * the layout.
 */
#include "device/avocet/AvocetLibraryBasePage.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "device/avocet/AvocetSyncTask.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

namespace {

// One colour for each page kind, used on the action button and, through PageColor, on the preset
// list's selection and the type buttons. The amber also colours the Recall page's Info mark.
constexpr UiColor RECALL_COLOR = THEME_GREEN;
constexpr UiColor STORE_COLOR = THEME_RED;
constexpr UiColor DELETE_COLOR = THEME_AMBER;

// Walks from `ball` itself up the parent chain and answers the first AvocetDevice, or null when
// the chain ends without one. Callers must cope with null.
AvocetDevice* FindDevice(UiBall* ball)
{
    for (; ball; ball = ball->GetParent())
        if (auto* device = dynamic_cast<AvocetDevice*>(ball))
            return device;
    return nullptr;
}

// Rounds down to a multiple of the row height, as the integer division drops the remainder, so
// that no list ends in a cut-off row. With rows of 20, a height of 95 would give 4 rows and so 80.
int32_t WholeRows(int32_t height)
{
    return height / AvocetGroupListBoxBall::ROW_HEIGHT * AvocetGroupListBoxBall::ROW_HEIGHT;
}

}  // namespace

// A `count` of 0 leaves the number of buttons to CreateLayout. The buttons stand at y 22, 78, 134,
// 190, 246 and 302, the last two only with the meter buttons.
const AvocetLibraryBasePage::TypeColumn AvocetLibraryBasePage::FOUR_ENGINE_COLUMN = {
    12, 0, 60, 0, 22, 85, 0,
    {{{2, 1007, "Scene"}, {3, 1008, "Routing"}, {4, 1009, "E1"}, {5, 1010, "E2"}, {6, 1011, "M1"}, {7, 1012, "M2"}}},
};

bool AvocetLibraryBasePage::CreateRecallPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                             const UiRect& page, UiBall* parent)
{
    if (!CreateKind(Kind::RECALL, "Recall", id, tabX, tabY, tabStyle, page, parent))
        return false;
    // The two tabs are placed from the list area's left edge, so they follow the family's column;
    // the area exists only once CreateKind has succeeded.
    const UiRect list = m_listArea.GetRect();
    // `ok` stands last in these chains so that each control is still created after an earlier one
    // has failed; only the result reports the failure.
    bool ok = m_factoryButton.Create(ID_FACTORY_TAB, "Factory", list.left + 7, 20, 4, 4, this);
    ok = m_userButton.Create(ID_USER_TAB, "User", list.left + 63, 20, 4, 4, this) && ok;
    ok = m_action.Create(ID_RECALL, "Recall", 300, 10, 5, 0, this) && ok;
    m_action.SetColor(999, RECALL_COLOR, 255);
    // Starts on the user presets and sets the device's storage to match. It needs both tab buttons
    // and the device found by CreateLayout.
    SetFactoryTab(false);
    return ok;
}

bool AvocetLibraryBasePage::CreateStorePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                            const UiRect& page, UiBall* parent)
{
    if (!CreateKind(Kind::STORE, "Store", id, tabX, tabY, tabStyle, page, parent))
        return false;
    static constexpr const char* kEditTexts[] = {"Name", "Info", "Group"};
    static constexpr int32_t kEditX[] = {87, 143, 201};
    bool ok = true;
    // The ids run on from ID_NAME to ID_GROUP in the order of the captions, which Notify relies on
    // when it tests that range.
    for (size_t b = 0; b < m_editButtons.size(); ++b)
        ok = m_editButtons[b].Create(ID_NAME + static_cast<int32_t>(b), kEditTexts[b], kEditX[b], 20, 4, 3, this) && ok;
    ok = m_nameField.Create(ID_NAME_FIELD, "", 32, 85, 20, 400, 1, this) && ok;
    m_nameField.SetVisible(false);
    ok = m_action.Create(ID_STORE, "Store", 300, 10, 5, 0, this) && ok;
    m_action.SetColor(999, STORE_COLOR, 255);
    return ok;
}

bool AvocetLibraryBasePage::CreateDeletePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                             const UiRect& page, UiBall* parent)
{
    if (!CreateKind(Kind::DELETE, "Delete", id, tabX, tabY, tabStyle, page, parent))
        return false;
    // FillPresetList still writes the name here; on this page it just isn't shown.
    m_currentLabel.SetVisible(false);
    m_currentName.SetVisible(false);
    const bool ok = m_action.Create(ID_DELETE, "Delete", 300, 10, 5, 0, this);
    m_action.SetColor(999, DELETE_COLOR, 255);
    return ok;
}

// The steps common to the three kinds. The kind is stored first because CreateLayout reads it for
// the colours and the Info mark, and the page is added before the layout because that needs the
// parent and the client size.
bool AvocetLibraryBasePage::CreateKind(Kind kind, const char* tabText, int32_t id, int32_t tabX, int32_t tabY,
                                       int32_t tabStyle, const UiRect& page, UiBall* parent)
{
    m_kind = kind;
    if (!AddPage(id, tabText, tabX, tabY, 3, COLOR_BACKGROUND, page, parent))
        return false;
    (void)tabStyle;
    return CreateLayout();
}

UiColor AvocetLibraryBasePage::PageColor() const
{
    return m_kind == Kind::RECALL ? RECALL_COLOR : m_kind == Kind::STORE ? STORE_COLOR : DELETE_COLOR;
}

// Places the groups in a panel 210 wide at the left of the list area and gives the presets the
// rest, with a margin of 5 around each list. With w 800 and listX 85 the preset panel is 505 wide
// and its list 495.
bool AvocetLibraryBasePage::CreateLayout()
{
    m_device = FindDevice(GetParent());
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const TypeColumn& column = *m_column;
    const int32_t listX = column.listX;
    bool ok = m_listArea.Create(ID_LIST_AREA, listX, 90, w - listX, h - 90, 0, true, this);
    const int32_t listH = h - 90;
    ok = m_groupPanel.Create(0, 0, 210, listH, 4, PanelBall::BORDER_BOTTOM, &m_listArea) && ok;
    ok = m_bankList.Create(2, 0, 0, 210, listH, 0, false, &m_groupPanel) && ok;
    ok = m_groupList.Create(3, 5, 5, 200, WholeRows(listH - 10), 0, true, &m_groupPanel) && ok;
    ok = m_presetPanel.Create(210, 0, w - listX - 210, listH, 3, PanelBall::BORDER_BOTTOM, &m_listArea) && ok;
    ok = m_presetList.Create(4, 5, 5, w - listX - 220, WholeRows(listH - 10), 0, true, &m_presetPanel) && ok;
    m_presetList.m_selColor = PageColor();
    ok = m_typePanel.Create(column.x, column.y, column.width, h - column.heightLess, 4,
                            PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM, this) && ok;
    // A family's own count wins. Otherwise there are six buttons with the device's meter buttons
    // and four without them, or without a device. Loops over the buttons must stop at this count,
    // as the rest are never created.
    m_typeButtonCount = column.count > 0                                  ? column.count
                        : m_device && m_device->HasMeterButtons() ? TYPE_BUTTONS
                                                                  : TYPE_BUTTONS - 2;
    for (int b = 0; b < m_typeButtonCount; ++b) {
        ButtonBall& button = m_typeButtons[static_cast<size_t>(b)];
        const TypeButton& type = column.buttons[static_cast<size_t>(b)];
        ok = button.Create(type.id, type.text, 4, column.firstButtonY + 56 * b, 4, 3, &m_typePanel) && ok;
        button.SetColor(3, PageColor(), 255);
    }
    UiTheme* theme = UiTheme::Current();
    Font* plain = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    Font* bold16 = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    ok = m_currentLabel.CreateText(380, 10, w - 390, 14, "Current:", plain, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    ok = m_currentName.CreateText(380, 24, w - 398, 15, "", plain, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    ok = m_secondLine.CreateText(380, 43, w - 390, 20, "", bold16, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    ok = m_algorithmField.CreateText(380, 64, w - 390, 14, "", plain, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    // Created on the Recall page alone, so a family must not expect the mark on Store or Delete.
    // It starts hidden until the family shows it.
    if (m_kind == Kind::RECALL) {
        ok = m_infoMark.CreateText(w - 48, 64, 38, 14, "Info", plain, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
        m_infoMark.SetColor(DELETE_COLOR);
        m_infoMark.SetVisible(false);
    }
    // MarkTypeButtons uses the device unchecked, so the test here must stay.
    if (m_device) {
        const int32_t type = m_device->GetDeviceType();
        m_bankList.SetNames(type, m_device->GetLibraryButtonType1(), m_device->GetLibraryButtonType3());
        MarkTypeButtons();   // the first page is shown before it has its device
    }
    return ok;
}

// `user` tells OnNameEntered which text was asked for. It must not be 0, because Notify takes 0 to
// mean that no entry is open and would drop the typed text.
void AvocetLibraryBasePage::OpenNameEntry(int32_t user, const char* label, const std::string& text, int32_t maxLength)
{
    // The keyboard is placed by the height of the topmost ancestor, not of this page.
    UiBall* root = this;
    while (root->GetParent())
        root = root->GetParent();
    m_nameUser = user;
    m_nameField.SetLabel(label);
    m_nameField.SetMaxLength(maxLength);
    m_nameField.SetText(text.c_str());
    m_nameField.OpenQwerty(0, root->Height(), -1, -1);
    m_nameField.SetKeypadOwner(this);
}

void AvocetLibraryBasePage::Ask(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Ask(this, text);
}

void AvocetLibraryBasePage::Warn(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Warn(this, text);
}

// Latches one tab and releases the other, then passes the storage to the device. The lists are not
// refilled here; Notify does that after the call.
void AvocetLibraryBasePage::SetFactoryTab(bool on)
{
    m_factoryTab = on;
    m_factoryButton.SetSelected(on);
    m_userButton.SetSelected(!on);
    if (m_device)
        m_device->SetLibraryStorage(on ? AvocetDevice::STORAGE_FACTORY : AvocetDevice::STORAGE_USER);
}

// The type goes to the device first, since UpdateButtons and the refill behind it read it back
// from there. A negative engine means that the type belongs to none and leaves the selected engine
// alone, as does the Delete page.
void AvocetLibraryBasePage::SetPresetType(int type)
{
    if (!m_device)
        return;
    m_device->SetLibraryPresetType(static_cast<uint8_t>(type));
    UpdateButtons();
    const int engine = m_device->GetEngineOfPresetType(type);
    if (m_kind != Kind::DELETE && engine >= 0)
        m_device->SelectEngine(engine);
}

// Compares types, not button numbers: each button's library button is turned into a type by the
// device. If no button has the current type, none stays latched.
void AvocetLibraryBasePage::MarkTypeButtons()
{
    const int type = m_device->GetLibraryPresetType();
    for (int b = 0; b < m_typeButtonCount; ++b)
        m_typeButtons[static_cast<size_t>(b)].SetSelected(
            m_device->GetLibraryButtonType(m_column->buttons[static_cast<size_t>(b)].libraryButton) == type);
}

void AvocetLibraryBasePage::UpdateButtons()
{
    if (!m_device)
        return;
    const int type = m_device->GetLibraryPresetType();
    MarkTypeButtons();
    const int32_t device = m_device->GetDeviceType();
    // Picks the row of type names for the action button's caption. The two named devices have
    // their own row whatever the page kind; for others Delete reads row 0, Recall and Store row 2.
    const int row = device == DEVICE_KESTREL ? 7 : device == DEVICE_IBIS ? 12 : m_kind == Kind::DELETE ? 0 : 2;
    const char* action = m_kind == Kind::RECALL ? "Recall" : m_kind == Kind::STORE ? "Store" : "Delete";
    m_action.SetTexts(action, AvocetPresetTypeNames::Get(row, type), "Preset");
    RefreshList();
}

// Refills all three lists from one fresh copy of the task's directory. Without a task the
// directory stays as constructed.
void AvocetLibraryBasePage::RefreshList()
{
    if (!m_device)
        return;
    AvocetPresetDirectory directory;
    AvocetSyncTask* task = m_device->GetAvocetTask();
    if (task)
        task->CopyDirectory(directory);
    // The directory may file a preset type under another number, so the task translates it;
    // FillBanks is given both numbers.
    const int type = task ? task->DirectoryTypeOf(m_device->GetLibraryPresetType()) : m_device->GetLibraryPresetType();
    const auto take = AvocetLibraryLists::TakeFor(m_kind, m_factoryTab);
    auto banks = AvocetLibraryLists::FillBanks(directory, type, take, m_device->GetSelectedBank(),
                                               m_device->GetLibraryPresetType());
    m_bankList.SetRows(std::move(banks.rows), banks.selection);
    // The group that the fill settles on is stored in the device before FillPresetList runs, which
    // falls back on the device's group when no usable row is selected. A negative result keeps the
    // stored group.
    auto groups = AvocetLibraryLists::FillGroups(directory, type, take, m_device->GetSelectedGroup());
    if (groups.selectedGroup >= 0)
        m_device->SetSelectedGroup(groups.selectedGroup);
    m_groupList.SetRows(std::move(groups.rows), groups.selection);
    FillPresetList();
}

// Takes its own copy of the directory because it also runs alone, when a group or preset is
// picked. It finishes by showing the selected name, empty for no row or a null row, and then the
// family's texts.
void AvocetLibraryBasePage::FillPresetList()
{
    if (!m_device)
        return;
    AvocetPresetDirectory directory;
    AvocetSyncTask* task = m_device->GetAvocetTask();
    if (task)
        task->CopyDirectory(directory);
    const int type = task ? task->DirectoryTypeOf(m_device->GetLibraryPresetType()) : m_device->GetLibraryPresetType();
    const auto* groupRow = m_groupList.GetSelectedRow();
    const int group = groupRow && !groupRow->null ? groupRow->group : m_device->GetSelectedGroup();
    auto presets = AvocetLibraryLists::FillPresets(m_kind, directory, type, groupRow, group,
                                                   m_device->GetSelectedPreset());
    m_presetList.SetRows(std::move(presets.rows), presets.selection);
    const auto* selected = m_presetList.GetSelectedRow();
    m_currentName.SetText(selected && !selected->null ? selected->header.m_name.c_str() : "", true);
    ShowPresetInfo();
}

// Answers true for what the page has dealt with and hands the rest to FlipPageBall. Without a
// device, activations and selections are not handled here.
bool AvocetLibraryBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && m_device) {
        const int32_t id = sender->GetId();
        for (int b = 0; b < m_typeButtonCount; ++b)
            if (sender == &m_typeButtons[static_cast<size_t>(b)]) {
                SetPresetType(m_device->GetLibraryButtonType(m_column->buttons[static_cast<size_t>(b)].libraryButton));
                return true;
            }
        if (id == ID_FACTORY_TAB || id == ID_USER_TAB) {
            SetFactoryTab(id == ID_FACTORY_TAB);
            RefreshList();
            return true;
        }
        // The parent test keeps out controls inside the page's panels that might carry an id in
        // this range.
        if (m_kind == Kind::STORE && id >= ID_NAME && id <= ID_GROUP && sender->GetParent() == this) {
            OnEditButton(id);
            return true;
        }
        // The dialog is detached before the family hears the answer, so OnAnswer can open the next
        // question or warning.
        if (id == DialogBall::ID_OK || id == DialogBall::ID_YES || id == DialogBall::ID_NO) {
            m_dialog.Detach();
            OnAnswer(id);
            return true;
        }
        // The click is taken even when no real preset is selected, but then no action follows.
        if (sender == &m_action) {
            if (const auto* row = m_presetList.GetSelectedRow(); row && !row->null)
                OnAction(row->header);
            return true;
        }
    }
    if (code == NOTIFY_KEYPAD_CLOSED && m_nameUser != 0) {
        // The user is cleared before the call, so that OnNameEntered may open another entry
        // without its user being wiped afterwards. An argument other than 1 ends the entry and
        // discards the text.
        const int32_t user = m_nameUser;
        m_nameUser = 0;
        if (argument == 1)
            OnNameEntered(user, m_nameField.Text());
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && m_device) {
        if (sender == &m_groupList) {
            if (const auto* row = m_groupList.GetSelectedRow(); row && !row->null)
                m_device->SetSelectedGroup(row->group);
            FillPresetList();
            return true;
        }
        // The device must learn the new preset before the refill, because FillPresets takes the
        // selection from the device and would otherwise get the previous number.
        if (sender == &m_presetList) {
            if (const auto* row = m_presetList.GetSelectedRow(); row && !row->null)
                m_device->SetSelectedPreset(static_cast<uint16_t>(row->header.m_presetNumber));
            FillPresetList();
            return true;
        }
    }
    // The type may have changed on another page meanwhile, so buttons and lists are brought up to
    // date on showing. The base class still gets the notification.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument == 1)
        UpdateButtons();
    return FlipPageBall::Notify(code, sender, argument);
}

bool AvocetLibraryBasePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    if (m_nameField.IsKeypadClosed())   // hidden, so the tree does not tick it: it drops its keypad here
        changed = m_nameField.Tick(count, now) || changed;
    const int type = m_device ? m_device->GetLibraryPresetType() : -1;
    // Each type keeps its own last stamp, so switching from type 2 to type 3 compares type 3 with
    // what was last seen of type 3. The range test guards the array, and the -1 used without a
    // device fails it. A hidden page leaves the stamp alone and so notices the change once it is
    // visible.
    if (IsVisible() && type >= 0 && type < static_cast<int>(m_typeStamps.size())) {
        const uint32_t stamp = m_device->GetEngineChangeStamp(static_cast<uint8_t>(type));
        if (stamp != m_typeStamps[static_cast<size_t>(type)]) {
            m_typeStamps[static_cast<size_t>(type)] = stamp;
            ShowPresetInfo();
            changed = true;
        }
    }
    AvocetSyncTask* task = m_device ? m_device->GetAvocetTask() : nullptr;
    // Returning before the counts are stored means that changes made while the page is hidden or
    // the task is not yet synchronized are found on a later tick.
    if (!task || !IsVisible() || !task->IsSynchronized())
        return changed;
    const uint32_t banks = task->GetBankDirChangeCount();
    const uint32_t headers = task->GetPresetHeaderChangeCount();
    // `m_seen` forces the first fill even if the bank count is still 0. Both counts are stored
    // here, so banks going from 3 to 4 and headers from 10 to 12 in the same tick cause one
    // refill, not two. They were read before RefreshList copies the directory, so a later change
    // still shows as a difference on the next tick.
    if (!m_seen || banks != m_bankChanges) {
        m_seen = true;
        m_bankChanges = banks;
        m_headerChanges = headers;
        RefreshList();
        changed = true;
    } else if (headers != m_headerChanges) {
        m_headerChanges = headers;   // a group gains or loses its presets too
        RefreshList();
        changed = true;
    }
    return changed;
}
