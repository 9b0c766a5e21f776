/*
 * Implements a labelled single-line text field that can own a popup keypad. The Open methods
 * create the keypad on demand and show it; a NOTIFY_EDIT_DONE sent by the field itself only marks
 * it closed, and the next Tick deletes it. A press makes the field active and brighter until the
 * capture is lost. DrawFace paints the bar, the label at the top, the text at the bottom and the
 * cursor, with a font chosen to fit the current text.
 */
#include "ui/widgets/EditTextBall.h"

#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/widgets/NumericalBall.h"
#include "ui/widgets/QwertyBall.h"
#include "ui/widgets/WidgetPaint.h"

#include <iterator>

namespace {

// DrawFace draws its bar with literal sizes of 25 and 50 that depend on this height, so they have
// to change together.
constexpr int32_t FIELD_HEIGHT = 50;
constexpr int32_t BAR_STYLE = SKIN_NORMAL;   // the rounded ends are this style's tint mask

// The byte length of the longest start of `text` of at most `max` bytes that does not cut a
// character in two.
size_t CutLength(const std::string& text, int32_t max)
{
    if (max <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(max));
    // If the first byte left out is a continuation byte, the cut would split a character, so it
    // moves back to that character's start: "aé" is 3 bytes, and max 2 gives 1, leaving "a".
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

}  // namespace

EditTextBall::EditTextBall() : m_colorIndex(UiTheme::NO_INDEX), m_color(UiTheme::NO_COLOR) {}

EditTextBall::~EditTextBall()
{
    // A keypad still delivering its notifications is left to delete itself afterwards.
    if (m_keypad && m_keypad->IsBusy())
        m_keypad.release()->Orphan();
}

bool EditTextBall::Create(int32_t id, const char* label, int32_t maxLength, int32_t x, int32_t y, int32_t width,
                          int32_t colorIndex, UiBall* parent)
{
    m_label = label ? label : "";
    m_maxLength = maxLength;
    m_colorIndex = colorIndex;
    return CreateMember(id, x, y, width, FIELD_HEIGHT, parent);
}

void EditTextBall::SetText(const char* text)
{
    m_text = text ? text : "";
    // The limit counts bytes and is applied here, so SetMaxLength must come before the text; it
    // does not shorten a text already set. A limit of 0 or less leaves the field empty.
    m_text.resize(CutLength(m_text, m_maxLength));
    m_cursor = static_cast<int32_t>(m_text.size());
    Invalidate();
}

void EditTextBall::SetLabel(const char* label)
{
    m_label = label ? label : "";
    Invalidate();
}

void EditTextBall::SetMaxLength(int32_t maxLength)
{
    m_maxLength = maxLength;
}

void EditTextBall::SetColorIndex(int32_t colorIndex)
{
    if (colorIndex == m_colorIndex)
        return;
    m_colorIndex = colorIndex;
    Invalidate();
}

void EditTextBall::SetColor(UiColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void EditTextBall::SetHighlighted(bool on)
{
    if ((m_highlighted != 0) == on)
        return;
    m_highlighted = on ? 1 : 0;
    Invalidate();
}

void EditTextBall::ShowKeypad()
{
    // Cancels a pending deletion, so a keypad reopened before the next Tick is kept and shown
    // again.
    m_keypadClosed = 0;
    if (m_keypad)
        m_keypad->ShowPopup(true);
}

void EditTextBall::OpenQwerty(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth)
{
    // An existing keypad is shown as it is, whatever its kind, and the position arguments are then
    // not used. They count only when a new one is created.
    if (!m_keypad) {
        auto keypad = std::make_unique<QwertyBall>();
        keypad->Create(keypadY, keypadHeight, lineY, lineWidth, this);
        m_keypad = std::move(keypad);
    }
    ShowKeypad();
}

void EditTextBall::OpenNumerical(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
                                 int32_t lineWidth)
{
    OpenNumericalKeypad(keypadX, keypadY, keypadHeight, lineY, lineWidth, false, false);
}

void EditTextBall::OpenNumericalDigits(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth)
{
    OpenNumericalKeypad(0, keypadY, keypadHeight, lineY, lineWidth, false, true);
}

void EditTextBall::OpenNumericalAlt(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth)
{
    OpenNumericalKeypad(0, keypadY, keypadHeight, lineY, lineWidth, true, false);
}

void EditTextBall::OpenNumericalKeypad(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
                                       int32_t lineWidth, bool hexadecimal, bool digitsOnly)
{
    if (!m_keypad) {
        auto keypad = std::make_unique<NumericalBall>();
        keypad->Create(keypadX, keypadY, keypadHeight, lineY, lineWidth, this, hexadecimal);
        if (digitsOnly)
            keypad->HideNonDigits();
        m_keypad = std::move(keypad);
    }
    ShowKeypad();
}

void EditTextBall::SetKeypadOwner(UiBall* owner)
{
    // Has an effect only while a keypad exists, so call it after one of the Open methods.
    if (m_keypad)
        m_keypad->SetOwner(owner);
}

bool EditTextBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    m_active = 1;
    if (GetParent())
        GetParent()->SetCapture(this);
    Invalidate(nullptr, true);
    // Opening a keypad is left to whoever answers this notification; the press itself opens none.
    SendNotify(NOTIFY_ACTIVATED, 0);
    return true;
}

bool EditTextBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    EndCaptureOnRelease(flags, x, y);
    return true;
}

