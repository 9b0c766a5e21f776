#pragma once
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <memory>
#include <string>

class KeypadBaseBall;

// A labelled field that shows a text on a rounded bar, 50 pixels high. A press sends
// NOTIFY_ACTIVATED; the owner answers by opening a keypad for the field (one of the Open
// operations), which edits a copy of the text and, on Enter, puts it back and sends
// NOTIFY_EDIT_DONE from the field. The field deletes its closed keypad on its next tick (the
// keypad's own code is still running when it closes). A keypad's edit line is a field too.
// UI thread only.
class EditTextBall : public UiBall {
public:
    EditTextBall();
    ~EditTextBall() override;

    void OnCaptureLost() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;

    // Placed at (x, y), 50 high, not owned.
    bool Create(int32_t id, const char* label, int32_t maxLength, int32_t x, int32_t y, int32_t width,
                int32_t colorIndex, UiBall* parent);
    // Null = empty; cut to the maximum length; the cursor goes to the end.
    void SetText(const char* text);
    void SetLabel(const char* label);
    void SetMaxLength(int32_t maxLength);
    void SetColorIndex(int32_t colorIndex);
    void SetColor(UiColor color);   // UiTheme::NO_COLOR: use the colour index
    void SetHighlighted(bool on);

    // Open the field's keypad (made when the field has none) and show it with the capture. A
    // negative edit-line y or width takes the field's own.
    void OpenQwerty(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth);
    void OpenNumerical(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth);
    // The numeric keypad with only the digits 1 to 8.
    void OpenNumericalDigits(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth);
    // The hexadecimal keypad.
    void OpenNumericalAlt(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth);
    // The ball that hears NOTIFY_KEYPAD_CLOSED from the current keypad; call right after opening.
    void SetKeypadOwner(UiBall* owner);

    // The bar, label, text and cursor with the field's top-left at ball point (0, 0).
    void DrawFace(int32_t x, int32_t y, ImageView& canvas);

    const std::string& Text() const { return m_text; }
    const std::string& Label() const { return m_label; }
    int32_t MaxLength() const { return m_maxLength; }
    int32_t ColorIndex() const { return m_colorIndex; }
    UiColor ExplicitColor() const { return m_color; }
    bool IsHighlighted() const { return m_highlighted != 0; }
    bool IsActive() const { return m_active != 0; }
    bool IsCursorShown() const { return m_cursorShown != 0; }
    int32_t Cursor() const { return m_cursor; }   // bytes of the text before the cursor
    KeypadBaseBall* Keypad() const { return m_keypad.get(); }
    bool IsKeypadClosed() const { return m_keypadClosed != 0; }
    // The font the text is drawn in: bold 16, or the next smaller bold font (down to 9) while
    // the text is wider than the field.
    Font* TextFont();

private:
    friend class KeypadBaseBall;   // edits the edit line's text and cursor, closes the field's keypad

    void ShowKeypad();
    // The numeric keypad (made when the field has none), then shown.
    void OpenNumericalKeypad(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth,
                             bool hexadecimal, bool digitsOnly);
    UiRect TextRect() const;

    std::unique_ptr<KeypadBaseBall> m_keypad;
    uint8_t m_keypadClosed = 0;
    std::string m_label;
    std::string m_text;
    int32_t m_colorIndex;
    UiColor m_color;
    int32_t m_maxLength = 0;
    uint8_t m_highlighted = 0;
    uint8_t m_active = 0;
    uint8_t m_cursorShown = 0;
    int32_t m_cursor = 0;
};
