/*
 * Paints a skinned push button and turns mouse input into notifications. A press runs from
 * OnLButtonDown to BeginPress, which sets m_pressed, schedules the first repeat and takes the
 * mouse capture; Tick repeats the activation while m_pressed holds, and OnCaptureLost clears it.
 * The setters store state and ask for a redraw, and DrawFace later picks the look from that state
 * and the current theme. Without a current theme no face is drawn and its size counts as 0.
 */
#include "ui/widgets/ButtonBall.h"

#include "platform/posix/TickClock.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

constexpr uint32_t FIRST_REPEAT_MS = 700;
constexpr uint32_t REPEAT_MS = 150;
constexpr int32_t LINE_STEP = 14;   // pixels between text lines

}  // namespace

ButtonBall::ButtonBall() : m_color(UiTheme::NO_COLOR) {}

ButtonBall::~ButtonBall() = default;

bool ButtonBall::Create(int32_t id, const char* text, int32_t x, int32_t y, int32_t style, int32_t colorIndex,
                        UiBall* parent)
{
    m_style = style;
    m_lines[0] = text ? text : "";
    m_colorIndex = colorIndex;
    UiTheme* theme = UiTheme::Current();
    // A font given through SetFont before Create is kept, as DialogBall::SetButton relies on; the
    // theme's button font is the fallback.
    if (!m_buttonFont && theme)
        m_buttonFont = theme->GetFont(UiTheme::FONT_BUTTON);
    // The added 10 pixels leave a margin around the face: a 90 by 60 face at (100, 50) gives a
    // ball at (96, 46) of 100 by 70.
    const bool ok = UiBall::Create(id, x - 4, y - 4, FaceWidth() + 10, FaceHeight() + 10, 0, true, parent);
    SetOwned(false);
    return ok;
}

int32_t ButtonBall::FaceWidth() const
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetSkin(m_style).face.Width() : 0;
}

int32_t ButtonBall::FaceHeight() const
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetSkin(m_style).face.Height() : 0;
}

void ButtonBall::SetText(const char* text, bool redraw)
{
    m_lines[0] = text ? text : "";
    if (redraw)
        Invalidate();
}

void ButtonBall::SetTexts(const char* line1, const char* line2, const char* line3)
{
    m_lines[0] = line1 ? line1 : "";
    m_lines[1] = line2 ? line2 : "";
    m_lines[2] = line3 ? line3 : "";
    Invalidate();
}

void ButtonBall::SetFont(Font* font)
{
    m_buttonFont = font;
    Invalidate();
}

void ButtonBall::SetImage(ImageBuffer* image)
{
    m_image = image;
    Invalidate();
}

void ButtonBall::SetColor(int32_t colorIndex, UiColor color, int32_t opacity)
{
    if (colorIndex == m_colorIndex && color == m_color && opacity == m_opacity)
        return;
    m_colorIndex = colorIndex;
    m_color = color;
    m_opacity = opacity;
    Invalidate();
}

void ButtonBall::SetInactive(bool on)
{
    if ((m_inactive != 0) == on)
        return;
    m_inactive = on ? 1 : 0;
    Invalidate();
}

void ButtonBall::SetSelected(bool on)
{
    if ((m_selected != 0) == on)
        return;
    m_selected = on ? 1 : 0;
    Invalidate();
}

bool ButtonBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_COLORS_CHANGED)
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

void ButtonBall::BeginPress()
{
    m_pressed = 1;
    m_nextRepeat.Set(TickClock::NowMs() + FIRST_REPEAT_MS);
    if (GetParent())
        GetParent()->SetCapture(this);
    Invalidate(nullptr, true);
}

bool ButtonBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    // An inactive button still consumes the press, but takes no capture and sends nothing.
    if (m_inactive)
        return true;
    // The pressed state is set up first, so a listener to the notification already finds
    // IsPressed() true.
    BeginPress();
    SendNotify(NOTIFY_ACTIVATED, 0);
    return true;
}

