/*
 * Builds the device section of the setup screen: a column of tabs on the left and up to three
 * pages beside it, for picking a discovered device and its slot, choosing serial ports, and
 * entering remote IP addresses. Devices, slots, ports and addresses are kept by m_root and its
 * settings; the pages hold little more than controls and row indexes. A press or finished edit
 * changes m_root first, and the controls are then set from what m_root reports. AddPage has to run
 * before the other methods, as it creates the controls they use. Port buttons stay detached until
 * Refresh has scanned the ports.
 */
#include "shell/HelmSetupPage.h"

#include "comm/port/SerialPortList.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HelmSetupPageParts.h"
#include "shell/PortTable.h"
#include "shell/SettingsAccess.h"
#include "shell/SetupText.h"
#include "ui/ColorHls.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>

namespace {

using namespace HelmSetupPageParts;

constexpr int32_t DEVICE_COLUMN_WIDTH = 70;
constexpr int32_t DEVICE_TAB_X = 14;
constexpr uint32_t TOP = PanelBall::BORDER_TOP;

}  // namespace

// --- DevicePage ------------------------------------------------------------------------------

HelmSetupPage::DevicePage::DevicePage(HelmBall& root, SetupHost& host, HelmPageHost& pages)
    : m_root(root), m_select(root, host, pages), m_ports(root, host), m_remote(root, host)
{
}

// Each creation call stands to the left of "&& ok", so a failure is remembered while the remaining
// controls are still created. The base AddPage comes first because this page's Width() and
// Height() are then read to size its children.
bool HelmSetupPage::DevicePage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Devices", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_PANEL, page, parent);
    ok = m_column.Create(0, 0, DEVICE_COLUMN_WIDTH, Height() - 2, COLOR_PANEL, BOTTOM, this) && ok;
    const UiRect sub(DEVICE_COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_select.AddPage(ID_SELECT, TAB_Y[0], sub, this) && ok;
    // The ports page is left out on HW_GEN1 and the remote page on a controller. Tab positions are
    // fixed per page, so a HW_GEN1 unit that is not a controller has tabs at TAB_Y[0] and TAB_Y[2]
    // with a gap between them. Notify depends on the same two flags.
    m_hasPorts = m_root.HardwareMode() != HelmBall::HW_GEN1;
    m_hasRemote = !m_root.IsController();
    if (m_hasPorts)
        ok = m_ports.AddPage(ID_PORTS, TAB_Y[1], sub, this) && ok;
    if (m_hasRemote)
        ok = m_remote.AddPage(ID_REMOTE, TAB_Y[2], sub, this) && ok;
    Font* bold12 = m_root.Theme().GetFont(UiTheme::FONT_BOLD_12);
    // The font is set on all three pages, even one that was not added above.
    for (FlipPageBall* shown : {static_cast<FlipPageBall*>(&m_select), static_cast<FlipPageBall*>(&m_ports),
                                static_cast<FlipPageBall*>(&m_remote)})
        shown->SetFont(bold12);
    m_select.SetActive(true);
    return ok;
}

