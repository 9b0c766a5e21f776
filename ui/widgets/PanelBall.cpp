/*
 * Paints a plain colour area whose edges can be border images in the same colour, and then its
 * children. The setters store a colour or an index and ask for a redraw only on a change; Draw
 * resolves the two into one colour. It shrinks the fill rectangle edge by edge as it draws the
 * borders, so the fill covers what they leave.
 */
#include "ui/widgets/PanelBall.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

constexpr int32_t BORDER_INSET = 20;   // the fill starts this far inside a bordered edge, whatever the image

}  // namespace

PanelBall::PanelBall() : m_color(UiTheme::NO_COLOR) {}

bool PanelBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                       UiBall* parent)
{
    m_colorIndex = colorIndex;
    m_borders = borders;
    // Forgets an explicit colour from earlier use, which would otherwise win over the new index.
    m_color = UiTheme::NO_COLOR;
    const bool ok = UiBall::Create(1, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}

bool PanelBall::CreateTagged(int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    m_tag = tag;
    const bool ok = Create(x, y, width, height, COLOR_INSET, 0, parent);
    Invalidate();
    return ok;
}

void PanelBall::SetColorIndex(int32_t colorIndex)
{
    if (colorIndex == m_colorIndex)
        return;
    m_colorIndex = colorIndex;
    Invalidate();
}

void PanelBall::SetColor(UiColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

bool PanelBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiColor color = KitColor(m_colorIndex, m_color);
    UiTheme* theme = UiTheme::Current();
    // Without a colour or a theme the panel itself stays unpainted and only the base drawing below
    // runs.
    if (color != UiTheme::NO_COLOR && theme) {
        const int32_t w = Width();
        const int32_t h = Height();
        UiRect fill = GetClientRect();
        if (m_borders & BORDER_LEFT) {
            ImageBuffer& image = theme->GetImage(UiTheme::IMAGE_BORDER_LEFT);
            if (image.IsValid()) {
                // The image belongs to the theme and may carry the colour of another user, so it
                // is coloured again before each blit.
                image.Fill(color);
                UiBlitTiledY(*this, image, x, y, canvas, 0, 0, 255);
            }
            fill.left += BORDER_INSET;
        }
        if (m_borders & BORDER_TOP) {
            ImageBuffer& image = theme->GetImage(UiTheme::IMAGE_BORDER_TOP);
            if (image.IsValid()) {
                image.Fill(color);
                UiBlitTiledX(*this, image, x, y, canvas, 0, 0, 255);
            }
            fill.top += BORDER_INSET;
        }
        if (m_borders & BORDER_RIGHT) {
            ImageBuffer& image = theme->GetImage(UiTheme::IMAGE_BORDER_RIGHT);
            if (image.IsValid()) {
                image.Fill(color);
                // Placed by the image's own width, so that it ends at the right edge, while the
                // fill below is inset by the fixed amount.
                UiBlitTiledY(*this, image, x, y, canvas, w - image.Width(), 0, 255);
            }
            fill.right -= BORDER_INSET;
        }
        if (m_borders & BORDER_BOTTOM) {
            ImageBuffer& image = theme->GetImage(UiTheme::IMAGE_BORDER_BOTTOM);
            if (image.IsValid()) {
                image.Fill(color);
                UiBlitTiledX(*this, image, x, y, canvas, 0, h - image.Height(), 255);
            }
            fill.bottom -= BORDER_INSET;
        }
        // Insets can use up a small panel: at height 30 with top and bottom borders the fill would
        // run from 20 to 10.
        if (!fill.IsEmpty())
            UiFillRect(x, y, canvas, &fill, color, 255);
    }
    return UiBall::Draw(x, y, canvas);
}
