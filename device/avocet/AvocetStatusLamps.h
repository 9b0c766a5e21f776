#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <span>

class ParamWarnIndicator;

// The status page's lamps of a unit: five status codes (0 none, 1 good, 2 warning, 3 error) from
// the unit's power, lock, sync, alert and signal words, the lamp colour of each and the colour of
// the page's tab, which follows the worst code.
class AvocetStatusLamps {
public:
    static constexpr UiColor GREEN = THEME_BRIGHT_GREEN;
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr UiColor RED = THEME_BRIGHT_RED;
    enum Code : int32_t { CODE_NONE = 0, CODE_GOOD = 1, CODE_WARNING = 2, CODE_ERROR = 3 };
    using Tone = AvocetTabbedPage::Tone;

    // What the unit reports, as the page reads it.
    struct Words {
        int32_t power = 0;          // 0 n/a, 1 supply 2 off, 2 supply 1 off, 3 both on
        int32_t powerWarning = 0;   // the operator's choice: 0 off, 1 warning, 2 error
        int32_t lock = 0;           // 0 n/a, 1 no lock, 2 lock, 3 freewheel
        int32_t sync = 0;
        int32_t alert = 0;
        int32_t signal = 0;
        int32_t bypass = 0;         // the relay bypass
        bool aesBoard = false;
        int32_t clockMaster = 0;    // on an AES board 1 is the internal clock
        bool blocked = false;       // the link blocks all traffic: no state is known
    };

    struct Lamps {
        UiColor supply[2] = {0, 0};   // the two power-supply lamps
        UiColor lock = 0, sync = 0, alert = 0, signal = 0;
        Tone tab = AvocetTabbedPage::TONE_PLAIN;
    };

    // A code's lamp colour (idle for none); the tab rises to amber for a warning unless red, to
    // red for an error.
    static UiColor GetIndicatorColor(int32_t code, Tone& tab, UiColor idle);
    static Lamps Evaluate(const Words& words, UiColor idle);
    // Gives each lamp its colour and redraws it (missing lamps are passed over); when the tab's
    // tone is not `lastTone`, keeps it there and colours the page's tab, which sends it up.
    static void Show(FlipPageBall& page, std::span<ParamWarnIndicator* const> lamps, std::span<const UiColor> colors,
                     Tone tab, int32_t& lastTone);
};