bool HelmSetupPage::DevicePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Just the pages that were added are offered to ShowPageOfTab. When it returns false, the
    // notification goes on to the base class.
    if (code == NOTIFY_ACTIVATED) {
        std::vector<FlipPageBall*> pages{&m_select};
        if (m_hasPorts)
            pages.push_back(&m_ports);
        if (m_hasRemote)
            pages.push_back(&m_remote);
        if (ShowPageOfTab(sender, pages))
            return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

std::string HelmSetupPage::DevicePage::DeviceListBox::GetItemText(int32_t row)
{
    // The placeholder text covers two cases: the -1 row that RebuildList adds when nothing was
    // found, and an index for which m_root returns no device.
    const int32_t index = RowValue(row);
    const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
    return found ? found->label : "<No devices detected>";
}

int32_t HelmSetupPage::DevicePage::DeviceListBox::RowValue(int32_t row) const
{
    // Returns -1 for a row outside the list, including a negative row. The sign is tested before
    // the cast, since a negative row turned into size_t would become a huge number.
    return row >= 0 && static_cast<size_t>(row) < m_values.size() ? m_values[static_cast<size_t>(row)] : -1;
}

// --- SelectPage ------------------------------------------------------------------------------

HelmSetupPage::DevicePage::SelectPage::SelectPage(HelmBall& root, SetupHost& host, HelmPageHost& pages)
    : SubPage(root, host), m_pages(pages), m_list(root)
{
}

bool HelmSetupPage::DevicePage::SelectPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Select", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    // Tick compares this with the configuration change count of m_root, so a count other than 0
    // makes the first Tick rebuild the list.
    m_configSeen = 0;
    UiTheme& theme = m_root.Theme();
    const int32_t w = Width(), h = Height();
    // Fits six rows between the 80-pixel margins at top and bottom and cuts the list to whole
    // rows. With h = 500, f is 340 / 6 = 56 and 4 pixels are left over, so y0 is 80 + 2 = 82. From
    // there to 420 is 338 pixels, 2 more than six rows, so y1 becomes 418 and the list is exactly
    // 336 high. The minimum of 1 keeps the remainder operations from dividing by zero on a very
    // low page.
    const int32_t f = std::max(1, (h - 160) / 6);
    const int32_t y0 = ((h - 160) % f) / 2 + 80;
    const int32_t y1 = (h - 80) - ((h - 80 - y0) % f);
    ok = m_top.Create(10, 0, 240, 70, COLOR_PANEL, TOP, this) && ok;
    ok = m_detect.Create(ID_DETECT, "Detect", 10, 10, SKIN_NORMAL, COLOR_ACCENT, &m_top) && ok;
    ok = m_up.Create(ID_UP, nullptr, 180, 10, SKIN_NORMAL, COLOR_ACCENT, &m_top) && ok;
    m_up.SetImage(&theme.GetImage(UiTheme::IMAGE_ARROW_V_FIRST));
    m_up.m_autoRepeat = 1;
    ok = m_bottom.Create(10, h - 70, 240, 70, COLOR_PANEL, BOTTOM, this) && ok;
    ok = m_status.CreateText(10, 10, 160, 15, "", GetFont(UiTheme::FONT_BOLD_12), TEXT_LEFT_LINE, COLOR_TEXT,
                             &m_bottom) && ok;
    ok = m_down.Create(ID_DOWN, nullptr, 180, 10, SKIN_NORMAL, COLOR_ACCENT, &m_bottom) && ok;
    m_down.SetImage(&theme.GetImage(UiTheme::IMAGE_ARROW_V_SECOND));
    m_down.m_autoRepeat = 1;
    ok = m_list.CreateInRect(1, UiRect(10, y0, 260, y1), this) && ok;
    m_list.m_rowHeight = f;
    // One row standing for index 0 fills the list until RebuildList replaces it.
    m_list.m_values = {0};
    m_list.SetCount(1);
    ok = m_right.Create(260, 0, w - 260, h, COLOR_PANEL, TOP | BOTTOM, this) && ok;
    // The texts and slot buttons hang on this inner panel rather than on m_right, so UpdateStatus
    // can hide them with one call while the panel behind them stays.
    ok = m_inner.Create(0, 0, w - 260, h, COLOR_NONE, 0, &m_right) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {30, "Hv Helm can control up to eight devices"},
        {45, "which can be arranged in slots and"},
        {60, "accessed through the main select page."},
        {85, "Select a free slot for this device:"},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i], 15, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_inner) && ok;
    for (int k = 0; k < SLOT_COUNT; ++k) {
        // Slots fill two columns of four, top to bottom. For k = 5 the button is captioned "6" and
        // stands at x = 126, y = 120 + 56 * 1 = 176.
        const int32_t x = k < 4 ? 20 : 126;
        const int32_t y = 120 + 56 * (k % 4);
        const size_t s = static_cast<size_t>(k);
        // The "Occupied" plate takes the same place as the slot's button. UpdateSlotButtons shows
        // one or the other.
        ok = m_occupied[s].CreateImage(x, y, &theme.GetSkin(SKIN_WIDE).mask, COLOR_BACKGROUND, &m_inner) && ok;
        ok = m_occupiedText[s].CreateText(0, 0, 100, 50, "Occupied", GetFont(UiTheme::FONT_BUTTON), TEXT_CENTRED_LINE,
                                          COLOR_TEXT, &m_occupied[s]) && ok;
        ok = m_slots[s].Create(ID_FIRST_SLOT + k, Format("%d", k + 1).c_str(), x, y, SKIN_WIDE, COLOR_ACCENT,
                               &m_inner) && ok;
    }
    return ok;
}

