#include "ui/UiText.h"

#include "ui/UiRect.h"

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

bool UiTextFits(const char* text, const UiRect& rect, uint32_t flags, const Font* font)
{
    const UiTextSize size = UiMeasureText(text, rect, flags, font);
    return size.width >= 0 && size.width <= rect.Width();
}

std::string UiShortenWithEllipsis(std::string text, const UiRect& rect, uint32_t flags, const Font* font)
{
    do {
        // Drop the last character, with every continuation byte of its UTF-8 sequence.
        while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
    } while (!text.empty() && !UiTextFits((text + "...").c_str(), rect, flags, font));
    return text + "...";
}
