#pragma once
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <array>
#include <cstdint>
#include <memory>

// The on-screen numeric keypad: digits, "-" and "." in three columns, or with the letters A to F
// in five columns when hexadecimal, and "Esc", "Back", "Clear", "Paste" (on a PC only), "Enter"
// and the cursor arrows. Typed and pasted characters pass the same filter: "," becomes ".",
// a to f become upper case, and A to F count only on the hexadecimal keypad.
class NumericalBall : public KeypadBaseBall {
public:
    static constexpr int32_t ROWS = 4;
    static constexpr int32_t PLACES = 5;   // per row of the key table

    NumericalBall();
    ~NumericalBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void InsertChar(uint32_t code) override;

    // The keypad under the root of `field` at (keypadX, keypadY), as wide as the root less
    // keypadX; its edit line and keys lie at the field's x, so that a keypad x other than 0
    // shifts them sideways.
    bool Create(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth,
                EditTextBall* field, bool hexadecimal);
    // As Create, under `root`, without a field.
    bool CreateUnder(UiBall* root, int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
                     int32_t lineWidth, bool hexadecimal);
    // Hides 9, 0, "-" and ".", leaving the digits 1 to 8.
    void HideNonDigits();

    bool IsHexadecimal() const { return m_hexadecimal != 0; }
    int16_t Columns() const { return m_columns; }
    // The key of a table place, or null when that place has no key.
    ButtonBall* Key(int32_t row, int32_t column) const;
    ButtonBall& PasteKey() { return m_paste; }

private:
    bool Build(UiBall* root, int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
               int32_t lineWidth, EditTextBall* field, bool hexadecimal);

    uint8_t m_hexadecimal = 0;
    int16_t m_columns = 3;
    std::array<std::unique_ptr<ButtonBall>, ROWS * PLACES> m_keys;
    ButtonBall m_escape;
    ButtonBall m_back;
    ButtonBall m_clear;
    ButtonBall m_paste;   // made on a PC only
    ButtonBall m_enter;
    SplitButtonBall m_cursorKeys;
};
