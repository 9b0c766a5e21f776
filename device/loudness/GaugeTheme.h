#pragma once
#include "ui/ImageBuffer.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/UiTheme.h"

#include <cstring>

namespace GaugeBase {

// The four fonts of the loudness pages, as fonts of the theme record.
constexpr UiTheme::FontId FONT_GAUGE_BUTTON = UiTheme::FONT_BUTTON;
constexpr UiTheme::FontId FONT_GAUGE_LARGE_VALUE = UiTheme::FONT_BOLD_18;
constexpr UiTheme::FontId FONT_GAUGE_LONG_TERM_VALUE = UiTheme::FONT_BOLD_28;
constexpr UiTheme::FontId FONT_GAUGE_CAPTION = UiTheme::FONT_BOLD_10;

// The indicator lamp the descriptor fields pulse, and its tint.
constexpr UiTheme::Image IMAGE_GAUGE_LAMP = UiTheme::IMAGE_STATUS_DOT;
constexpr UiColor GAUGE_LAMP_TINT = THEME_AMBER;

// The value texts of the read-outs.
constexpr UiColor GAUGE_VALUE_COLOR = 0x4BCAE4;

inline Font* GaugeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// A copy of the theme's lamp in the gauge tint, so that painting never changes the shared image.
inline void TintedGaugeLamp(ImageBuffer& out)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const ImageBuffer& lamp = theme->GetImage(IMAGE_GAUGE_LAMP);
    if (!lamp.IsValid() || !out.Create(lamp.Format(), lamp.HasAlpha(), lamp.Width(), lamp.Height(), lamp.Palette()))
        return;
    for (int32_t y = 0; y < lamp.Height(); ++y)
        std::memcpy(out.Row(y), lamp.Row(y), static_cast<size_t>(lamp.Stride()));
    out.Fill(GAUGE_LAMP_TINT);
}

}  // namespace GaugeBase
