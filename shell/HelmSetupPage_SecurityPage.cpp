/*
 * Offers two security switches and, when not running on a controller, shows the version and status
 * of the SNMP agent. The switches live in the root ball: OnPress asks the root for the opposite
 * state and then shows what the root holds. Refresh reads the switches and the agent's version,
 * while Tick renews the status text at a fixed interval as long as the agent is loaded. Both pass
 * the status through UpdateAgentStatus.
 */
#include "shell/HelmSetupPage.h"

#include "device/snmp/SnmpAgent.h"
#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- SecurityPage ----------------------------------------------------------------------------

bool HelmSetupPage::SecurityPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Security", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    // A controller has no agent panel, so there the options panel takes the full height; otherwise
    // it leaves room for the agent panel at y = 230.
    const bool pc = !m_root.IsController();
    ok = m_options.Create(10, 10, w - 10, pc ? 220 : h - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "Security Options", &m_options) && ok;
    ok = m_sticky.Create(ID_STICKY, nullptr, 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_options) && ok;
    m_sticky.SetTexts("Sticky", "Clip", nullptr);
    ok = m_lock.Create(ID_LOCK, nullptr, 10, 125, SKIN_LARGE, COLOR_ACCENT, &m_options) && ok;
    m_lock.SetTexts("Lock", "Device", "UI");
    static constexpr struct { int32_t y; const char* text; } kNotes[] = {
        {55, "When clock errors and clipping are detected, the red and yellow indicators"},
        {70, "will remain lit until the 'Reset Clip' button on the device pages is pressed."},
        {145, "Will overlay a translucent film on the device pages."},
        {160, "The device settings can be viewed but cannot be edited."},
    };
    for (size_t i = 0; i < std::size(kNotes); ++i)
        ok = Label(m_notes[i], 100, kNotes[i].y, kNotes[i].text, UiTheme::FONT_BOLD_12, &m_options) && ok;
    if (pc) {
        ok = m_agentPanel.Create(10, 230, w - 10, h - 230, COLOR_PANEL, BOTTOM, this) && ok;
        ok = Heading(m_agentTexts[0], "HvSnmpAgent", &m_agentPanel) && ok;
        ok = Label(m_agentTexts[1], 10, 35, "Version:", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        ok = Label(m_agentTexts[2], 70, 35, "WWWWWWWWWWW", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        ok = Label(m_agentTexts[3], 10, 65, "Status:", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        const std::string wide(60, 'W');
        for (int n = 0; n < 3; ++n)
            ok = Label(m_statusLines[static_cast<size_t>(n)], 70, 65 + 15 * n, wide.c_str(), UiTheme::FONT_BOLD_12,
                       &m_agentPanel) && ok;
    }
    return ok;
}

void HelmSetupPage::SecurityPage::Refresh()
{
    m_sticky.SetSelected(m_root.IsStickyClip());
    m_lock.SetSelected(m_root.IsLockDeviceUI());
    if (m_root.IsController())
        return;
    const SnmpAgent& agent = SnmpAgent::Program();
    uint16_t version[4] = {};
    // A failed version read is treated as an agent that is not loaded. The remaining status lines
    // are blanked so that no older status stays on screen.
    if (!agent.GetVersion(version)) {
        m_agentTexts[2].SetText(AGENT_NOT_LOADED, true);
        m_statusLines[0].SetText(AGENT_NOT_LOADED, true);
        m_statusLines[1].SetText("", true);
        m_statusLines[2].SetText("", true);
        return;
    }
    char text[32];
    if (m_root.IsDebugMode())
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    else
        std::snprintf(text, sizeof text, "%d.%d", version[0], version[1]);
    m_agentTexts[2].SetText(text, true);
    UpdateAgentStatus(agent);
}

bool HelmSetupPage::SecurityPage::Tick(uint32_t count, uint32_t now)
{
    const SnmpAgent& agent = SnmpAgent::Program();
    // The first pass updates at once, because m_nextStatus holds no due time yet. The signed
    // difference survives the wrap of the 32-bit clock: with now = 0xFFFFFFF0 and a due time of
    // 0x10 it is -32, so not due; at now = 0x12 it is 2, so due.
    if (!m_root.IsController() && agent.IsLoaded()
        && (!m_statusTimed || static_cast<int32_t>(now - m_nextStatus) >= 0)) {
        UpdateAgentStatus(agent);
        m_nextStatus = now + STATUS_REFRESH_MS;
        m_statusTimed = true;
    }
    if (!m_root.IsController() && agent.IsLoaded())
        UiTickDemand::Keep();
    return SubPage::Tick(count, now);
}

void HelmSetupPage::SecurityPage::UpdateAgentStatus(const SnmpAgent& agent)
{
    std::string status;
    agent.GetStatus(status);
    size_t start = 0;
    // Puts one line of the status in each label. "A\nB" gives "A", "B" and then blanks, because
    // start reaches the end of the text; lines beyond the last label are dropped.
    for (StaticBall& line : m_statusLines) {
        const size_t end = start < status.size() ? status.find('\n', start) : std::string::npos;
        line.SetText(start < status.size() ? status.substr(start, end - start).c_str() : "", true);
        start = end == std::string::npos ? status.size() : end + 1;
    }
}

void HelmSetupPage::SecurityPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_sticky) {
        Saved(m_root.SetStickyClip(!m_sticky.IsSelected()));
        // Read back from the root, so the button shows the old state if the change was not taken.
        m_sticky.SetSelected(m_root.IsStickyClip());
    } else if (sender == &m_lock) {
        Saved(m_root.SetLockDeviceUI(!m_lock.IsSelected()));
        m_lock.SetSelected(m_root.IsLockDeviceUI());
    }
}
