/*
 * Builds one engine's page and handles the clicks in its left column. Create adds the page and its
 * tab first, then hangs the lamp, column, sub-pages and buttons on them, since their sizes come
 * from the tab and the page. Notify passes the fader button on to the engine's current editor,
 * looked up at each click because the device ball may have replaced it. It also swaps the edit and
 * log pages where a log page exists.
 */
#include "mainframe/EnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameGaugeLogPage.h"
#include "mainframe/FrameLamp.h"
#include "mainframe/FrameMeterStore.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <string>

namespace {

struct ButtonPlace {
    int32_t x, y;
};
// The left column's buttons; the log tab and "Bypass" share a place (an engine never shows both).
constexpr ButtonPlace kEditTab = {4, 8};
constexpr ButtonPlace kBypass = {4, 64};
constexpr ButtonPlace kFader = {4, 190};
constexpr int32_t COLUMN_STYLE = SKIN_NORMAL;
constexpr uint32_t COLUMN_BORDERS = PanelBall::BORDER_BOTTOM;
constexpr int32_t LAMP_X = 20;
constexpr int32_t LAMP_Y = 5;
constexpr int32_t LAMP_HEIGHT = 15;
// A tab 100 wide gives a lamp of 59, from 20 to 79, leaving 21 free on the right.
constexpr int32_t LAMP_MARGIN = 41;   // the tab's width less this is the lamp's

}  // namespace

EnginePage::~EnginePage()
{
    // Runs before the members and the base are destroyed, so the log page goes while the page it
    // was created under still exists.
    delete m_logPage;
}

bool EnginePage::Create(int32_t engine, int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect,
                        CondorBall* parent)
{
    m_engine = static_cast<int16_t>(engine);
    m_device = parent;
    const std::string tab = "E" + std::to_string(engine + 1);
    bool ok = AddPage(id, tab.c_str(), x, y, style, COLOR_FACE, rect, parent);
    const int32_t tabWidth = Tab().Width();
    ok &= FrameLamp::Create(m_statusLamp, parent, FrameMeterStore::KIND_ENGINE_STATUS, static_cast<uint8_t>(engine),
                            FrameLamp::AMBER, LAMP_X, LAMP_Y, tabWidth - LAMP_MARGIN, LAMP_HEIGHT, &Tab());
    ok &= m_leftColumn.Create(0, 0, LEFT_COLUMN_WIDTH, parent->GetLeftColumnHeight(), COLOR_FACE, COLUMN_BORDERS,
                              this);
    const UiRect pageRect(LEFT_COLUMN_WIDTH, 0, Width(), Height());
    ok &= m_editPage.AddEditPage(ID_EDIT, kEditTab.x, kEditTab.y, COLUMN_STYLE, pageRect, this);
    // The log page only on the second-generation frames in the ordinary PC setting.
    DeviceHost* host = DeviceHost::Get();
    // With no device host the setting counts as the ordinary one.
    if (parent->IsGen2Frame() && (!host || host->GetHardwareMode() == 0)) {
        auto* log = new FrameGaugeLogPage(parent, engine);
        m_logPage = log;
        ok &= log->CreatePage(ID_LOG, kBypass.x, kBypass.y, pageRect, this);
    }

    // The bypass parameters lie side by side in the scene group: engine index 2 uses id 32 + 2 =
    // 34. Without the group the button is created with a null parameter.
    ParamGroupBase* scene = parent->GetParamGroup(CondorBall::SCENE, 0);
    Param* bypass = scene ? scene->GetParam(CondorBall::BYPASS_ID + engine) : nullptr;
    ok &= m_bypass.Create(bypass, kBypass.x, kBypass.y, COLUMN_STYLE, this);
    m_bypass.SetId(ID_BYPASS);
    m_bypass.SetOffOnValues(0, 1);
    m_bypass.SetDefaultColor(COLOR_FACE);
    m_bypass.SetColors(UiTheme::NO_COLOR, BYPASS_COLOR);
    m_bypass.SetText("Bypass", false);
    ok &= m_fader.Create(ID_FADER, "Fader", kFader.x, kFader.y, COLUMN_STYLE, COLOR_ACCENT, this);
    m_fader.SetTexts("Fader", "Asgn", nullptr);
    // The edit page starts as the active one; the log page waits for a click on its tab.
    m_editPage.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: EnginePage::Create(): a part of engine %d's page could not be made", engine + 1);
    return ok;
}

bool EnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_bypass)
            return true;   // the button switched and sent the scene's bypass itself
        if (sender == &m_fader) {
            // Asks the editor for the opposite of the button's present state; the button itself is
            // not switched here.
            if (AlgoBall* editor = m_device ? m_device->GetEditor(m_engine) : nullptr)
                editor->SetFaderMode(!m_fader.IsSelected());
            return true;
        }
        if (sender == &m_editPage.Tab() || (m_logPage && sender == &m_logPage->Tab())) {
            DeviceHost* host = DeviceHost::Get();
            const bool desktop = !host || !host->IsControllerMode();
            // In controller mode, or without a log page, the click is still taken but no page
            // changes.
            if (desktop && m_device && m_device->IsGen2Frame() && m_logPage) {
                const bool log = sender == &m_logPage->Tab();
                FlipPageBall& chosen = log ? static_cast<FlipPageBall&>(*m_logPage) : m_editPage;
                FlipPageBall& other = log ? static_cast<FlipPageBall&>(m_editPage) : *m_logPage;
                // The old page is switched off before the new one goes on, so the two are not
                // active together.
                other.SetActive(false);
                chosen.SetActive(true);
            }
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
