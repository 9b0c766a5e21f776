/*
 * Builds and runs the setup sub-page for the Helm's own network settings, in two layouts chosen by
 * hardware mode. Edits and presses arrive through Notify and OnPress and go to the host through a
 * Store method, after which Refresh rewrites the fields from what the host reports. The visibility
 * of m_notes[0] doubles as page state: once a change is stored, Refresh and Tick leave the LAN 2
 * part alone. Until then Tick polls the host for the result of the web check that Refresh started.
 */
#include "shell/HelmSetupPage.h"

#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "shell/SetupText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- NetworkPage -----------------------------------------------------------------------------

bool HelmSetupPage::NetworkPage::IsGen2() const
{
    // HW_SIMULATE counts as second generation, so a simulated Helm gets the two-panel layout and
    // the LAN 2 logic.
    return m_root.HardwareMode() == HelmBall::HW_GEN2 || m_root.HardwareMode() == HelmBall::HW_SIMULATE;
}

bool HelmSetupPage::NetworkPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Net", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    const bool gen2 = IsGen2();
    // Each create call stands to the left of `&& ok`, so later controls are still created after
    // one has failed, and the failure is still returned. The height of 180 leaves room for the LAN
    // 2 panel, which starts at y = 190.
    ok = m_lan1.Create(10, 10, w - 10, gen2 ? 180 : 250, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_lan1Heading, gen2 ? "Hv Static Network (LAN 1)" : "Hv Network", &m_lan1) && ok;
    ok = m_address.Create(ID_ADDRESS, "IP Address", 15, 10, 35, 220, COLOR_ACCENT, &m_lan1) && ok;
    ok = m_mask.Create(ID_MASK, "Subnet Mask", 15, 10, 95, 220, COLOR_ACCENT, &m_lan1) && ok;
    ok = m_default.Create(ID_DEFAULT, "Default", 245, 95, SKIN_NORMAL, COLOR_ACCENT, &m_lan1) && ok;
    ok = Label(m_notes[0], 330, 56, gen2 ? "Power off/on Hv Helm" : "Please restart Hv Helm", UiTheme::FONT_BOLD_12,
               &m_lan1) && ok;
    ok = Label(m_notes[1], 330, 68, "to use the new settings", UiTheme::FONT_BOLD_12, &m_lan1) && ok;
    // Hidden notes mean that nothing has been stored yet; the Refresh below needs this to fill the
    // LAN 2 part.
    m_notes[0].SetVisible(false);
    m_notes[1].SetVisible(false);
    if (gen2) {
        ok = m_warning.CreateImage(w - 70, 35, &m_root.Theme().GetImage(UiTheme::IMAGE_WARNING), COLOR_NONE,
                                   &m_lan1) && ok;
        m_warning.SetVisible(false);
        ok = m_lan2.Create(10, 190, w - 10, h - 190, COLOR_PANEL, BOTTOM, this) && ok;
        ok = Heading(m_lan2Heading, "Internet DHCP Connection (LAN 2)", &m_lan2) && ok;
        ok = Label(m_status, 10, 35, "-----------------------------------------------------------",
                   UiTheme::FONT_BOLD_12, &m_lan2) && ok;
        static constexpr const char* kCaptions[] = {"IP Address:", "Subnet Mask:", "Gateway:"};
        // The rows fall at y = 65, 90 and 115, in the order in which Refresh fills m_values:
        // address, mask, gateway.
        for (int n = 0; n < 3; ++n) {
            const size_t i = static_cast<size_t>(n);
            ok = Label(m_captions[i], 10, 65 + 25 * n, kCaptions[n], UiTheme::FONT_BOLD_12, &m_lan2) && ok;
            ok = Label(m_values[i], 125, 65 + 25 * n, "------------------------------------", UiTheme::FONT_BOLD_12,
                       &m_lan2) && ok;
        }
        ok = m_name.Create(ID_NAME, "Hv Helm Network Name", 15, 10, m_lan2.Height() - 80, 220, COLOR_ACCENT,
                           &m_lan2) && ok;
        ok = m_detect.Create(ID_DETECT, "Detect", m_lan2.Width() - 60, 30, SKIN_NORMAL, COLOR_ACCENT, &m_lan2) && ok;
        if (m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
            ok = m_adapter.Create(ID_ADAPTER, nullptr, w - 80, m_lan2.Height() - 85, SKIN_LARGE, COLOR_ACCENT,
                                  &m_lan2) && ok;
            m_adapter.SetTexts("Network", "Adapter", "Setup");
        }
    } else {
        ok = m_name.Create(ID_NAME, "Hv Helm Network Name", 15, 10, 155, 220, COLOR_ACCENT, &m_lan1) && ok;
        ok = m_restart.Create(ID_RESTART, nullptr, m_lan1.Width() - 90, 35, SKIN_LARGE, COLOR_ACCENT, &m_lan1) && ok;
        m_restart.SetTexts("Restart", "Hv Helm", nullptr);
        m_restart.SetColor(COLOR_ACCENT, 0x0000FF, 255);
        m_restart.SetVisible(false);
    }
    // Runs last because it writes into the controls created above.
    Refresh();
    return ok;
}

