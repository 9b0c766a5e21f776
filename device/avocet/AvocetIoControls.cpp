/*
 * Works out from plain word values what an I/O page shows, keeping no state and touching neither
 * widgets nor unit.
 */
#include "device/avocet/AvocetIoControls.h"

#include "device/avocet/AvocetStatusLamps.h"

#include <algorithm>
#include <cstdio>

AvocetIoControls::Look AvocetIoControls::Evaluate(const Words& w)
{
    Look look;
    const bool advanced = w.advanced != 0;
    look.advancedSelected = advanced;
    look.fieldsEnabled = advanced;
    look.optionExists = OptionExists(w.word58);
    look.optionVisible = look.optionExists && advanced;
    look.bypassVisible = advanced && w.option != 0;
    // The button and the tab need a bypass of exactly 1 and ignore the advanced switch, so the tab
    // is amber even while the button is hidden.
    look.bypassSelected = w.bypass == 1;
    look.tab = w.bypass == 1 ? AvocetTabbedPage::TONE_AMBER : AvocetTabbedPage::TONE_PLAIN;
    return look;
}

UiColor AvocetIoControls::InputLamp(int32_t board, int32_t lock, int32_t bypass, int32_t clockMaster, bool blocked,
                                    UiColor idle)
{
    // The order of the tests is the priority: blocked beats bypass, and bypass beats lock.
    if (blocked)
        return idle;
    if (bypass != 0)
        return AvocetStatusLamps::AMBER;
    if (lock == 0)
        return idle;
    if (board == BOARD_AES) {
        // Freewheel (3) is red on an AES board but green on the others.
        if (lock == 1 || lock == 3)
            return AvocetStatusLamps::RED;
        return clockMaster == 1 ? AvocetStatusLamps::AMBER : AvocetStatusLamps::GREEN;
    }
    return lock == 1 ? AvocetStatusLamps::RED : AvocetStatusLamps::GREEN;
}

std::string AvocetIoControls::MadiRangeText(int32_t present, int32_t available)
{
    // 8 present and 16 available give "1-8".
    const int32_t n = std::min(present, available);
    if (n <= 0)
        return "N/A";
    char text[16];
    std::snprintf(text, sizeof text, "1-%i", static_cast<int>(n));
    return text;
}
