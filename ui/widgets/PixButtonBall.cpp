/*
 * Draws a button as a tinted picture, or as a plain tint when it has no valid picture. Create
 * takes the size from the picture, and the setters change what the next Draw shows.
 */
#include "ui/widgets/PixButtonBall.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

PixButtonBall::PixButtonBall()
{
    m_colorIndex = UiTheme::NO_INDEX;
}

bool PixButtonBall::Create(int32_t id, int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex,
                           UiBall* parent)
{
    // Only the pointer is kept, so the image must outlive its use here. A null image gives a
    // button of size 0 x 0.
    m_image = image;
    m_colorIndex = colorIndex;
    const int32_t width = image ? image->Width() : 0;
    const int32_t height = image ? image->Height() : 0;
    const bool ok = UiBall::Create(id, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}

void PixButtonBall::SetColor(UiColor tint)
{
    if (tint == m_color)
        return;
    m_color = tint;
    Invalidate();
}

void PixButtonBall::SetOpacity(int32_t opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Invalidate();
}

void PixButtonBall::SetSource(int32_t sourceX, int32_t sourceY)
{
    m_sourceX = sourceX;
    m_sourceY = sourceY;
    Invalidate();
}

bool PixButtonBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiColor tint = KitColor(m_colorIndex, m_color);
    if (m_image && m_image->IsValid()) {
        // This recolours the image itself, so anything else that draws the same image must set its
        // own colour first.
        if (tint != UiTheme::NO_COLOR)
            m_image->Fill(tint);
        const UiRect part(m_sourceX, m_sourceY, m_image->Width(), m_image->Height());
        // At source 0 0 no part is passed, and the whole picture is drawn.
        UiBlitImageRect(*m_image, x, y, canvas, 0, 0, m_sourceX || m_sourceY ? &part : nullptr, m_opacity);
    } else if (tint != UiTheme::NO_COLOR) {
        UiFillRect(x, y, canvas, nullptr, tint, m_opacity);
    }
    return UiBall::Draw(x, y, canvas);
}