int32_t HelmSetupPage::DevicePage::SelectPage::SelectedDevice() const
{
    // The index is checked against the current device count as well, because the count can have
    // shrunk since the rows were built. The result is -1 for the placeholder row and for no valid
    // selection, so callers need to test for a negative value.
    const int32_t index = m_list.RowValue(m_list.m_selected);
    return index >= 0 && index < m_root.GetDiscoveredDeviceCount() ? index : -1;
}

void HelmSetupPage::DevicePage::SelectPage::RebuildList()
{
    // Keeps the selected row number, not the selected device: if row 4 was selected and two
    // devices remain, row 1 is selected afterwards, whatever device it now shows.
    const int32_t selected = m_list.m_selected;
    const int count = m_root.GetDiscoveredDeviceCount();
    m_list.m_values.clear();
    for (int n = 0; n < count; ++n)
        m_list.m_values.push_back(n);
    // The placeholder keeps the list from being empty. The clamp below relies on it, as its upper
    // bound would otherwise be -1 and lie below its lower bound.
    if (count == 0)
        m_list.m_values.push_back(-1);
    m_list.SetCount(static_cast<int32_t>(m_list.m_values.size()));
    m_list.SetSelection(std::clamp<int32_t>(selected, 0, static_cast<int32_t>(m_list.m_values.size()) - 1));
    m_list.Invalidate();
    UpdateStatus();
}

void HelmSetupPage::DevicePage::SelectPage::UpdateStatus()
{
    const int count = m_root.GetDiscoveredDeviceCount();
    // Slots can be chosen only while a real device is selected, so the placeholder row hides the
    // whole slot panel.
    m_inner.SetVisible(SelectedDevice() >= 0);
    // Rows count from 0 and the text from 1: row 1 of three devices reads "Selected device 2 of
    // 3". With fewer than two devices there is nothing to choose between, so just the number found
    // is reported.
    if (count >= 2)
        m_status.SetText(Format("Selected device %d of %d", m_list.m_selected + 1, count).c_str(), true);
    else
        m_status.SetText(count == 1 ? "Detected 1 device" : "No devices detected", true);
    UpdateSlotButtons();
}

void HelmSetupPage::DevicePage::SelectPage::UpdateSlotButtons()
{
    // Without a selected device the buttons are left as they are; UpdateStatus has the panel
    // around them hidden in that case.
    const int32_t index = SelectedDevice();
    const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
    if (!found)
        return;
    // The plate colour is derived from the theme's panel colour, which is why Notify calls this
    // method again when the colours change.
    const UiColor occupied = AdjustLuminance(m_root.Theme().Color(COLOR_PANEL), -10);
    for (int s = 0; s < SLOT_COUNT; ++s) {
        // A slot ends in one of three states. A free slot shows its button unlatched, a slot
        // holding the selected device shows it latched, and a slot holding another device shows
        // the plate instead. Devices are matched by name, so each slot carrying this name is
        // latched.
        const bool assigned = m_root.IsSlotAssigned(s);
        const bool latched = assigned && found->name == m_root.GetSlotName(s);
        ButtonBall& button = m_slots[static_cast<size_t>(s)];
        button.SetSelected(latched);
        button.SetVisible(!assigned || latched);
        // Reads back the visibility set on the line before, so these two calls must keep their
        // order.
        m_occupied[static_cast<size_t>(s)].SetVisible(!button.IsVisible());
        m_occupied[static_cast<size_t>(s)].SetColor(occupied);
    }
}

