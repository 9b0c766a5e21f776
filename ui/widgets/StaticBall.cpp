/*
 * Paints one of three kinds of content, chosen by what the creators stored before they end in
 * Create: m_image, m_textBall, or neither for a plain box. KitColor resolves the colour at each
 * Draw, m_color winning over m_colorIndex, so a theme change needs only the redraw that Notify
 * requests. The setters change stored state and leave the ball's size as created.
 */
#include "ui/widgets/StaticBall.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

StaticBall::StaticBall() : m_colorIndex(UiTheme::NO_INDEX), m_color(UiTheme::NO_COLOR) {}

StaticBall::~StaticBall() = default;

bool StaticBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, UiBall* parent)
{
    m_colorIndex = colorIndex;
    const bool ok = UiBall::Create(1, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}

bool StaticBall::CreateImage(int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex, UiBall* parent)
{
    m_image = image;
    return Create(x, y, image ? image->Width() : 0, image ? image->Height() : 0, colorIndex, parent);
}

bool StaticBall::CreateImagePart(int32_t x, int32_t y, int32_t width, int32_t height, ImageBuffer* image,
                                 int32_t sourceX, int32_t sourceY, int32_t colorIndex, UiBall* parent)
{
    m_image = image;
    m_sourceX = sourceX;
    m_sourceY = sourceY;
    return Create(x, y, width, height, colorIndex, parent);
}

bool StaticBall::CreateText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, Font* font,
                            uint32_t flags, int32_t colorIndex, UiBall* parent)
{
    // Keeps Draw from painting a colour box for a text ball whose text is empty.
    m_textBall = 1;
    m_text = text ? text : "";
    m_textFont = font;
    m_flags = flags;
    return Create(x, y, width, height, colorIndex, parent);
}

bool StaticBall::CreateLabel(int32_t x, int32_t y, const char* text, Font* font, int32_t colorIndex, UiBall* parent)
{
    const UiRect within = parent ? parent->GetClientRect() : UiRect();
    // The extent is measured once, here; a longer text set later still gets this size.
    const UiTextSize size = UiMeasureText(text ? text : "", within, TEXT_TOP_LEFT, font);
    return CreateText(x, y, size.width, size.height, text, font, TEXT_TOP_LEFT, colorIndex, parent);
}

void StaticBall::SetText(const char* text, bool redraw)
{
    m_text = text ? text : "";
    if (redraw)
        Invalidate();
}

void StaticBall::ChangeText(const char* text)
{
    if (m_text != (text ? text : ""))
        SetText(text, true);
}

void StaticBall::SetFont(Font* font)
{
    m_textFont = font;
    Invalidate();
}

void StaticBall::SetColor(UiColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void StaticBall::SetOpacity(int32_t opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Invalidate();
}

void StaticBall::SetImage(ImageBuffer* image)
{
    // Only the pointer is compared, so new pixels in the same buffer need an Invalidate from the
    // caller.
    if (image == m_image)
        return;
    m_image = image;
    Invalidate();
}

bool StaticBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_COLORS_CHANGED)
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

bool StaticBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiColor color = KitColor(m_colorIndex, m_color);
    if (m_image && m_image->IsValid()) {
        // The fill overwrites the colour in the caller's buffer itself. Balls of different colours
        // can share an image because each refills it before drawing, but one without a colour
        // shows whatever the last fill left.
        if (color != UiTheme::NO_COLOR)
            m_image->Fill(color);
        const UiRect part(m_sourceX, m_sourceY, m_image->Width(), m_image->Height());
        // The part is used if either source coordinate is nonzero, and it runs from that point to
        // the image's far corner: (20, 0) in a 100 by 30 image selects 80 by 30.
        UiBlitImageRect(*m_image, x, y, canvas, 0, 0, m_sourceX || m_sourceY ? &part : nullptr, m_opacity);
    }
    if (!m_text.empty() && m_textFont && color != UiTheme::NO_COLOR)
        UiDrawText(x, y, canvas, m_text.c_str(), GetClientRect(), m_flags, color, m_textFont, 255);
    if (!m_image && !m_textBall && color != UiTheme::NO_COLOR)
        UiFillRect(x, y, canvas, nullptr, color, m_opacity);
    return UiBall::Draw(x, y, canvas);
}
