#pragma once
#include "ui/UiColor.h"

#include <cstdint>

class ImageBuffer;
class ImageView;

// Drawing helpers shared by the widget kit. Coordinates follow the drawing convention: the canvas's
// top-left pixel shows ball point (x0, y0).

// Alignment flags the kit passes to the text drawing.
constexpr uint32_t TEXT_TOP_LEFT = 0x00;
constexpr uint32_t TEXT_CENTRED_LINE = 0x25;   // centred, vertically centred, single line
constexpr uint32_t TEXT_BOTTOM_LINE = 0x28;    // bottom, single line

// The colour of a widget: the explicit colour when set, else the theme's entry of the index
// (UiTheme::NO_COLOR for 999, an index outside the table or no theme).
UiColor KitColor(int32_t index, UiColor explicitColor);

// The image recoloured (colour replaced, alpha kept) and drawn with its top-left at ball point (x, y).
void KitDrawTinted(ImageBuffer& image, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x,
                   int32_t y, int32_t opacity);

// Text colour moved towards the middle: darkened by 50 when each byte exceeds 127, else lightened by 50.
UiColor KitMiddleText(UiColor color);
