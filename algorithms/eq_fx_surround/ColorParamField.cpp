#include "algorithms/eq_fx_surround/ColorParamField.h"

#include "device/params/Param.h"
#include "ui/ColorHls.h"
#include "ui/UiTheme.h"

namespace {

constexpr int TEXT_LUMINANCE = 50;
constexpr int SELECTED_LIGHTER = 20;

}  // namespace

void ColorParamField::SetFieldColor(UiColor color)
{
    m_fieldColor = color;
    SetColor(color);
}

bool ColorParamField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const Param* param = GetParam();
    const bool selected = param ? param->IsSelected() : GetLink().GetHighlight() != 0;
    const UiColor shown =
        selected && m_fieldColor != UiTheme::NO_COLOR ? AdjustLuminance(m_fieldColor, SELECTED_LIGHTER) : m_fieldColor;
    // A selection change has invalidated the field already; the paint follows in the colour it asks for.
    if (GetColor() != shown)
        SetColor(shown);
    const UiColor text = AdjustLuminance(0, TEXT_LUMINANCE);
    DrawField(x, y, canvas, text, text);
    return UiBall::Draw(x, y, canvas);
}
