/*
 * Draws the button's face, then a dark lamp over it and, while lit, the coloured lamp on the same
 * spot; SetLed only changes the flag and asks for a repaint.
 */
#include "device/widgets/ParamLEDButton.h"

#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

ParamLEDButton::ParamLEDButton() : m_ledColor(UiTheme::NO_COLOR) {}

bool ParamLEDButton::Create(UiColor ledColor, Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent)
{
    return CreateWithImage(ledColor, param, x, y, style, parent);
}

void ParamLEDButton::SetLed(bool lit)
{
    if (m_ledLit == lit)
        return;
    m_ledLit = lit;
    Invalidate();
}

bool ParamLEDButton::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    DrawFace(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    // LED colour 0 leaves out the dark lamp too, even while m_ledLit is set.
    if (theme && m_ledColor != 0) {
        const int32_t w = Width();
        ImageBuffer& lamp = theme->GetSkin(SKIN_LAMP).mask;
        KitDrawTinted(lamp, UiRgb(0, 0, 0), x, y, canvas, w / 2 - 4, 10, 32);
        if (m_ledLit)
            KitDrawLitLamp(*theme, m_ledColor, x, y, canvas, w / 2 - 4, 10);
    }
    return UiBall::Draw(x, y, canvas);
}
