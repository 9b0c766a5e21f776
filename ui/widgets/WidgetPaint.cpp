#include "ui/widgets/WidgetPaint.h"

#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"

UiColor KitColor(int32_t index, UiColor explicitColor)
{
    if (explicitColor != UiTheme::NO_COLOR)
        return explicitColor;
    const UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(index) : UiTheme::NO_COLOR;
}

void KitDrawTinted(ImageBuffer& image, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x,
                   int32_t y, int32_t opacity)
{
    if (!image.IsValid())
        return;
    image.Fill(color);
    UiBlitImage(image, x0, y0, canvas, x, y, opacity);
}

UiColor KitMiddleText(UiColor color)
{
    const bool light = UiColorRed(color) > 127 && UiColorGreen(color) > 127 && UiColorBlue(color) > 127;
    return AdjustLuminance(color, light ? -50 : 50);
}
