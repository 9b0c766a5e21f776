/*
 * Builds eight slot places in two columns and keeps their names, pictures and colours in step with
 * the root's slot assignments. Tick watches the root's configuration counter and runs Refresh when
 * it moves, and between log-retrieval runs it also recolours the buttons from the device levels.
 * Presses arrive in OnPress, which opens a slot, closes the dialog or assigns discovered devices
 * through the host. AddPage has to come first, since it creates the controls the other methods
 * change.
 */
#include "shell/HelmSelectPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

namespace {

constexpr int32_t PLACE_ROW_TOP = 13;
constexpr int32_t PLACE_ROW_STEP = 100;
constexpr int32_t SLOT_STYLE = SKIN_HUGE;
// The dialog's background; its buttons then take colour index 1.
constexpr int32_t DIALOG_COLOR_INDEX = COLOR_PANEL;

}  // namespace

HelmSelectPage::StatusColor HelmSelectPage::ComputeStatusColor(bool hasPath, int32_t errorLevel, int32_t warningLevel)
{
    // The order is the priority: a missing path hides any level, and an error hides a warning.
    // Levels become opacity, so error level 40 gives red at 40 * 255 / 100 = 102.
    if (!hasPath)
        return {RED, 255};
    if (errorLevel != 0)
        return {RED, errorLevel * 255 / 100};
    if (warningLevel != 0)
        return {AMBER, warningLevel * 255 / 100};
    return {UiTheme::NO_COLOR, 255};
}

HelmSelectPage::HelmSelectPage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}

HelmSelectPage::~HelmSelectPage() = default;

bool HelmSelectPage::AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                             UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Select", tabX, tabY, tabStyle, COLOR_FACE, page, parent);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    // With zero as the last seen count, the first Tick runs Refresh if the root's counter has
    // already moved from zero.
    m_configSeen = 0;
    UiTheme& theme = m_root.Theme();
    for (int d = 0; d < SLOT_COUNT; ++d) {
        // Evaluated from left to right: on a page 800 wide, slot 5 gets x = 1 * 800 / 2 = 400 and
        // y = 13 + 100 = 113.
        const int32_t x = (d / 4) * Width() / 2;
        const int32_t y = PLACE_ROW_TOP + PLACE_ROW_STEP * (d % 4);
        Place& place = m_places[d];
        // "&& ok" stands last in these lines so that each control is still created after an
        // earlier one has failed; the failure only reaches the return value.
        ok = place.nameBar.Create(x + 55, y, 255, 15, COLOR_PANEL, this) && ok;
        place.nameBar.SetOpacity(128);
        ok = place.body.Create(x + 55, y + 15, 255, 75, COLOR_PANEL, this) && ok;
        ok = place.placeholder.CreateImage(x + 10, y, &theme.GetSkin(SLOT_STYLE).mask, COLOR_PANEL, this) && ok;
        ok = place.name.CreateText(x + 110, y, 195, 15, "", theme.GetFont(UiTheme::FONT_BOLD_12),
                                   TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        ok = place.status.CreateMember(ID_STATUS, x + 110, y + 15, 200, 75, this) && ok;
        ok = place.button.Create(ID_FIRST_SLOT + d, nullptr, x + 10, y - 1, SLOT_STYLE, COLOR_ACCENT, this) && ok;
        place.button.SetFont(theme.GetFont(UiTheme::FONT_BOLD_16));
    }
    m_dialog.SetColorIndex(DIALOG_COLOR_INDEX);
    return ok;
}

