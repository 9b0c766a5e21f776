#pragma once
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"

#include <cstdint>

class FlipPageBall;

// The colour of a system page's tab that tells its state: plain, amber for a warning, red for an
// error. A container reads its children's tabs and colours its own. UI thread only.
class TabTone {
public:
    static constexpr int32_t EXPLICIT_COLOR = 999;   // the tab draws the colour given with it
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr UiColor RED = THEME_RED;

    // In the order a worse one wins.
    enum Tone : int32_t { PLAIN = 0, WARNING = 1, ERROR = 2 };

    static void Show(FlipPageBall& page, Tone tone);
    // Null for a missing page: plain.
    static Tone Of(const FlipPageBall* page);
};
