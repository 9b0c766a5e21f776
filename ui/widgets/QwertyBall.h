#pragma once
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <array>
#include <cstdint>
#include <memory>

// The on-screen letter keyboard: four rows of twelve character keys (ids 1000 + 12 x row +
// place), "Shift" (latched, also set by Caps Lock), space, "Enter", "Esc", "Back", "Delete",
// "Paste" (on a PC only) and the cursor arrows. Letters go in lower case unless "Shift" is on.
class QwertyBall : public KeypadBaseBall {
public:
    static constexpr int32_t ROWS = 4;
    static constexpr int32_t PLACES = 12;

    QwertyBall();
    ~QwertyBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData) override;

    // The keypad under the root of `field` at (0, keypadY), as wide as the root (see KeypadBaseBall).
    bool Create(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth, EditTextBall* field);
    // As Create, under `root`, without a field.
    bool CreateUnder(UiBall* root, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth);

    // The character key of a place (row x 12 + place), or null for the place without a key.
    ButtonBall* Key(int32_t place) const;
    ButtonBall& ShiftKey() { return m_shift; }
    ButtonBall& PasteKey() { return m_paste; }
    SplitButtonBall& CursorKeys() { return m_cursorKeys; }

private:
    bool Build(UiBall* root, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth,
               EditTextBall* field);

    std::array<std::unique_ptr<ButtonBall>, ROWS * PLACES> m_keys;
    ButtonBall m_shift;
    ButtonBall m_space;
    ButtonBall m_enter;
    ButtonBall m_escape;
    ButtonBall m_back;
    ButtonBall m_delete;
    ButtonBall m_paste;   // made on a PC only
    SplitButtonBall m_cursorKeys;
};
