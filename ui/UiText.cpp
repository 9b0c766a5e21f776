/*
 * Forwards text drawing and measuring to the current host. The host is looked up on every call, so
 * nothing here holds on to one that has gone away.
 */
#include "ui/UiText.h"

void UiDrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect, uint32_t flags,
                UiColor color, const Font* font, int32_t opacity)
{
    if (UiHost* host = UiHost::Current())
        host->DrawText(x, y, canvas, text, rect, flags, color, font, opacity);
}

UiTextSize UiMeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font)
{
    if (UiHost* host = UiHost::Current())
        return host->MeasureText(text, rect, flags, font);
    return UiTextSize{};
}
