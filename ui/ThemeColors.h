#pragma once
#include "ui/UiColor.h"

// The colours the theme draws with whatever the colour scheme: lamps, lit buttons and the marks of
// a state. A colour word holds red in its low byte: THEME_AMBER is red E0, green B8, blue 00.
constexpr UiColor THEME_AMBER = 0x00B8E0;          // lit buttons and lamps, warnings, bypass
constexpr UiColor THEME_RED = 0x3232C0;            // store and copy buttons, errors, no lock
constexpr UiColor THEME_BRIGHT_RED = 0x2828FF;     // failure lamps and peaks
constexpr UiColor THEME_BLUE = 0xFF4632;           // remote control, marks, work in progress
constexpr UiColor THEME_GREEN = 0x2B8A5C;          // recall buttons, lit channels, dim lamps
constexpr UiColor THEME_BRIGHT_GREEN = 0x2BDC5C;   // lamps of a state reached: done, locked, on
