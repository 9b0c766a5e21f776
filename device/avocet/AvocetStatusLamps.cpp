/*
 * Turns a unit's status words into lamp colours and one tab tone. Evaluate reduces the words to
 * codes and runs each through GetIndicatorColor, which also raises the tone as it goes; Show puts
 * the result on the widgets. Nothing is kept here, so the caller holds the last tone between
 * calls.
 */
#include "device/avocet/AvocetStatusLamps.h"

#include "device/widgets/ParamWarnIndicator.h"

#include <algorithm>

namespace {

int32_t CodeOf(int32_t value)
{
    return value >= 1 && value <= 3 ? value : AvocetStatusLamps::CODE_NONE;
}

}  // namespace

UiColor AvocetStatusLamps::GetIndicatorColor(int32_t code, Tone& tab, UiColor idle)
{
    switch (code) {
    case CODE_GOOD:
        return GREEN;
    case CODE_WARNING:
        // The maximum keeps a red left by an earlier lamp, which needs the tones to be ordered by
        // severity.
        tab = std::max(tab, AvocetTabbedPage::TONE_AMBER);
        return AMBER;
    case CODE_ERROR:
        tab = AvocetTabbedPage::TONE_RED;
        return RED;
    default:
        return idle;
    }
}

AvocetStatusLamps::Lamps AvocetStatusLamps::Evaluate(const Words& w, UiColor idle)
{
    Lamps lamps;
    lamps.supply[0] = lamps.supply[1] = idle;
    int32_t power = CODE_NONE, lock = CODE_NONE, sync = CODE_NONE, alert = CODE_NONE, signal = CODE_NONE;
    if (!w.blocked) {
        if (w.power == 1 || w.power == 2) {
            lamps.supply[0] = w.power == 1 ? GREEN : RED;
            lamps.supply[1] = w.power == 1 ? RED : GREEN;
            power = w.powerWarning == 1 ? CODE_WARNING : w.powerWarning == 2 ? CODE_ERROR : CODE_NONE;
        } else if (w.power == 3) {
            lamps.supply[0] = lamps.supply[1] = GREEN;
            power = CODE_GOOD;
        }
        // Bypass overrides these four words but not the power code, so a power error still turns
        // the tab red.
        if (w.bypass != 0) {
            lock = sync = alert = signal = CODE_WARNING;
        } else {
            if (w.aesBoard && w.clockMaster == 1)
                lock = CODE_WARNING;
            else
                lock = w.lock == 2 ? CODE_GOOD : (w.lock == 1 || w.lock == 3) ? CODE_ERROR : CODE_NONE;
            sync = CodeOf(w.sync);
            alert = CodeOf(w.alert);
            signal = CodeOf(w.signal);
        }
    }
    Tone tab = AvocetTabbedPage::TONE_PLAIN;
    // Called for the tab alone, the colour is dropped. With power 1 and powerWarning 2 the
    // supplies show green and red and the tab goes red; with powerWarning 0 the tab stays plain.
    GetIndicatorColor(power, tab, idle);
    lamps.lock = GetIndicatorColor(lock, tab, idle);
    lamps.sync = GetIndicatorColor(sync, tab, idle);
    lamps.alert = GetIndicatorColor(alert, tab, idle);
    lamps.signal = GetIndicatorColor(signal, tab, idle);
    lamps.tab = tab;
    return lamps;
}

void AvocetStatusLamps::Show(FlipPageBall& page, std::span<ParamWarnIndicator* const> lamps,
                             std::span<const UiColor> colors, Tone tab, int32_t& lastTone)
{
    for (size_t i = 0; i < lamps.size() && i < colors.size(); ++i)
        if (lamps[i]) {
            lamps[i]->SetIndicatorColor(colors[i]);
            lamps[i]->Invalidate();
        }
    if (tab != lastTone) {
        lastTone = tab;
        AvocetTabbedPage::SetTone(page, tab);
    }
}
