/*
 * Paints a parameter field with one lamp over it. DrawLamp takes colour and place as arguments and
 * uses no field state, so other fields can draw their lamps with it too.
 */
#include "device/widgets/ParamWarnIndicator.h"

#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

void ParamWarnIndicator::SetIndicatorColor(UiColor color)
{
    if (m_indicatorColor == color)
        return;
    m_indicatorColor = color;
    Invalidate();
}

void ParamWarnIndicator::DrawLamp(int32_t x, int32_t y, ImageView& canvas, UiColor color, int32_t lampX,
                                  int32_t lampY)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme || color == 0)
        return;
    ImageBuffer& lamp = theme->GetSkin(SKIN_LAMP).mask;
    // Compared by colour, not by index: whatever colour equals the theme's inset colour gives the
    // dark lamp, drawn faintly at 64 without the lit part.
    if (color == theme->Color(COLOR_INSET)) {
        KitDrawTinted(lamp, theme->Color(COLOR_FACE), x, y, canvas, lampX, lampY, 64);
        return;
    }
    KitDrawLitLamp(*theme, color, x, y, canvas, lampX, lampY);
}

bool ParamWarnIndicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (UiTheme* theme = UiTheme::Current())
        DrawField(x, y, canvas, theme->Color(COLOR_FACE_TEXT), theme->Color(COLOR_TEXT));
    DrawLamp(x, y, canvas, m_indicatorColor, Width() - 15, 9);
    return UiBall::Draw(x, y, canvas);
}
