#pragma once
#include "ui/UiColor.h"
#include "ui/UiHost.h"

#include <cstdint>

class Font;
class ImageView;
struct UiRect;

// Text through the current host. (x, y) is the ball point shown at the canvas's top-left; `rect`
// is in the same coordinates and `flags` are the DT_ alignment flags. One call draws one line.
// Without a host nothing is drawn and the measure is (-1, -1).
void UiDrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect, uint32_t flags,
                UiColor color, const Font* font, int32_t opacity);
UiTextSize UiMeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font);