void EditTextBall::OnCaptureLost()
{
    m_active = 0;
    Invalidate();
}

bool EditTextBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The sender check keeps an edit finished in another field from closing this keypad. Only a
    // flag is set, because the keypad may still be in the middle of delivering its notifications
    // and must not be destroyed under them.
    if (code == NOTIFY_COLORS_CHANGED)
        Invalidate();
    else if (code == NOTIFY_EDIT_DONE && sender == this)
        m_keypadClosed = 1;
    return UiBall::Notify(code, sender, argument);
}

bool EditTextBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // The deferred deletion, done outside the notification that asked for it. Reporting a change
    // is needed because the popup is gone.
    if (m_keypad && m_keypadClosed) {
        m_keypad.reset();
        m_keypadClosed = 0;
        changed = true;
    }
    return UiBall::Tick(count, now) || changed;
}

bool EditTextBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    DrawFace(x, y, canvas);
    return UiBall::Draw(x, y, canvas);
}

UiRect EditTextBall::TextRect() const
{
    return UiRect(14, 6, Width() - 8, Height() - 6);
}

Font* EditTextBall::TextFont()
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return nullptr;
    static constexpr UiTheme::FontId FONTS[] = {
        UiTheme::FONT_BOLD_16, UiTheme::FONT_BOLD_15, UiTheme::FONT_BOLD_14, UiTheme::FONT_BOLD_13,
        UiTheme::FONT_BOLD_12, UiTheme::FONT_BOLD_11, UiTheme::FONT_BOLD_10, UiTheme::FONT_BOLD_9};
    // The candidates run from largest to smallest, so the text shrinks as it grows longer; when
    // none fits, the smallest is used anyway.
    Font* font = theme->FirstFittingFont(m_text.c_str(), TextRect(), TEXT_TOP_LEFT, FONTS, std::size(FONTS));
    return font ? font : theme->GetFont(UiTheme::FONT_BOLD_9);
}

void EditTextBall::DrawFace(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const int32_t w = Width();
    const int32_t h = Height();
    UiColor bar = KitColor(m_colorIndex, m_color);
    if (IsEnabled() && bar != UiTheme::NO_COLOR) {
        if (m_highlighted || m_active)
            bar = AdjustLuminance(bar, 50);
        ImageBuffer& mask = theme->GetSkin(BAR_STYLE).mask;
        // The mask is drawn at both ends and the fill joins their centres: in a field 200 wide the
        // masks start at 0 and 150 and the fill spans 25..175.
        KitDrawTinted(mask, bar, x, y, canvas, 0, 0, 255);
        KitDrawTinted(mask, bar, x, y, canvas, w - 50, 0, 255);
        const UiRect middle(25, 0, w - 25, 50);
        UiFillRect(x, y, canvas, &middle, bar, 255);
    }

    const UiRect rect = TextRect();
    if (!m_label.empty()) {
        const ColorRole entry = m_colorIndex == COLOR_ACCENT ? COLOR_ACCENT_TEXT
            : m_colorIndex == COLOR_FACE ? COLOR_FACE_TEXT : COLOR_TEXT;
        UiDrawText(x, y, canvas, m_label.c_str(), rect, TEXT_TOP_LEFT, theme->Color(entry),
                   theme->GetFont(UiTheme::FONT_PLAIN_11), 255);
    }
    // The same font serves text and cursor; measuring with another would put the cursor beside the
    // wrong character.
    Font* font = TextFont();
    if (!m_text.empty())
        UiDrawText(x, y, canvas, m_text.c_str(), rect, TEXT_BOTTOM_LINE, theme->Color(COLOR_TEXT), font, 255);
    if (m_cursorShown) {
        int32_t left = 14;
        UiTextSize size;
        if (m_cursor > 0) {
            // m_cursor is a byte offset into m_text, so it must lie on a character boundary for
            // this part to measure correctly.
            const std::string before = m_text.substr(0, static_cast<size_t>(m_cursor));
            size = UiMeasureText(before.c_str(), rect, TEXT_TOP_LEFT, font);
            // If the text before the cursor is 30 pixels wide, the bar covers 42..46, straddling
            // the end of that text at 44.
            left = 14 + size.width - 2;
        } else {
            // With nothing before the cursor, a space supplies the height of the bar.
            size = UiMeasureText(" ", rect, TEXT_TOP_LEFT, font);
        }
        const UiRect cursor(left, h - 6 - size.height, left + 4, h - 6);
        UiFillRect(x, y, canvas, &cursor, theme->Color(COLOR_TEXT), 160);
    }
}
