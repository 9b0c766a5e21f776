#pragma once
#include "device/widgets/ParamField.h"

// A parameter field painted in an explicit colour with dark text; while its parameter is selected
// the colour is lightened. UI thread only.
class ColorParamField : public ParamField {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The field's colour; UiTheme::NO_COLOR: the scheme's field colour.
    void SetFieldColor(UiColor color);
    UiColor GetFieldColor() const { return m_fieldColor; }

private:
    UiColor m_fieldColor = 0xFFFFFFFF;
};