// Call this before Refresh: the visible notes make Refresh return early, so the LAN 2 part keeps
// what it showed.
void HelmSetupPage::NetworkPage::ShowStored()
{
    m_notes[0].SetVisible(true);
    m_notes[1].SetVisible(true);
    if (IsGen2())
        m_warning.SetVisible(true);
    else
        m_restart.SetVisible(true);
}

void HelmSetupPage::NetworkPage::ShowLan2Values(bool show)
{
    for (int n = 0; n < 3; ++n) {
        m_captions[static_cast<size_t>(n)].SetVisible(show);
        m_values[static_cast<size_t>(n)].SetVisible(show);
    }
}

void HelmSetupPage::NetworkPage::Refresh()
{
    const std::string name = m_host.GetComputerName();
    const std::string address = m_host.GetLan1Address();
    const std::string mask = m_host.GetLan1Mask();
    m_name.SetText(name.c_str());
    m_address.SetText(address.c_str());
    m_mask.SetText(mask.c_str());
    // An empty value from the host locks its field: OnPress opens no keypad for it and Notify does
    // not store it.
    m_nameValid = !name.empty();
    m_addressValid = !address.empty();
    m_maskValid = !mask.empty();
    if (!IsGen2() || m_notes[0].IsVisible())
        return;
    const SetupHost::Lan2State lan2 = m_host.GetLan2State();
    // While this is false, Tick does not let the web state overwrite the "LAN 2 Not Connected"
    // line.
    m_connected = lan2.connected;
    if (!lan2.connected) {
        m_status.SetText("LAN 2 Not Connected", true);
        m_status.SetColor(AMBER);
        ShowLan2Values(false);
        return;
    }
    m_values[0].SetText(lan2.address.c_str(), true);
    m_values[1].SetText(lan2.mask.c_str(), true);
    m_values[2].SetText(lan2.gateway.c_str(), true);
    ShowLan2Values(true);
    m_host.StartWebCheck();
    // Forgetting the last shown state makes ShowWebState write the line again. If the site was
    // WEB_REACHABLE before LAN 2 dropped and is so again now, the equal states would otherwise
    // leave "LAN 2 Not Connected" standing.
    m_webShown = SetupHost::WEB_UNKNOWN;
    ShowWebState();
}

void HelmSetupPage::NetworkPage::ShowWebState()
{
    const SetupHost::WebState state = m_host.GetWebState();
    // Tick calls this repeatedly, so an unchanged state returns without touching the label.
    if (state == m_webShown)
        return;
    m_webShown = state;
    if (state == SetupHost::WEB_REACHABLE) {
        m_status.SetText("Connected. Hv Website Available", true);
        m_status.SetColor(WHITE);
    } else if (state == SetupHost::WEB_UNREACHABLE) {
        m_status.SetText("Connected. Hv Website Not Available", true);
        m_status.SetColor(AMBER);
    } else {
        m_status.SetText("Connected. Checking the Hv Website ...", true);
        m_status.SetColor(WHITE);
    }
}

