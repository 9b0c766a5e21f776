#pragma once
#include "ui/UiBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/SliderBall.h"

// A slider between two auto-repeating arrow buttons that step the value by 1. The owner always
// sees the inner slider (with the given id) as the sender of NOTIFY_ACTIVATED and NOTIFY_RELEASED.
class ArrowSliderBall : public UiBall {
public:
    ArrowSliderBall() = default;
    ~ArrowSliderBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The ball is placed at (x - 4, y - 4) with size (width + 10, height + 10); vertical when
    // narrower than high.
    bool Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, UiBall* parent);
    void SetRange(int32_t first, int32_t second, int32_t value, bool fill);
    void SetValue(int32_t value);
    // Each arrow takes the fill colour while it can still step, else colour index 0.
    void UpdateArrows();

    SliderBall& Slider() { return m_slider; }
    ButtonBall& FirstArrow() { return m_first; }
    ButtonBall& SecondArrow() { return m_second; }

private:
    SliderBall m_slider;
    ButtonBall m_first;
    ButtonBall m_second;
};
