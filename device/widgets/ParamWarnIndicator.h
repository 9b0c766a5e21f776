#pragma once
#include "device/widgets/ParamField.h"

// A parameter field with a lamp at its right edge in the colour its page sets (0: no lamp; the
// colour of scheme entry 4: a dark lamp). Input as ParamField.
class ParamWarnIndicator : public ParamField {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void SetIndicatorColor(UiColor color);

    // One lamp whose top-left is ball point (lampX, lampY); its glow 3 pixels up and left.
    static void DrawLamp(int32_t x, int32_t y, ImageView& canvas, UiColor color, int32_t lampX, int32_t lampY);

    UiColor m_indicatorColor = 0;   // pages may set it directly, then redraw
};
