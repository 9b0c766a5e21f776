#pragma once
#include "ui/widgets/ButtonBall.h"

// A touch area that behaves like a button (press, repeat, release notifications) and draws
// nothing but its children.
class InvisibleButtonBall : public ButtonBall {
public:
    InvisibleButtonBall() = default;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
};
