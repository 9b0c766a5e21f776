/*
 * Keeps a picture button's latch and tint in step with a parameter's value. The setters and the
 * change notices end in RefreshState, which reads the value anew through m_toggle; a press goes to
 * m_toggle first and is then shown the same way.
 */
#include "device/widgets/ParamPixButtonBall.h"

#include "ui/UiTheme.h"

ParamPixButtonBall::ParamPixButtonBall()
    : m_toggle(this), m_offImage(UiTheme::NO_COLOR), m_onImage(UiTheme::NO_COLOR)
{
}

ParamPixButtonBall::~ParamPixButtonBall()
{
    m_toggle.GetLink().Unbind();
}

bool ParamPixButtonBall::Create(Param* param, int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex,
                                UiBall* parent)
{
    const bool ok = PixButtonBall::Create(1, x, y, image, colorIndex, parent);
    // Bound after creation, because Bind reads the range through the device ball, which is found
    // from this button's place under its parent.
    SetParam(param);
    return ok;
}

void ParamPixButtonBall::SetParam(Param* param)
{
    m_toggle.Bind(param);
    RefreshState();
}

void ParamPixButtonBall::SetOnValue(int32_t on)
{
    m_toggle.SetOnValue(on);
    RefreshState();
}

void ParamPixButtonBall::SetOffOnValues(int32_t off, int32_t on)
{
    m_toggle.SetOffOnValues(off, on);
    RefreshState();
}

void ParamPixButtonBall::SetImages(UiColor off, UiColor on)
{
    m_offImage = off;
    m_onImage = on;
    RefreshState();
}

void ParamPixButtonBall::RefreshState()
{
    const bool lit = m_toggle.ReadLit();
    SetSelected(lit);
    // A disabled button stays latched while lit but takes the off tint.
    SetColor(lit && !IsDisabled() ? m_onImage : m_offImage);
    Invalidate();
}

void ParamPixButtonBall::OnShow(bool visible)
{
    PixButtonBall::OnShow(visible);
    if (visible)
        RefreshState();
}

void ParamPixButtonBall::OnEnable(bool enabled)
{
    PixButtonBall::OnEnable(enabled);
    // The tint depends on the enabled state as well as on the value.
    RefreshState();
}

bool ParamPixButtonBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (sender == this && code == NOTIFY_ACTIVATED) {
        if (!IsDisabled())
            m_toggle.Press();
        RefreshState();
    } else if ((sender == this && code == NOTIFY_PARAM_CHANGED) || code == NOTIFY_PAGE_ACTIVE) {
        RefreshState();
    }
    return PixButtonBall::Notify(code, sender, argument);
}
