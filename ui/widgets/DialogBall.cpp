/*
 * Formats a message into lines, lays it over a parent ball together with its buttons, and draws it
 * centred. Printf and PrintfWrap both go through Format, which clears the previous message,
 * buttons and progress bar, then records the lines with their widest width and total height. Show
 * sizes the dialog to the parent and places the buttons from those measurements, and Draw repeats
 * the same vertical arithmetic for the text. So the font has to be set before the text, and the
 * text before SetButton, SetProgress and Show.
 */
#include "ui/widgets/DialogBall.h"

#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/SliderBall.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* CAPTIONS[] = {"OK", "Cancel", "Yes", "No"};   // ids 50..53
constexpr int32_t BUTTON_STYLE = SKIN_HUGE;
constexpr int32_t BUTTON_SPACING = 120;
constexpr int32_t BUTTON_BAND = 90;        // below the text, besides two font heights
constexpr int32_t SYMBOL_GAP = 40;
constexpr int32_t BAR_FROM_BOTTOM = 80;
constexpr int32_t OPACITY = 240;

bool IsAnswerId(int32_t id)
{
    return id >= DialogBall::ID_OK && id <= DialogBall::ID_NO;
}

// The length of the UTF-8 character that starts at text[at] (1 for a stray byte).
size_t CharLength(const char* text, size_t at, size_t end)
{
    size_t n = 1;
    while (at + n < end && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace

DialogBall::DialogBall() = default;

DialogBall::~DialogBall()
{
    ClearButtons();
}

void DialogBall::SetFont(Font* font)
{
    m_font = font;
    Invalidate();
}

void DialogBall::UseDefaultFont()
{
    UiTheme* theme = UiTheme::Current();
    m_font = theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr;
    Invalidate();
}

void DialogBall::SetColorIndex(int32_t index)
{
    m_colorIndex = index;
    Invalidate();
}

int32_t DialogBall::FontHeight() const
{
    return UiMeasureText("X", UiRect(0, 0, 0x10000, 0x10000), TEXT_TOP_LEFT, m_font).height;
}

int32_t DialogBall::MeasureWidth(const char* text, size_t length) const
{
    const std::string line(text, length);
    return UiMeasureText(line.c_str(), UiRect(0, 0, 0x10000, 0x10000), TEXT_TOP_LEFT, m_font).width;
}

ButtonBall* DialogBall::Button(int32_t place) const
{
    if (place < 0 || place >= MAX_BUTTONS)
        return nullptr;
    return m_buttons[static_cast<size_t>(place)].get();
}

void DialogBall::ClearButtons()
{
    // m_buttonCount counts occupied places, so it is reset together with them. The progress bar
    // goes too, which lets BeginFormat start from an empty dialog.
    for (auto& button : m_buttons)
        button.reset();
    m_buttonCount = 0;
    m_progressBar.reset();
}

void DialogBall::BeginFormat()
{
    if (!m_font) {
        if (UiTheme* theme = UiTheme::Current())
            m_font = theme->GetFont(UiTheme::FONT_DIALOG);
    }
    m_progress = NO_PROGRESS;
    ClearButtons();
    for (std::string& line : m_lines)
        line.clear();
    m_lineCount = 0;
    m_widest = 0;
    m_totalHeight = 0;
}

void DialogBall::AddLine(const char* text, size_t length)
{
    // Lines past the limit are dropped before measuring, so they do not widen the block.
    if (m_lineCount >= MAX_LINES)
        return;
    m_lines[static_cast<size_t>(m_lineCount++)].assign(text, length);
    m_widest = std::max(m_widest, MeasureWidth(text, length));
}

void DialogBall::SplitLines(const char* text)
{
    const char* start = text;
    // A newline at the end yields an extra empty line here, unlike in WrapLines: "a\n" gives "a"
    // and "".
    for (;;) {
        const char* end = std::strchr(start, '\n');
        if (!end) {
            AddLine(start, std::strlen(start));
            return;
        }
        AddLine(start, static_cast<size_t>(end - start));
        start = end + 1;
    }
}

void DialogBall::WrapLines(const char* text, int32_t maxWidth)
{
    const size_t total = std::strlen(text);
    size_t segment = 0;
    while (segment < total && m_lineCount < MAX_LINES) {
        const char* newline = std::strchr(text + segment, '\n');
        const size_t segmentEnd = newline ? static_cast<size_t>(newline - text) : total;
        size_t at = segment;
        if (at == segmentEnd)
            AddLine(text + at, 0);   // two newlines in a row
        while (at < segmentEnd && m_lineCount < MAX_LINES) {
            const char* rest = text + at;
            const size_t restLength = segmentEnd - at;
            if (MeasureWidth(rest, restLength) <= maxWidth) {
                AddLine(rest, restLength);
                break;
            }
            // The last space with fitting text before it ends the line and is skipped.
            size_t space = restLength;
            // Searches backwards, so the longest fitting start wins. At 10 pixels a character and
            // maxWidth 100, "hello big world" breaks at the space at index 9, since "hello big"
            // takes 90; the next round starts at "world".
            while (space-- > 0)
                if (rest[space] == ' ' && MeasureWidth(rest, space) <= maxWidth)
                    break;
            // When no space qualifies, the post-decrement has wrapped the unsigned index past zero
            // to its largest value, which is what this compares with.
            if (space != static_cast<size_t>(-1)) {
                AddLine(rest, space);
                at += space + 1;
                continue;
            }
            // No such space: the longest run that fits, at least one character, cut inside the word.
            size_t length = CharLength(rest, 0, restLength);
            // Grows by whole UTF-8 characters. The first one is taken even when it is wider than
            // maxWidth, so each round consumes something and the outer loop ends. At the end of
            // the segment CharLength still returns 1, which pushes next past restLength and stops
            // the loop.
            for (;;) {
                const size_t next = length + CharLength(rest, length, restLength);
                if (length >= restLength || next > restLength || MeasureWidth(rest, next) > maxWidth)
                    break;
                length = next;
            }
            AddLine(rest, length);
            at += length;
        }
        // For "a\n\nb" the segments start at 0, 2 and 3; the one at 2 is empty and becomes the
        // blank line.
        segment = segmentEnd + 1;   // the newline is skipped; a final one gives no extra line
    }
}

void DialogBall::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Format(false, 0, format, args);
    va_end(args);
}

void DialogBall::PrintfWrap(int32_t maxWidth, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Format(true, maxWidth, format, args);
    va_end(args);
}

void DialogBall::Format(bool wrap, int32_t maxWidth, const char* format, va_list args)
{
    BeginFormat();
    // The test is on the format, not on the result: "%s" with an empty argument gets through, and
    // then SplitLines adds one empty line while WrapLines adds none.
    if (format && *format) {
        char buffer[TEXT_BUFFER];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        if (wrap)
            WrapLines(buffer, maxWidth);
        else
            SplitLines(buffer);
        // With a font height of 20, LineStep gives 20 * 5 / 4 + 3 = 28, so three lines take 84.
        m_totalHeight = m_lineCount * LineStep(FontHeight());
    }
    Invalidate();
}

void DialogBall::SetButton(int32_t place, int32_t id, const char* caption, int32_t colorIndex)
{
    if (place < 0 || place >= MAX_BUTTONS)
        return;
    std::unique_ptr<ButtonBall>& slot = m_buttons[static_cast<size_t>(place)];
    // The old button is destroyed before its successor is created, and the count rises only when
    // the place was empty.
    if (slot)
        slot.reset();
    else
        ++m_buttonCount;
    slot = std::make_unique<ButtonBall>();
    // The font goes in before Create, which falls back to the theme's button font if there is
    // none. The position stays (0, 0) until Show moves the button.
    slot->SetFont(m_font);
    slot->Create(id, caption, 0, 0, BUTTON_STYLE, colorIndex, this);
}

void DialogBall::Show(UiBall* parent, bool warning, int32_t firstId, int32_t secondId)
{
    if (!parent)
        return;
    if (!m_font)
        UseDefaultFont();
    m_symbol = warning ? SYMBOL_WARNING : SYMBOL_INFORMATION;
    const int32_t buttonColor = m_colorIndex == COLOR_PANEL ? COLOR_ACCENT : COLOR_FACE;
    int32_t place = 0;
    for (int32_t id : {firstId, secondId}) {
        if (!IsAnswerId(id))
            continue;
        // The place advances only for accepted ids, so ids 0 and 51 put "Cancel" (51 - 50 = index
        // 1) into place 0. Buttons that SetButton put into later places stay and are laid out
        // below.
        SetButton(place++, id, CAPTIONS[id - ID_OK], buttonColor);
    }

    if (GetId() == 0)
        CreateMember(1, 0, 0, 0, 0, nullptr);
    // Detaching first lets AddChild put the dialog last again, above children the parent has
    // gained since an earlier show.
    Detach();
    const int32_t w = parent->Width();
    const int32_t h = parent->Height();
    Resize(w, h);

    if (m_buttonCount > 0) {
        int32_t bx = (w - BUTTON_SPACING * m_buttonCount + 30) / 2;
        // Must agree with ty in Draw. With h 480, font height 20 and text 56 high, the free space
        // above is (480 - 40 - 90 - 56) / 2 = 147; the text covers 147..203 and the buttons are
        // moved to 480 - 147 - 90 = 243, two font heights below it.
        const int32_t by = h - (h - 2 * FontHeight() - BUTTON_BAND - m_totalHeight) / 2 - BUTTON_BAND;
        for (auto& button : m_buttons) {
            if (!button)
                continue;
            button->Move(bx, by);
            bx += BUTTON_SPACING;
        }
    }
    if (m_progressBar)
        m_progressBar->Move((w - m_progressBar->Width()) / 2, h - BAR_FROM_BOTTOM);
    parent->AddChild(this);
    // The pointer inside the parent is now over the dialog: keys go to it without waiting for a move.
    if (parent->GetHovered())
        parent->SetHover(this);
    for (auto& button : m_buttons)
        if (button)
            button->Layout();
    if (m_progressBar)
        m_progressBar->Layout();
}

void DialogBall::ShowPlain(UiBall* parent, int32_t firstId, int32_t secondId)
{
    Show(parent, false, firstId, secondId);
    // Has to follow Show, which sets one of the two symbols itself.
    m_symbol = SYMBOL_NONE;
}

void DialogBall::SetProgress(int32_t percent, bool redrawNow)
{
    percent = std::clamp(percent, 0, 100);
    // The bar has to be checked as well as the value: NO_PROGRESS is also 100, so comparing values
    // alone would ignore a first call with 100 percent.
    if (m_progressBar && m_progress == percent)
        return;
    m_progress = static_cast<uint8_t>(percent);
    if (!m_progressBar) {
        m_progressBar = std::make_unique<SliderBall>();
        m_progressBar->Create(1, 0, 0, 250, 50, m_colorIndex, this);
        m_progressBar->SetMovable(false);
        // Without a parent the dialog is not shown yet, and Show places the bar later by the same
        // formula.
        if (UiBall* parent = GetParent()) {
            m_progressBar->Move((parent->Width() - m_progressBar->Width()) / 2, parent->Height() - BAR_FROM_BOTTOM);
            m_progressBar->Layout();
        }
    }
    m_progressBar->SetRange(0, 100, percent, true);
    Invalidate(nullptr, redrawNow);
}

bool DialogBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (!m_font)
        UseDefaultFont();
    UiTheme* theme = UiTheme::Current();
    const UiColor background = theme ? theme->Color(m_colorIndex) : UiTheme::NO_COLOR;
    if (background != UiTheme::NO_COLOR)
        UiFillRect(x, y, canvas, nullptr, background, theme->OpaqueDialogs() ? 255 : OPACITY);
    UiBall::Draw(x, y, canvas);
    if (!theme)
        return true;
    const UiColor text = theme->Color(COLOR_TEXT);

    if (m_progressBar) {
        char percent[8];
        std::snprintf(percent, sizeof percent, "%d%%", m_progress);
        UiDrawText(x, y, canvas, percent, m_progressBar->GetRect(), TEXT_CENTRED_LINE, text, m_font, 255);
    }

    const int32_t fh = FontHeight();
    // The space Show reserves for buttons, so the text moves up only when there are any.
    const int32_t band = m_buttonCount > 0 ? 2 * fh + BUTTON_BAND : 0;
    int32_t tx = (Width() - m_widest) / 2;
    int32_t ty = std::max(0, (Height() - m_totalHeight - band) / 2);
    if (m_symbol != SYMBOL_NONE) {
        ImageBuffer& symbol =
            theme->GetImage(m_symbol == SYMBOL_WARNING ? UiTheme::IMAGE_WARNING : UiTheme::IMAGE_INFORMATION);
        // Symbol, gap and text are centred as one block: width 800, text 300 and symbol 60 put the
        // symbol at (800 - 300 - 60 - 40) / 2 = 200 and the text at 300.
        tx = std::max(0, (Width() - m_widest - symbol.Width() - SYMBOL_GAP) / 2);
        if (symbol.IsValid())
            UiBlitImage(symbol, x, y, canvas, tx, ty + (m_totalHeight - symbol.Height()) / 2, 255);
        tx += symbol.Width() + SYMBOL_GAP;
    }
    tx = std::max(0, tx);
    for (int32_t n = 0; n < m_lineCount; ++n, ty += LineStep(fh))
        UiDrawText(x, y, canvas, m_lines[static_cast<size_t>(n)].c_str(), UiRect(tx, ty, Width(), Height()),
                   TEXT_TOP_LEFT, text, m_font, 255);
    return true;
}

bool DialogBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    UiBall::OnLButtonDown(flags, x, y);
    return true;   // nothing under the dialog sees a press
}

bool DialogBall::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    if (key != VK_RETURN && key != VK_ESCAPE)
        return UiBall::OnKeyDown(key, repeat, keyData);
    ButtonBall* single = nullptr;
    // A lone OK button is answered by Enter and by Escape alike. With any other set of buttons
    // Enter is consumed without an answer.
    if (m_buttonCount == 1)
        for (auto& button : m_buttons)
            if (button && !single)
                single = button.get();
    if (single && single->GetId() == ID_OK) {
        single->SendNotify(NOTIFY_ACTIVATED, 0);
        return true;
    }
    if (key == VK_ESCAPE) {
        // The first No or Cancel in place order; places may be left empty.
        for (auto& button : m_buttons) {
            // The loop stops at the first match, so one key press sends at most one answer even
            // when both No and Cancel are present.
            if (button && (button->GetId() == ID_NO || button->GetId() == ID_CANCEL)) {
                button->SendNotify(NOTIFY_ACTIVATED, 0);
                break;
            }
        }
    }
    return true;
}
