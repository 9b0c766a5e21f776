#pragma once
#include "ui/UiColor.h"
#include "ui/widgets/StaticIndicator.h"

// The two-line read-out drawn on a framed panel, with an optional lamp at the top right: lamp
// colour 0 shows none, scheme entry 4 a faint unlit lamp, any other colour a lit lamp with its glow.
class StaticWarnIndicator : public StaticIndicator {
public:
    StaticWarnIndicator() = default;
    ~StaticWarnIndicator() override;

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool Create(int32_t x, int32_t y, int32_t width, const char* label, const char* value, UiColor lamp,
                UiBall* parent);
    void SetLamp(UiColor lamp);

    UiColor Lamp() const { return m_lamp; }

private:
    UiColor m_lamp = 0;
};
