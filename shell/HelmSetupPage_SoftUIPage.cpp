/*
 * Lets the user choose the window layout, the always-on-top setting and, in develop mode,
 * anti-aliasing. The layout exists just as a text value in the settings file, so Refresh derives
 * the three layout buttons from that value. The other two settings are read from the root ball.
 * OnPress writes a choice and shows the restart notes once a layout or on-top value has been
 * saved.
 */
#include "shell/HelmSetupPage.h"

#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "shell/SettingsAccess.h"
#include "ui/UiTheme.h"

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- SoftUIPage ------------------------------------------------------------------------------

bool HelmSetupPage::SoftUIPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "UI", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ok = m_window.Create(10, 10, w - 10, 130, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "Hv Helm Window", &m_window) && ok;
    static constexpr struct { int32_t id, x; const char *line1, *line2; } kButtons[] = {
        {ID_BOTTOM, 10, "Faders At", "Bottom"},
        {ID_RIGHT, 100, "Fader At", "Right Side"},
        {ID_NONE, 190, "No", "Faders"},
        {ID_ON_TOP, 280, "Always", "On Top"},
    };
    for (const auto& b : kButtons) {
        // Button() maps the id to the member, and an id without a case there yields m_bottom. A
        // new row therefore needs its own case, or it would create m_bottom a second time.
        ButtonBall& button = Button(b.id);
        ok = button.Create(b.id, nullptr, b.x, 35, SKIN_LARGE, COLOR_ACCENT, &m_window) && ok;
        button.SetTexts(b.line1, b.line2, nullptr);
    }
    ok = Label(m_notes[0], 370, 55, "The change will take effect", UiTheme::FONT_BOLD_12, &m_window) && ok;
    ok = Label(m_notes[1], 370, 70, "next time you start Hv Helm.", UiTheme::FONT_BOLD_12, &m_window) && ok;
    m_notes[0].SetVisible(false);
    m_notes[1].SetVisible(false);
    ok = m_developer.Create(10, 140, w - 10, h - 140, COLOR_PANEL, BOTTOM, this) && ok;
    if (m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
        ok = Heading(m_developerHeading, "Developer Setup", &m_developer) && ok;
        ok = m_antiAlias.Create(ID_ANTI_ALIAS, nullptr, 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_developer) && ok;
        m_antiAlias.SetTexts("Anti-alias", "Mode", nullptr);
    }
    return ok;
}

ButtonBall& HelmSetupPage::SoftUIPage::Button(int32_t id)
{
    switch (id) {
    case ID_RIGHT: return m_right;
    case ID_NONE: return m_none;
    case ID_ON_TOP: return m_onTop;
    case ID_ANTI_ALIAS: return m_antiAlias;
    default: return m_bottom;
    }
}

void HelmSetupPage::SoftUIPage::Refresh()
{
    SettingsAccess* file = m_root.Settings().File();
    // With no settings file, or no stored value, the size is empty and the "Faders At Bottom"
    // button is selected, as it is for "LARGE" or unknown text.
    const std::string size = file ? file->ReadSettingString(HelmBall::HOST_SECTION, WINDOW_SIZE_KEY, "") : "";
    m_right.SetSelected(size == "MEDIUM");
    m_none.SetSelected(size == "SMALL");
    m_bottom.SetSelected(size != "MEDIUM" && size != "SMALL");
    if (HasAntiAlias())
        m_antiAlias.SetSelected(m_root.IsAntiAliasEnabled());
    m_onTop.SetSelected(m_root.IsAlwaysOnTop());
}

void HelmSetupPage::SoftUIPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    SettingsAccess* file = m_root.Settings().File();
    if (sender == &m_bottom || sender == &m_right || sender == &m_none) {
        const char* size = sender == &m_right ? "MEDIUM" : sender == &m_none ? "SMALL" : "LARGE";
        // A missing settings file counts as a failed save, and the notes then stay as they were.
        // Refresh reads the file again, so the selection follows what is really stored.
        if (Saved(file && file->WriteSettingString(HelmBall::HOST_SECTION, WINDOW_SIZE_KEY, size))) {
            m_notes[0].SetVisible(true);
            m_notes[1].SetVisible(true);
        }
        Refresh();
    } else if (sender == &m_antiAlias && HasAntiAlias()) {
        Saved(m_root.SetAntiAliasMode(!m_root.IsAntiAliasEnabled()));
        Refresh();
    } else if (sender == &m_onTop) {
        // Stored for the next start, when the window's z-order is set.
        const bool on = !m_root.IsAlwaysOnTop();
        // The root's flag changes even if the write below fails, so the button is set from the new
        // flag and not from the file.
        m_root.SetAlwaysOnTopFlag(on);
        if (Saved(file && file->WriteSettingString(HelmBall::HOST_SECTION, ALWAYS_ON_TOP_KEY, on ? "ON" : "OFF"))) {
            m_notes[0].SetVisible(true);
            m_notes[1].SetVisible(true);
        }
        m_onTop.SetSelected(on);
    }
}
