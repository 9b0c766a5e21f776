/*
 * Paints the two strings kept by StaticIndicator on a bordered panel and adds a lamp whose look
 * depends on m_lamp; without a current theme it paints none of this.
 */
#include "ui/widgets/StaticWarnIndicator.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

StaticWarnIndicator::~StaticWarnIndicator() = default;

bool StaticWarnIndicator::Create(int32_t x, int32_t y, int32_t width, const char* label, const char* value,
                                 UiColor lamp, UiBall* parent)
{
    m_lamp = lamp;
    return StaticIndicator::Create(x, y, width, label, value, parent);
}

void StaticWarnIndicator::SetLamp(UiColor lamp)
{
    if (lamp == m_lamp)
        return;
    m_lamp = lamp;
    Invalidate();
}

bool StaticWarnIndicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (theme) {
        const int32_t w = Width();
        const int32_t h = Height();
        UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_FACE), 255);
        // The first fill stays visible as a one-pixel border because this one leaves out the
        // outermost pixels.
        const UiRect inner(1, 1, w - 1, h - 1);
        UiFillRect(x, y, canvas, &inner, theme->Color(COLOR_INSET), 255);
        // Both lines share this rectangle; the alignment flags put the label at its top and the
        // value at its bottom.
        const UiRect text(4, 6, w - 4, h - 6);
        UiDrawText(x, y, canvas, m_label.c_str(), text, TEXT_TOP_LEFT, theme->Color(COLOR_FACE_TEXT),
                    theme->GetFont(UiTheme::FONT_PLAIN_11), 255);
        UiDrawText(x, y, canvas, m_value.c_str(), text, TEXT_BOTTOM_LINE, theme->Color(COLOR_TEXT),
                    theme->GetFont(UiTheme::FONT_BOLD_14), 255);
        if (m_lamp != 0) {
            ImageBuffer& mask = theme->GetSkin(SKIN_LAMP).mask;
            // A lamp in the panel's own colour would vanish against it, so it is drawn faintly in
            // the face colour instead.
            if (m_lamp == theme->Color(COLOR_INSET)) {
                KitDrawTinted(mask, theme->Color(COLOR_FACE), x, y, canvas, w - 15, 9, 64);
            } else {
                KitDrawLitLamp(*theme, m_lamp, x, y, canvas, w - 15, 9);
            }
        }
    }
    return UiBall::Draw(x, y, canvas);
}
