/*
 * Drives one output selector parameter from three reference buttons and a Mute button, and shows
 * or hides the editor's Bypass button by a second parameter. Handle computes a press's new
 * selection from the device's current one, sends it and calls Refresh; a change reported by the
 * bound link ends in Refresh too. The selection itself stays in the device, and what is kept here
 * is the one that Mute goes back to. Create must come first, as it supplies the editor and panel
 * the rest work on.
 */
#include "algorithms/eq_fx_surround/ReferenceLevelControl.h"

#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

constexpr UiColor MUTED_COLOR = THEME_AMBER;

}  // namespace

// Pressing the selected reference turns it off: with 2 selected, 2 gives 0 (the fader) and 3 gives
// 3. While muted, 1 gives 1, which also ends the mute.
int32_t ReferenceLevelControl::PressReference(int32_t selection, int32_t n, int16_t& remembered)
{
    const int32_t next = selection == n ? 0 : n;
    remembered = static_cast<int16_t>(next);
    return next;
}

int32_t ReferenceLevelControl::PressMute(int32_t selection, int16_t remembered)
{
    return selection == MUTED ? remembered : MUTED;
}

int32_t ReferenceLevelControl::Value(int32_t id)
{
    DeviceBaseBall* device = m_editor ? m_editor->GetDevice() : nullptr;
    // Without a device the value reads as 0, which stands for the fader selection and for a
    // visible Bypass.
    return device ? device->GetParamValue(m_editor->m_PresetType, m_editor->m_ParamGroup, id) : 0;
}

void ReferenceLevelControl::Send(int32_t selection)
{
    if (DeviceBaseBall* device = m_editor ? m_editor->GetDevice() : nullptr)
        device->ChangeParamValue(m_editor->m_PresetType, m_editor->m_ParamGroup, SELECT, selection);
}

bool ReferenceLevelControl::Create(UiBall* panel, int32_t panelHeight, AlgoBall* editor)
{
    m_editor = editor;
    m_panel = panel;
    UiTheme* theme = UiTheme::Current();
    Font* bold = theme ? theme->GetFont(UiTheme::FONT_BOLD_14) : nullptr;
    static constexpr const char* kNumbers[] = {"1", "2", "3"};
    bool ok = true;
    for (int n = 1; n <= 3; ++n) {
        ButtonBall& b = Reference(n);
        ok = b.Create(FIRST_REF_BUTTON + n - 1, nullptr, 270, 40 + 90 * (n - 1), SKIN_LARGE, COLOR_FACE, panel) && ok;
        b.SetTexts("Ref.", "Level", kNumbers[n - 1]);
        b.SetFont(bold);
    }
    ok = m_mute.Create(MUTE_BUTTON, "Mute", 40, panelHeight - 110, SKIN_LARGE, COLOR_FACE, panel) && ok;
    m_mute.SetFont(bold);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    ParamGroupBase* group = device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
    ok = m_bypass.Create(group ? group->GetParam(BYPASS_DISABLE) : nullptr, 40, panelHeight - 220, SKIN_LARGE, panel)
         && ok;
    m_bypass.SetTexts("Disable", "Bypass", nullptr);
    // The link's changes arrive in the name of the first reference button, which is how Handle
    // knows them. The owner lies inside m_refs, so this object has to stay where it is once
    // created.
    m_select.SetOwner(&Reference(1));
    m_select.Bind(group ? group->GetParam(SELECT) : nullptr);
    m_remembered = Remembered(Value(SELECT));
    Refresh();
    return ok;
}

void ReferenceLevelControl::Refresh()
{
    const int32_t s = Value(SELECT);
    for (int n = 1; n <= 3; ++n)
        Reference(n).SetSelected(s == n);
    m_mute.SetSelected(s == MUTED);
    if (s == MUTED)
        m_mute.SetColor(COLOR_NONE, MUTED_COLOR, 255);
    else
        m_mute.SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
    // Fields 56 to 59 match selections 0 to 3: with selection 2 just 58 is enabled, and with 4,
    // muted, none is.
    for (int32_t n = 0; n <= 3; ++n)
        if (ParamField* field = AlgoToolboxBall::FindField(m_panel, FADER + n))
            field->SetDisabled(s != n);
    if (m_editor && m_editor->m_BypassButton)
        m_editor->m_BypassButton->SetVisible(Value(BYPASS_DISABLE) == 0);
}

bool ReferenceLevelControl::Handle(UiNotify code, UiBall* sender)
{
    if (code == NOTIFY_ACTIVATED) {
        for (int n = 1; n <= 3; ++n)
            if (sender == &Reference(n)) {
                Send(PressReference(Value(SELECT), n, m_remembered));
                Refresh();
                return true;
            }
        if (sender == &m_mute) {
            Send(PressMute(Value(SELECT), m_remembered));
            Refresh();
            return true;
        }
        return false;
    }
    if (code == NOTIFY_PARAM_CHANGED && (sender == &Reference(1) || sender == &m_bypass)) {
        Refresh();
        return false;   // the bypass switch's own change goes on up
    }
    return false;
}
