/*
 * Builds the Engine page from the outside in and answers its buttons. The page itself comes first,
 * because the lamp takes its width from the tab, and the column and the edit page take their sizes
 * from the page and the device. The bypass parameter and the editor are then fetched from the
 * device ball. Later presses arrive in Notify, which turns a Fader press into a mode change of the
 * editor.
 */
#include "units/sysex_common/SysExTwinEnginePage.h"

#include "device/AlgoBall.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExTwinParams.h"

namespace {

using W = SysExTwinParams;

constexpr int32_t EDIT_TAB_X = 4, EDIT_TAB_Y = 8;
constexpr int32_t BYPASS_X = 4, BYPASS_Y = 64;
constexpr int32_t FADER_X = 4, FADER_FROM_BOTTOM = 76;
constexpr int32_t COLUMN_STYLE = SKIN_NORMAL;
constexpr int32_t LAMP_X = 20, LAMP_Y = 5, LAMP_HEIGHT = 15;
constexpr int32_t LAMP_MARGIN = 41;   // the tab's width less this is the lamp's
constexpr uint8_t ENGINE_STATUS_KIND = 4;
constexpr int32_t LAMP_SCALE = 2000;
constexpr uint8_t LAMP_FLOOR = 64;

}  // namespace

SysExTwinEnginePage::~SysExTwinEnginePage() = default;

bool SysExTwinEnginePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect,
                                SysExUnitBall* device)
{
    if (!device)
        return false;
    m_device = device;
    // A part that fails does not stop the rest: &= still makes the next call, and the failure is
    // logged once and returned at the end.
    bool ok = AddPage(id, "Engine", tabX, tabY, style, COLOR_FACE, rect, device);
    ok &= m_statusLamp.Create(device, MeterStrip::TYPE_LAMP, ENGINE_STATUS_KIND, 0, nullptr, LAMP_X, LAMP_Y,
                              Tab().Width() - LAMP_MARGIN, LAMP_HEIGHT, &Tab());
    m_statusLamp.SetBrightness(LAMP_SCALE, LAMP_FLOOR);
    ok &= m_leftColumn.Create(0, 0, LEFT_COLUMN_WIDTH, device->GetPageHeight(), COLOR_FACE, PanelBall::BORDER_BOTTOM,
                              this);
    // Leaves a gap of 2 pixels beside the column, so the edit page starts at x 62.
    const UiRect editRect(LEFT_COLUMN_WIDTH + 2, 0, Width(), Height());
    ok &= m_editPage.AddEditPage(ID_EDIT, EDIT_TAB_X, EDIT_TAB_Y, COLUMN_STYLE, editRect, this);

    ParamGroupBase* global = device->GetParamGroup(W::SYSTEM, W::GLOBAL_GROUP);
    ok &= m_bypass.Create(global ? global->GetParam(W::GLOBAL_BYPASS) : nullptr, BYPASS_X, BYPASS_Y, COLUMN_STYLE,
                          this);
    m_bypass.SetId(ID_BYPASS);
    m_bypass.SetOffOnValues(0, 1);
    m_bypass.SetDefaultColor(COLOR_FACE);
    m_bypass.SetColors(UiTheme::NO_COLOR, BYPASS_COLOR);
    m_bypass.SetText("Bypass", false);
    // Placed from the column's lower edge, so the column must exist first: a height of 400 puts
    // the button at y 324.
    ok &= m_fader.Create(ID_FADER, "Fader", FADER_X, m_leftColumn.Height() - FADER_FROM_BOTTOM, COLUMN_STYLE,
                         COLOR_ACCENT, &m_leftColumn);
    m_fader.SetTexts("Fader", "Asgn", nullptr);
    // The device must have its editor before this call. Without one the edit page stays empty, and
    // the result is not affected.
    if (AlgoBall* editor = device->GetEditor()) {
        ok &= editor->Attach(&m_editPage);
        editor->SetFaderButton(&m_fader);
    }
    m_editPage.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: SysExTwinEnginePage::CreatePage(): a part of the page could not be made");
    return ok;
}

bool SysExTwinEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_bypass || sender == &m_editPage.Tab())
            return true;   // the button switched and sent the unit's bypass itself
        // Asks the editor for the opposite of the button's present state; without an editor the
        // press is consumed all the same.
        if (sender == &m_fader) {
            if (AlgoBall* editor = m_device ? m_device->GetEditor() : nullptr)
                editor->SetFaderMode(!m_fader.IsSelected());
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