bool HelmSetupPage::DevicePage::SelectPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list)
        UpdateStatus();
    else if (code == NOTIFY_COLORS_CHANGED)
        UpdateSlotButtons();
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::DevicePage::SelectPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_detect) {
        // Discovery runs before the rebuild because RebuildList takes its rows from the devices
        // m_root holds at that moment.
        m_pages.DiscoverDevices();
        m_pages.ReportStartupErrors();
        RebuildList();
    } else if (sender == &m_up) {
        // Stops at the first row instead of wrapping round; the down button does the same at the
        // last row. The status is refreshed even if the selection did not move.
        if (m_list.m_selected > 0)
            m_list.SetSelection(m_list.m_selected - 1);
        UpdateStatus();
    } else if (sender == &m_down) {
        if (m_list.m_selected < m_list.GetCount() - 1)
            m_list.SetSelection(m_list.m_selected + 1);
        UpdateStatus();
    } else {
        for (int k = 0; k < SLOT_COUNT; ++k) {
            if (sender != &m_slots[static_cast<size_t>(k)])
                continue;
            const int32_t index = SelectedDevice();
            const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
            // Works as a toggle: a latched slot already holds the selected device and is given a
            // null name, while an unlatched one is given the device's name. With no device
            // selected an unlatched press assigns nothing. The buttons are then set from m_root,
            // not from the press.
            if (m_slots[static_cast<size_t>(k)].IsSelected())
                m_root.AssignDeviceSlot(k, nullptr);
            else if (found)
                m_root.AssignDeviceSlot(k, found->name.c_str());
            UpdateSlotButtons();
        }
    }
}

bool HelmSetupPage::DevicePage::SelectPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // The change count lets the page follow changes made elsewhere without rebuilding the list on
    // each tick. It is stored before the rebuild, so one change leads to one rebuild.
    const int32_t config = m_root.GetConfigChangeCount();
    if (config != m_configSeen) {
        m_configSeen = config;
        RebuildList();
    }
    const bool autoLog = m_root.IsAutoLogEnabled();
    for (int s = 0; s < SLOT_COUNT; ++s) {
        // A slot's second text line reads "Auto Log" when logging is on and at least one of its
        // four engines is included. The comparison with the present text avoids setting and
        // redrawing unchanged buttons on each tick.
        bool engines = false;
        for (int e = 0; e < 4; ++e)
            engines = engines || m_root.IsAutoLogEngine(s, e);
        ButtonBall& button = m_slots[static_cast<size_t>(s)];
        const char* second = autoLog && engines ? "Auto Log" : "";
        if (button.Text(1) != second) {
            button.SetTexts(Format("%d", s + 1).c_str(), second, nullptr);
            button.Invalidate();
        }
    }
    return SubPage::Tick(count, now);
}

// --- PortsPage -------------------------------------------------------------------------------

HelmSetupPage::DevicePage::PortsPage::~PortsPage()
{
    // The destructor body runs before the members are destroyed, so no port button is still a
    // child of m_panel when either of them goes. Refresh may have left any number of them
    // attached.
    for (ButtonBall& button : m_ports)
        button.Detach();
}