void HelmSelectPage::Refresh()
{
    UiTheme& theme = m_root.Theme();
    bool anyAssigned = false;
    const bool logRun = m_host.IsLogRetrievalRunning();
    for (int s = 0; s < SLOT_COUNT; ++s) {
        Place& place = m_places[s];
        const bool assigned = m_root.IsSlotAssigned(s);
        anyAssigned = anyAssigned || assigned;
        const ColorRole role = !assigned ? COLOR_BACKGROUND_SHADE
            : s == m_host.GetCurrentSlot() ? COLOR_ACCENT : COLOR_PANEL;
        const UiColor color = theme.Color(role);
        // Placeholder and button share one position, so exactly one of them is visible.
        place.placeholder.SetVisible(!assigned);
        place.button.SetVisible(assigned);
        place.name.SetVisible(assigned);
        place.button.SetImage(&theme.ListImage(m_root.GetSlotDeviceType(s)));
        DeviceBaseBall* device = m_host.GetSlotDeviceBall(s);
        // An assigned slot can be without a device ball and then shows the fallback text. In an
        // unassigned slot the name is hidden anyway.
        place.name.SetText(device ? device->GetDeviceName().c_str() : "<Unknown device>", true);
        if (device) {
            device->CreateMonitor(&place.status);
            if (!logRun)
                UpdateStatusColor(place, *device);
        }
        place.placeholder.SetColor(color);
        place.nameBar.SetColor(color);
        place.body.SetColor(color);
    }
    // A dialog that is already open keeps its text, so a refresh does not replace the "not
    // detected" message with the offer to assign.
    if (anyAssigned)
        m_dialog.Detach();
    else if (!IsDialogOpen())
        ShowDialog(NO_DEVICES_TEXT, ID_ASSIGN, "Assign");
}

void HelmSelectPage::ShowDialog(const char* text, int32_t buttonId, const char* caption)
{
    // The text goes in as an argument, so a percent sign in it is not taken as a format.
    m_dialog.Printf("%s", text);
    m_dialog.SetButton(0, buttonId, caption, 1);
    m_dialog.ShowPlain(this, 0, 0);
}

void HelmSelectPage::UpdateStatusColor(Place& place, DeviceBaseBall& device)
{
    const bool hasPath = device.HasConnectionPath();
    // Without a path the levels are not asked for; the zeros are placeholders that
    // ComputeStatusColor ignores.
    const StatusColor look =
        ComputeStatusColor(hasPath, hasPath ? device.GetErrorLevel() : 0, hasPath ? device.GetWarningLevel() : 0);
    place.button.SetColor(COLOR_ACCENT, look.color, look.opacity);
}

void HelmSelectPage::OpenSlot(int slot)
{
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(slot);
    if (!device)
        return;
    // The slot must be set before the switch, because the host shows the current slot's device
    // ball.
    m_host.SetCurrentSlot(slot);
    m_host.ShowHelmDeviceBall(false);
    if (SyncBaseTask* task = device->GetSyncTask()) {
        device->UpdateFaders(0xFF);
        task->RefreshFaders();
    }
}

void HelmSelectPage::AssignDiscoveredDevices()
{
    m_host.DiscoverDevices();
    const int count = m_root.GetDiscoveredDeviceCount();
    if (count == 0) {
        ShowDialog(NOT_DETECTED_TEXT, DialogBall::ID_OK, "OK");
        return;
    }
    m_host.ReportStartupErrors();
    // The n-th device found goes to slot n, so with ten found the first eight are assigned. A null
    // entry leaves its slot as it was.
    for (int n = 0; n < count && n < SLOT_COUNT; ++n)
        if (const DiscoveredDevice* found = m_root.GetDiscoveredDevice(n))
            m_root.AssignDeviceSlot(n, found->name.c_str());
}

void HelmSelectPage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    if (id == DialogBall::ID_OK) {
        // Closing first lets Refresh offer the assignment again if there is still no assigned
        // slot.
        m_dialog.Detach();
        Refresh();
    } else if (id == ID_ASSIGN) {
        AssignDiscoveredDevices();
    } else {
        // Buttons are told apart by address, so a null or foreign sender opens nothing.
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (sender == &m_places[s].button)
                OpenSlot(s);
    }
}

bool HelmSelectPage::Tick(uint32_t count, uint32_t now)
{
    const int32_t config = m_root.GetConfigChangeCount();
    if (config != m_configSeen) {
        // Stored before Refresh, so that a change made during it brings another one on the next
        // tick.
        m_configSeen = config;
        Refresh();
    }
    // A log retrieval, running or due, changes the colours from its own thread without a message.
    if (m_host.IsLogRetrievalRunning() || m_root.IsAutoLogOn())
        UiTickDemand::Keep();
    if (!m_host.IsLogRetrievalRunning())
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (DeviceBaseBall* device = m_host.GetSlotDeviceBall(s))
                UpdateStatusColor(m_places[s], *device);
    return ControllerPage::Tick(count, now);
}
