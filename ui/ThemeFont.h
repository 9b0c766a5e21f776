#pragma once
#include "ui/UiTheme.h"

// A font of the current theme; null while there is none (a text ball without a font draws nothing
// and a label made without one has no size). UI thread only.
inline Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}
