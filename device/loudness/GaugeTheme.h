#pragma once
#include "ui/UiColor.h"
#include "ui/UiTheme.h"

namespace GaugeBase {

// The four fonts of the loudness pages, as fonts of the theme record.
constexpr UiTheme::FontId FONT_GAUGE_BUTTON = UiTheme::FONT_BUTTON;
constexpr UiTheme::FontId FONT_GAUGE_LARGE_VALUE = UiTheme::FONT_BOLD_18;
constexpr UiTheme::FontId FONT_GAUGE_LONG_TERM_VALUE = UiTheme::FONT_BOLD_28;
constexpr UiTheme::FontId FONT_GAUGE_CAPTION = UiTheme::FONT_BOLD_10;

// The indicator lamp the descriptor fields pulse, and its tint.
constexpr UiTheme::Image IMAGE_GAUGE_LAMP = UiTheme::IMAGE_STATUS_DOT;
constexpr UiColor GAUGE_LAMP_TINT = 0x00B8E0;

// The value texts of the read-outs.
constexpr UiColor GAUGE_VALUE_COLOR = 0x4BCAE4;

inline Font* GaugeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

}  // namespace GaugeBase
