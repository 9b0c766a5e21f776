#pragma once
#include "shell/ControllerPage.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

class DeviceBaseBall;
class HelmBall;
class HelmPageHost;

// The "Select" page, the home page of the controller's own pages: one place per device slot with
// the device-type picture on the slot button, the device name and a status area that the device
// ball fills, the button coloured by the device's error or warning level. A press on an assigned
// slot's button opens its device ball. With no slot assigned a dialog offers to assign the
// discovered devices. UI thread.
class HelmSelectPage : public ControllerPage {
public:
    static constexpr int SLOT_COUNT = 8;
    static constexpr int32_t ID_FIRST_SLOT = 1000;   // 1000..1007, the slot buttons
    static constexpr int32_t ID_ASSIGN = 1008;
    static constexpr int32_t ID_STATUS = 1;
    static constexpr UiColor RED = THEME_RED;
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr const char* NO_DEVICES_TEXT =
        "There are currently no assigned devices.\n\nPress 'Assign' to let Hv Helm automatically\n"
        "assign any detected devices.\n\nAlternatively go to the Setup/Devices page and\n"
        "manually select the devices you wish to control.";
    static constexpr const char* NOT_DETECTED_TEXT =
        "Hv Helm did not detect any connected devices.\nCheck that the devices are turned on and\n"
        "connected to the Hv Helm network.";

    // The look of a slot button: an explicit colour (UiTheme::NO_COLOR: none) and its opacity.
    struct StatusColor {
        UiColor color;
        int32_t opacity;
        bool operator==(const StatusColor&) const = default;
    };
    // Red without any connection path, else red by the error level, else amber by the warning
    // level (levels 0..100), else no colour.
    static StatusColor ComputeStatusColor(bool hasPath, int32_t errorLevel, int32_t warningLevel);

    // `root` and `host` must outlive the page.
    HelmSelectPage(HelmBall& root, HelmPageHost& host);
    ~HelmSelectPage() override;

    bool Tick(uint32_t count, uint32_t now) override;

    using FlipPageBall::AddPage;
    bool AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    // Brings the eight places up to date.
    void Refresh() override;

    ButtonBall& SlotButton(int slot) { return PlaceOf(slot).button; }
    StaticBall& Placeholder(int slot) { return PlaceOf(slot).placeholder; }
    StaticBall& NameBar(int slot) { return PlaceOf(slot).nameBar; }
    StaticBall& Body(int slot) { return PlaceOf(slot).body; }
    StaticBall& NameText(int slot) { return PlaceOf(slot).name; }
    UiBall& StatusArea(int slot) { return PlaceOf(slot).status; }
    DialogBall& Dialog() { return m_dialog; }
    bool IsDialogOpen() const { return m_dialog.GetParent() == this; }

protected:
    void OnPress(UiBall* sender) override;

private:
    struct Place {
        ButtonBall button;
        StaticBall placeholder;
        StaticBall nameBar;
        StaticBall body;
        StaticBall name;
        UiBall status;
    };

    Place& PlaceOf(int slot) { return m_places[slot < 0 || slot >= SLOT_COUNT ? 0 : slot]; }
    void UpdateStatusColor(Place& place, DeviceBaseBall& device);
    void OpenSlot(int slot);
    void AssignDiscoveredDevices();
    void ShowDialog(const char* text, int32_t buttonId, const char* caption);

    HelmBall& m_root;
    HelmPageHost& m_host;
    Place m_places[SLOT_COUNT];
    DialogBall m_dialog;
    int32_t m_configSeen = 0;
};
