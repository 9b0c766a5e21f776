#pragma once
#include "device/widgets/ParamButton.h"

// A parameter button with an LED above its caption: a dark lamp, lit in the LED colour by its
// owner (SetLed). LED colour 0: no LED.
class ParamLEDButton : public ParamButton {
public:
    ParamLEDButton();

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // Stores the LED colour, then ParamButton::Create.
    bool Create(UiColor ledColor, Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent);
    void SetLed(bool lit);

    bool IsLedLit() const { return m_ledLit; }
    UiColor GetLedColor() const { return m_ledColor; }

protected:
    void StoreImageWord(UiColor word) override { m_ledColor = word; }

private:
    UiColor m_ledColor;
    bool m_ledLit = false;
};
