/*
 * Adds two separately coloured lamps on top of a parameter field's paint; SetIndicatorColors asks
 * for a repaint when at least one colour differs.
 */
#include "device/widgets/ParamWarn2Indicators.h"

#include "device/widgets/ParamWarnIndicator.h"
#include "ui/UiTheme.h"

void ParamWarn2Indicators::SetIndicatorColors(UiColor first, UiColor second)
{
    if (m_indicatorColor1 == first && m_indicatorColor2 == second)
        return;
    m_indicatorColor1 = first;
    m_indicatorColor2 = second;
    Invalidate();
}

bool ParamWarn2Indicators::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Calls DrawField, not ParamField::Draw, so that the base draws once and after the lamps.
    if (UiTheme* theme = UiTheme::Current())
        DrawField(x, y, canvas, theme->Color(COLOR_FACE_TEXT), theme->Color(COLOR_TEXT));
    ParamWarnIndicator::DrawLamp(x, y, canvas, m_indicatorColor1, Width() - 27, 9);
    ParamWarnIndicator::DrawLamp(x, y, canvas, m_indicatorColor2, Width() - 15, 9);
    return UiBall::Draw(x, y, canvas);
}
