/*
 * Gives the widgets a common way of colouring: an image from the theme or the caller is filled
 * with a colour, then blended at a chosen opacity. The fill changes the image itself, so the
 * colour lasts until the next fill, and code that shares a mask has to set its colour before each
 * draw.
 */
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

void KitDrawLitLamp(UiTheme& theme, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y)
{
    KitDrawTinted(theme.GetSkin(SKIN_LAMP).mask, color, x0, y0, canvas, x, y, 255);
    KitDrawTinted(theme.GetImage(UiTheme::IMAGE_STATUS_DOT), color, x0, y0, canvas, x - 3, y - 3, 255);
}

void KitDrawSkin(UiTheme& theme, int32_t style, int32_t colorIndex, UiColor explicitColor, int32_t opacity, bool down,
                 int32_t x0, int32_t y0, ImageView& canvas)
{
    UiTheme::Skin& skin = theme.GetSkin(style);
    const UiColor indexColor = theme.Color(colorIndex);
    const bool indexTint = colorIndex != COLOR_NONE && indexColor != UiTheme::NO_COLOR;
    const bool explicitTint = explicitColor != UiTheme::NO_COLOR && opacity > 0;
    if (down) {
        KitDrawTinted(skin.shadow, 0xFFFFFF, x0, y0, canvas, 0, 0, 255);
        // The shadow has to go back to black, since the branch for a raised button blits it
        // without filling it first.
        skin.shadow.Fill(0x000000);
        UiBlitImage(skin.face, x0, y0, canvas, 5, 5, 255);
        if (indexTint)
            KitDrawTinted(skin.mask, AdjustLuminance(indexColor, 50), x0, y0, canvas, 5, 5, 160);
        // The caller's opacity scales the pressed strength of 160: 128 gives 128 * 160 / 255 = 80,
        // against 64 for a raised button.
        if (explicitTint)
            KitDrawTinted(skin.mask, AdjustLuminance(explicitColor, 50), x0, y0, canvas, 5, 5, opacity * 160 / 255);
    } else {
        UiBlitImage(skin.shadow, x0, y0, canvas, 0, 0, 255);
        UiBlitImage(skin.face, x0, y0, canvas, 4, 4, 255);
        if (indexTint)
            KitDrawTinted(skin.mask, indexColor, x0, y0, canvas, 4, 4, 128);
        if (explicitTint)
            KitDrawTinted(skin.mask, explicitColor, x0, y0, canvas, 4, 4, opacity * 128 / 255);
    }
}

UiColor KitMiddleText(UiColor color)
{
    // One low byte is enough to count as dark: (200, 200, 100) is lightened.
    const bool light = UiColorRed(color) > 127 && UiColorGreen(color) > 127 && UiColorBlue(color) > 127;
    return AdjustLuminance(color, light ? -50 : 50);
}
