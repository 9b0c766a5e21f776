/*
 * Ties a button to a parameter through a toggle: the toggle holds the link and the values, the
 * button only shows the result. Each change of binding, values or colours ends in RefreshState,
 * which reads the lit state and sets the matching colour.
 */
#include "device/widgets/ParamButton.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiTheme.h"

// Both state colours start as NO_COLOR, so lit and unlit look alike until SetColors or SetLitLook
// is called.
ParamButton::ParamButton() : m_toggle(this), m_offColor(UiTheme::NO_COLOR), m_onColor(UiTheme::NO_COLOR) {}

ParamButton::~ParamButton()
{
    m_toggle.GetLink().Unbind();
}

bool ParamButton::Create(Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    // Without a group or device the caption is empty, but the button is still created.
    const char* caption = (group && device) ? group->GetParamName(device, param) : "";
    const bool ok = ButtonBall::Create(1, caption, x, y, style, m_defaultColor, parent);
    m_toggle.Bind(param);
    RefreshState();
    return ok;
}

void ParamButton::Bind(Param* param)
{
    m_toggle.Bind(param);
    RefreshState();
}

bool ParamButton::CreateWithImage(UiColor word, Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent)
{
    StoreImageWord(word);
    return Create(param, x, y, style, parent);
}

// The word is dropped here, which makes CreateWithImage equal to Create.
void ParamButton::StoreImageWord(UiColor) {}

void ParamButton::SetOnValue(int32_t on)
{
    m_toggle.SetOnValue(on);
    RefreshState();
}

void ParamButton::SetOffOnValues(int32_t off, int32_t on)
{
    m_toggle.SetOffOnValues(off, on);
    RefreshState();
}

void ParamButton::SetColors(UiColor off, UiColor on)
{
    m_offColor = off;
    m_onColor = on;
    RefreshState();
}

void ParamButton::SetLitLook()
{
    SetColors(UiTheme::NO_COLOR, LIT_COLOR);
}

void ParamButton::SetDefaultColor(int32_t colorIndex)
{
    m_defaultColor = colorIndex;
    RefreshState();
}

void ParamButton::RefreshState()
{
    const bool lit = m_toggle.ReadLit();
    SetColor(m_defaultColor, lit ? m_onColor : m_offColor, 255);
    Invalidate();
}

void ParamButton::OnShow(bool visible)
{
    ButtonBall::OnShow(visible);
    // The state is read anew on showing, not on hiding.
    if (visible)
        RefreshState();
}

bool ParamButton::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (sender == this && code == NOTIFY_ACTIVATED) {
        // The press must come before the refresh, which would otherwise show the old state.
        m_toggle.Press();
        RefreshState();
    } else if ((sender == this && code == NOTIFY_PARAM_CHANGED) || code == NOTIFY_PAGE_ACTIVE) {
        // An activated page refreshes the button whoever sent the code; a parameter change counts
        // only from the button itself.
        RefreshState();
    }
    return ButtonBall::Notify(code, sender, argument);
}