bool ButtonBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    bool released = false;
    if (EndCaptureOnRelease(flags, x, y, &released))
        return true;
    // The bounds are those of the ball, margin included, not of the face.
    if (released && x >= 0 && x < Width() && y >= 0 && y < Height())
        SendNotify(NOTIFY_RELEASED, 0);
    return true;
}

void ButtonBall::OnCaptureLost()
{
    m_pressed = 0;
    Invalidate();
}

bool ButtonBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if (m_pressed && m_autoRepeat && TimeStamp(now).IsAfter(m_nextRepeat)) {
        SendNotify(NOTIFY_ACTIVATED, 0);
        // Counted from now and not from the time that was due, so a late tick sends one activation
        // and no burst: a repeat sent at 1000 sets the next time to 1150.
        m_nextRepeat.Set(now + REPEAT_MS);
        changed = true;
    }
    // m_pressed is read again because the notification above may have ended the press.
    if (m_pressed && m_autoRepeat)
        UiTickDemand::Keep();
    return UiBall::Tick(count, now) || changed;
}

bool ButtonBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    DrawFace(x, y, canvas);
    return UiBall::Draw(x, y, canvas);
}

void ButtonBall::DrawFace(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    UiTheme::Skin& skin = theme->GetSkin(m_style);
    const bool down = m_pressed || m_selected;
    // The pressed, selected and inactive looks shift picture and text one pixel right and down.
    const int32_t o = down || m_inactive ? 5 : 4;
    const int32_t faceWidth = skin.face.Width();
    const int32_t faceHeight = skin.face.Height();

    if (m_inactive) {
        // Index 999 (or any index outside the table) means no tint, never an entry past the table.
        const UiColor color = theme->Color(m_colorIndex);
        if (color != UiTheme::NO_COLOR)
            KitDrawTinted(skin.mask, m_selected ? AdjustLuminance(color, 50) : color, x, y, canvas, 5, 5, 255);
    } else if (m_color == UiTheme::NO_COLOR && (m_colorIndex == COLOR_FACE || m_colorIndex == COLOR_ACCENT)
               && theme->PreparedButton(m_style, m_colorIndex, down)) {
        UiBlitImage(*theme->PreparedButton(m_style, m_colorIndex, down), x, y, canvas, 0, 0, 255);
    } else {
        DrawSkin(x, y, canvas, down);
    }

    if (m_image && m_image->IsValid())
        UiBlitImage(*m_image, x, y, canvas, (faceWidth - m_image->Width()) / 2 + o,
                    (faceHeight - m_image->Height()) / 2 + o, 255);

    if (m_lines[0].empty() || !m_buttonFont)
        return;
    UiColor text = theme->Color(COLOR_TEXT);
    if (m_inactive)
        text = KitMiddleText(text);
    UiRect rect(o, o, faceWidth + o - 1, faceHeight + o - 1);
    // Each extra line shortens the rectangle by one step and line n is then moved down n steps,
    // which keeps the block centred: with o = 4 and a face 60 high, two lines are centred in 4..49
    // and 18..63.
    for (int n = 1; n < 3; ++n)
        if (!m_lines[n].empty())
            rect.bottom -= LINE_STEP;
    for (int n = 0; n < 3; ++n) {
        if (n > 0 && m_lines[n].empty())
            continue;
        UiRect line = rect;
        line.top += n * LINE_STEP;
        line.bottom += n * LINE_STEP;
        UiDrawText(x, y, canvas, m_lines[n].c_str(), line, TEXT_CENTRED_LINE, text, m_buttonFont, 255);
    }
}

void ButtonBall::DrawSkin(int32_t x, int32_t y, ImageView& canvas, bool down)
{
    if (UiTheme* theme = UiTheme::Current())
        KitDrawSkin(*theme, m_style, m_colorIndex, m_color, m_opacity, down, x, y, canvas);
}