bool HelmSetupPage::DevicePage::PortsPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Ports", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_texts[0], "Serial Port Connection", &m_panel) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {35, "In addition to Ethernet connections the Hv Helm can detect any"},
        {50, "Hv devices connected through a standard serial port."},
        {75, "Standard serial ports connected by USB interfaces will show up as COM ports"},
        {90, "enumerated higher than the last of the physical COM ports."},
        {115, "Select the serial ports that you wish to include during device detection:"},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i + 1], 10, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_panel) && ok;
    for (int i = 0; i < PORT_COUNT; ++i) {
        ButtonBall& button = m_ports[static_cast<size_t>(i)];
        // Buttons are created with m_panel as parent and detached at once. They start in a grid of
        // eight per row, so i = 10 gets x = 2 * 56 + 10 = 122 and y = 56 + 145 = 201; Refresh
        // later attaches the ports that exist and moves them.
        ok = button.Create(ID_FIRST_PORT + i, nullptr, (i % 8) * 56 + 10, (i / 8) * 56 + 145, SKIN_NORMAL,
                           COLOR_ACCENT, &m_panel) && ok;
        button.Detach();
    }
    ok = m_refresh.Create(ID_REFRESH, "Refresh", 10, m_panel.Height() - 90, SKIN_LARGE, COLOR_ACCENT, &m_panel) && ok;
    return ok;
}

void HelmSetupPage::DevicePage::PortsPage::Refresh()
{
    // Scans anew on each call, so ports plugged in or removed since the last one are picked up.
    // The limit n keeps the loop within both the scan result and the button array.
    SerialPortList& list = m_root.GetPortTable().GetSerialPortList();
    list.Scan();
    const int n = std::min(list.GetHighestPort(), PORT_COUNT);
    // Simulated hardware is treated like the second generation, for the port names as well as for
    // the hidden ports.
    const bool gen2 = m_root.HardwareMode() == HelmBall::HW_GEN2 || m_root.HardwareMode() == HelmBall::HW_SIMULATE;
    int k = 0;
    for (int i = 0; i < PORT_COUNT; ++i) {
        ButtonBall& button = m_ports[static_cast<size_t>(i)];
        // Having a parent marks a button as attached. Testing it here and below keeps repeated
        // calls from detaching or adding a button twice.
        if (i >= n || !list.IsPresent(i)) {
            if (button.GetParent())
                button.Detach();
            continue;
        }
        if (!button.GetParent())
            m_panel.AddChild(&button);
        button.SetText(SerialPortList::GetPortName(i, gen2).c_str(), false);
        button.SetSelected(m_root.IsSerialPortEnabled(i));
        // Position follows k, the number of buttons shown so far, not the port index, so missing
        // and hidden ports leave no gaps. On the second generation with ports 0 to 3 present,
        // ports 1 and 2 are hidden and port 3 takes cell 1, at x = 56 + 10 - 4 = 62. A hidden
        // button shares a cell with the next visible one.
        button.Move((k % 8) * 56 + 10 - 4, (k / 8) * 56 + 145 - 4);
        // The panel's own second and third ports are not offered on the second generation.
        const bool hidden = gen2 && (i == 1 || i == 2);
        button.SetVisible(!hidden);
        if (!hidden)
            ++k;
    }
    m_panel.Invalidate();
}

void HelmSetupPage::DevicePage::PortsPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_refresh) {
        Refresh();
        return;
    }
    for (int i = 0; i < PORT_COUNT; ++i) {
        if (sender != &m_ports[static_cast<size_t>(i)])
            continue;
        // The new state is the opposite of what m_root holds, not of what the button shows.
        // Reading it back afterwards keeps the button right even if the change was not taken.
        Saved(m_root.SetSerialPortEnabled(i, !m_root.IsSerialPortEnabled(i)));
        m_ports[static_cast<size_t>(i)].SetSelected(m_root.IsSerialPortEnabled(i));
    }
}

// --- RemoteIPPage ----------------------------------------------------------------------------