bool HelmSetupPage::NetworkPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (IsGen2() && m_connected && !m_notes[0].IsVisible())
        ShowWebState();
    return SubPage::Tick(count, now);
}

bool HelmSetupPage::NetworkPage::StoreIPAddress()
{
    // The host alone decides whether the address is stored. After a refusal the text is tested
    // again just to pick the message: a well-formed address means the save failed, anything else
    // was invalid input. Both uses of the text must come before Refresh, which replaces it with
    // the host's value.
    const bool stored = m_host.SetLan1Address(m_address.Text());
    if (stored)
        ShowStored();
    else
        ShowMessage(SetupText::IsHostAddress(SetupText::RemoveBlanks(m_address.Text())) ? SAVE_FAILED_TEXT
                                                                                        : INVALID_TEXT, true);
    Refresh();
    return stored;
}

bool HelmSetupPage::NetworkPage::StoreSubnetMask()
{
    const bool stored = m_host.SetLan1Mask(m_mask.Text());
    if (stored)
        ShowStored();
    else
        ShowMessage(SetupText::IsSubnetMask(SetupText::RemoveBlanks(m_mask.Text())) ? SAVE_FAILED_TEXT : INVALID_TEXT,
                    true);
    Refresh();
    return stored;
}

bool HelmSetupPage::NetworkPage::StoreComputerName()
{
    const bool stored = m_host.SetComputerName(m_name.Text());
    if (stored) {
        ShowStored();
        if (IsGen2()) {
            // ShowStored has already run, so the Refresh below returns before ShowLan2Values could
            // bring the address value back.
            m_lan2Heading.SetVisible(false);
            m_status.SetVisible(false);
            m_values[0].SetVisible(false);
            m_detect.SetVisible(false);
        }
    } else {
        ShowMessage(SetupText::IsComputerName(SetupText::TrimRight(m_name.Text())) ? SAVE_FAILED_TEXT : INVALID_TEXT,
                    true);
    }
    Refresh();
    return stored;
}

// An edit counts as handled even when the store fails, since the Store method has already shown
// the message. Edits to a locked field go on to the base class.
bool HelmSetupPage::NetworkPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender) {
        if (sender == &m_address && m_addressValid)
            StoreIPAddress();
        else if (sender == &m_mask && m_maskValid)
            StoreSubnetMask();
        else if (sender == &m_name && m_nameValid)
            StoreComputerName();
        else
            return SubPage::Notify(code, sender, argument);
        return true;
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::NetworkPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_address && m_addressValid) {
        // This just opens the keypad; the value is stored later, when Notify receives
        // NOTIFY_EDIT_DONE.
        m_address.OpenNumerical(0, 70, m_root.Height() - 70, -1, -1);
        m_address.SetKeypadOwner(this);
    } else if (sender == &m_mask && m_maskValid) {
        m_mask.OpenNumerical(0, 70, m_root.Height() - 70, -1, -1);
        m_mask.SetKeypadOwner(this);
    } else if (sender == &m_name && m_nameValid) {
        m_name.OpenQwerty(0, m_root.Height(), -1, -1);
        m_name.SetKeypadOwner(this);
    } else if (sender == &m_default) {
        // StoreSubnetMask reads the box and takes no argument, so the default has to be put there
        // first.
        m_mask.SetText("255.255.255.0");
        StoreSubnetMask();
    } else if (sender == &m_restart) {
        m_host.RebootSystem();
    } else if (sender == &m_adapter && m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
        m_host.RunNetworkResetTool();
    } else if (sender == &m_detect) {
        Refresh();
    }
}
