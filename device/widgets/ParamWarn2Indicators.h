#pragma once
#include "device/widgets/ParamField.h"

// A parameter field with two lamps at its right edge: the second at the edge, the first 12 pixels
// to its left, each drawn like ParamWarnIndicator's.
class ParamWarn2Indicators : public ParamField {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void SetIndicatorColors(UiColor first, UiColor second);

    UiColor m_indicatorColor1 = 0;   // pages may set them directly, then redraw
    UiColor m_indicatorColor2 = 0;
};