bool HelmSetupPage::DevicePage::RemoteIPPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Rem. IP", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_texts[0], "Remote IP Connections", &m_panel) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {35, "In addition to detecting Hv devices on direct Ethernet connections "},
        {50, "using UDP/IP broadcast messages the Hv Helm can detect up to ten Hv devices "},
        {65, "located on other subnets through gateways using UDP/IP unicast messages. "},
        {90, "Specify the IP addresses of these remote Hv devices in the IP address fields below. "},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i + 1], 10, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_panel) && ok;
    for (int n = 0; n < FIELD_COUNT; ++n) {
        // Even fields go left and odd ones right, two to a row: n = 5 lands at x = 250, y = 120 +
        // 55 * 2 = 230.
        const int32_t x = n % 2 == 0 ? 50 : 250;
        const int32_t y = 120 + 55 * (n / 2);
        ok = m_fields[static_cast<size_t>(n)].Create(ID_FIRST_FIELD + n, Format("IP Address [%d]", n + 1).c_str(), 15,
                                                     x, y, 180, COLOR_FACE, &m_panel) && ok;
        m_stored[static_cast<size_t>(n)] = "0.0.0.0";
    }
    return ok;
}

void HelmSetupPage::DevicePage::RemoteIPPage::LoadAddresses()
{
    SettingsAccess* file = m_root.Settings().File();
    for (int n = 0; n < FIELD_COUNT; ++n) {
        std::string text = file ? file->ReadSettingString(HelmBall::REMOTE_SECTION, Format("IP%i", n + 1).c_str(), "")
                                : std::string();
        if (text.empty())
            text = "0.0.0.0";
        m_stored[static_cast<size_t>(n)] = text;
        m_fields[static_cast<size_t>(n)].SetText(text.c_str());
    }
}

bool HelmSetupPage::DevicePage::RemoteIPPage::StoreAddress(int index, const std::string& text)
{
    if (index < 0 || index >= FIELD_COUNT)
        return false;
    std::string address = SetupText::RemoveBlanks(text);
    if (address.empty())
        address = "0.0.0.0";
    if (!SetupText::IsRemoteAddress(address)) {
        m_dialog.Printf("%s", INVALID_TEXT);
        m_dialog.Show(this, true, DialogBall::ID_OK, 0);
        LoadAddresses();
        return false;
    }
    SettingsAccess* file = m_root.Settings().File();
    const bool written =
        file && file->WriteSettingString(HelmBall::REMOTE_SECTION, Format("IP%i", index + 1).c_str(), address.c_str());
    // The settings are loaded again only after a successful write, and before LoadRemoteSetup, so
    // that the remote setup is built from the new address.
    if (written) {
        m_root.Settings().Load();
        m_root.LoadRemoteSetup();
    }
    // Runs after success and failure alike, so the fields show what the file holds and not what
    // was typed.
    LoadAddresses();
    return Saved(written);
}

bool HelmSetupPage::DevicePage::RemoteIPPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender) {
        // The id gives the field number, and the pointer comparison confirms that the sender is
        // that field and not another control with the same id. The result of StoreAddress is not
        // passed on: the edit counts as handled even when the address was refused.
        const int32_t n = sender->GetId() - ID_FIRST_FIELD;
        if (n >= 0 && n < FIELD_COUNT && sender == &m_fields[static_cast<size_t>(n)]) {
            StoreAddress(n, m_fields[static_cast<size_t>(n)].Text());
            return true;
        }
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::DevicePage::RemoteIPPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    for (int n = 0; n < FIELD_COUNT; ++n) {
        EditTextBall& field = m_fields[static_cast<size_t>(n)];
        if (sender == &field && field.IsEnabled()) {
            // The -200 for the right-hand fields matches the distance between the two columns, 250
            // - 50.
            field.OpenNumerical(n % 2 == 0 ? 0 : -200, 70, m_root.Height() - 70, -1, -1);
            field.SetKeypadOwner(this);
        }
    }
}
