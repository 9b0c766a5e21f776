#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"

#include <cstdint>

class ImageBuffer;
class ImageView;
class UiTheme;

// Drawing helpers shared by the widget kit. Coordinates follow the drawing convention: the canvas's
// top-left pixel shows ball point (x0, y0).

// The colour of a widget: the explicit colour when set, else the theme's entry of the index
// (UiTheme::NO_COLOR for 999, an index outside the table or no theme).
UiColor KitColor(int32_t index, UiColor explicitColor);

// The image recoloured (colour replaced, alpha kept) and drawn with its top-left at ball point (x, y).
void KitDrawTinted(ImageBuffer& image, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x,
                   int32_t y, int32_t opacity);

// A lit lamp: the lamp (the tint mask of skin style 0) in `color` with its top-left at ball point
// (x, y), and the glow (the status dot) in the same colour 3 pixels up and left, both opaque.
void KitDrawLitLamp(UiTheme& theme, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y);

// A button's skin of `style` (shadow, face and tint masks) with the button's top-left at ball point
// (0, 0): the mask in the theme's entry of `colorIndex` (none for COLOR_NONE) and, when
// `explicitColor` is set and `opacity` above 0, a second mask in that colour. `down` draws the
// pressed look: one pixel further in, a white glow for the shadow, lighter and stronger tints.
// Tints the theme's shared skin images in place and leaves the shadow black.
void KitDrawSkin(UiTheme& theme, int32_t style, int32_t colorIndex, UiColor explicitColor, int32_t opacity, bool down,
                 int32_t x0, int32_t y0, ImageView& canvas);

// Text colour moved towards the middle: darkened by 50 when each byte exceeds 127, else lightened by 50.
UiColor KitMiddleText(UiColor color);
