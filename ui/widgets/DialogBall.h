#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

class ButtonBall;
class SliderBall;

// The message box: a translucent layer over a parent ball with up to 16 centred lines of text, an
// optional information or warning symbol, answer buttons and an optional progress bar. It is the
// parent's last child, so it draws above everything there and takes every press inside it. The
// owner fills it with Printf or PrintfWrap (a device's or a file's text is always an argument,
// never the format), shows it, hears the answer as NOTIFY_ACTIVATED from a button with id 50..53
// and then detaches it or fills it anew. Owners usually keep one as a member. UI thread only.
class DialogBall : public UiBall {
public:
    enum : int32_t { ID_OK = 50, ID_CANCEL = 51, ID_YES = 52, ID_NO = 53 };
    enum : int16_t { SYMBOL_INFORMATION = 0, SYMBOL_WARNING = 1, SYMBOL_NONE = 2 };
    static constexpr int32_t MAX_LINES = 16;
    static constexpr int32_t MAX_BUTTONS = 10;
    static constexpr size_t TEXT_BUFFER = 2000;   // formatted text beyond 1999 characters is cut
    static constexpr uint8_t NO_PROGRESS = 100;

    DialogBall();
    ~DialogBall() override;

    void SetFont(Font* font) override;   // the dialog's own font; redraws
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData) override;

    // The message text, split at newlines into at most 16 lines. Removes the buttons and the
    // progress bar.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same, breaking lines wider than `maxWidth` pixels at spaces (inside a word when it must).
    void PrintfWrap(int32_t maxWidth, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Covers the parent with the dialog, with the information or warning symbol and buttons of
    // the ids given (ids outside 50..53 mean none).
    void Show(UiBall* parent, bool warning, int32_t firstId, int32_t secondId);
    void ShowPlain(UiBall* parent, int32_t firstId, int32_t secondId);
    // A button into place 0..9 (others are ignored), replacing the one there.
    void SetButton(int32_t place, int32_t id, const char* caption, int32_t colorIndex);
    void ClearButtons();
    // Shows the progress bar at `percent`; nothing when it already shows that value.
    void SetProgress(int32_t percent, bool redrawNow);
    void UseDefaultFont();
    void SetColorIndex(int32_t index);

    int32_t LineCount() const { return m_lineCount; }
    const std::string& Line(int32_t n) const { return m_lines[static_cast<size_t>(n < 0 || n >= MAX_LINES ? 0 : n)]; }
    int32_t WidestWidth() const { return m_widest; }
    int32_t TotalHeight() const { return m_totalHeight; }
    int32_t ButtonCount() const { return m_buttonCount; }
    ButtonBall* Button(int32_t place) const;
    int16_t Symbol() const { return m_symbol; }
    int32_t Progress() const { return m_progress; }
    SliderBall* ProgressBar() const { return m_progressBar.get(); }
    Font* DialogFont() const { return m_font; }
    // The height of one line of the dialog font, as measured by the host.
    int32_t FontHeight() const;

private:
    // Printf's and PrintfWrap's work: an empty or null format leaves no lines.
    void Format(bool wrap, int32_t maxWidth, const char* format, va_list args) __attribute__((format(printf, 4, 0)));
    void BeginFormat();
    void AddLine(const char* text, size_t length);
    void SplitLines(const char* text);
    void WrapLines(const char* text, int32_t maxWidth);
    int32_t MeasureWidth(const char* text, size_t length) const;
    static int32_t LineStep(int32_t fontHeight) { return fontHeight * 5 / 4 + 3; }

    int32_t m_colorIndex = COLOR_INSET;
    Font* m_font = nullptr;   // not owned; the theme's dialog font when none is set
    std::array<std::string, MAX_LINES> m_lines;
    int32_t m_lineCount = 0;
    int32_t m_widest = 0;
    int32_t m_totalHeight = 0;
    std::array<std::unique_ptr<ButtonBall>, MAX_BUTTONS> m_buttons;
    int32_t m_buttonCount = 0;
    int16_t m_symbol = SYMBOL_NONE;
    uint8_t m_progress = NO_PROGRESS;
    std::unique_ptr<SliderBall> m_progressBar;
};
