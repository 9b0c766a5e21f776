// The status page's lamps and tab colour from the unit's status words.
#include "device/avocet/AvocetStatusLamps.h"

#include <gtest/gtest.h>

namespace AvocetStatusLampsTestLocal {

using L = AvocetStatusLamps;
using T = AvocetTabbedPage;
// An arbitrary colour handed in by the tests, so an idle lamp shows that the caller's own colour
// came back.
constexpr UiColor IDLE = 0x123456;
constexpr UiColor G = L::GREEN, A = L::AMBER, R = L::RED;

// GetIndicatorColor returns the lamp colour and changes the tab tone through its second argument.
// The tone can rise but not fall: code 2 on a red tab gives an amber lamp and leaves the tab red,
// and code 1 on an amber tab leaves it amber.
TEST(AvocetStatusLamps, IndicatorColorRaisesTheTabOnly)
{
    const struct { const char* name; int32_t code; T::Tone before; UiColor lamp; T::Tone after; } cases[] = {
        {"good keeps plain", 1, T::TONE_PLAIN, G, T::TONE_PLAIN},
        {"good keeps amber", 1, T::TONE_AMBER, G, T::TONE_AMBER},
        {"warning raises plain", 2, T::TONE_PLAIN, A, T::TONE_AMBER},
        {"warning leaves red", 2, T::TONE_RED, A, T::TONE_RED},
        {"error sets red", 3, T::TONE_AMBER, R, T::TONE_RED},
        {"none is idle", 0, T::TONE_AMBER, IDLE, T::TONE_AMBER},
        {"out of range is idle", 7, T::TONE_PLAIN, IDLE, T::TONE_PLAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the call writes to the tone it is given and the row is const.
        T::Tone tab = c.before;
        EXPECT_EQ(L::GetIndicatorColor(c.code, tab, IDLE), c.lamp);
        EXPECT_EQ(tab, c.after);
    }
}

// The rows also fix which rule wins: blocked beats bypass, and bypass overrides the lock, sync,
// alert and signal words but not the supply lamps.
TEST(AvocetStatusLamps, WordsToLampsAndTab)
{
    struct Case {
        const char* name;
        L::Words w;
        UiColor supply1, supply2, lock, sync, alert, signal;
        T::Tone tab;
    };
    // The arguments are mostly plain integers in the order of the assignments below, so two
    // swapped words in a row would still compile.
    auto words = [](int32_t power, int32_t warning, int32_t lock, int32_t sync, int32_t alert, int32_t signal,
                    int32_t bypass, bool aes, int32_t clock, bool blocked) {
        L::Words w;
        w.power = power, w.powerWarning = warning, w.lock = lock, w.sync = sync, w.alert = alert, w.signal = signal;
        w.bypass = bypass, w.aesBoard = aes, w.clockMaster = clock, w.blocked = blocked;
        return w;
    };
    // Power 1 lights supply 1 alone, 2 supply 2 alone, 3 both, and 0 leaves both idle. A red
    // supply lamp does not colour the tab by itself; the warning word does, with 1 for amber and 2
    // for red. Otherwise the worst lamp decides: signal 2 is amber and alert 3 is red, so that
    // row's tab ends red.
    const Case cases[] = {
        {"all good", words(3, 0, 2, 1, 1, 1, 0, false, 0, false), G, G, G, G, G, G, T::TONE_PLAIN},
        {"blocked: every lamp idle, tab plain", words(3, 2, 1, 3, 3, 3, 1, false, 0, true), IDLE, IDLE, IDLE, IDLE,
         IDLE, IDLE, T::TONE_PLAIN},
        {"bypass: amber whatever the words", words(3, 0, 1, 3, 3, 3, 1, false, 0, false), G, G, A, A, A, A,
         T::TONE_AMBER},
        {"bypass with a power error: red", words(2, 2, 2, 1, 1, 1, 1, false, 0, false), R, G, A, A, A, A, T::TONE_RED},
        {"supply 2 off, warning off: no tab", words(1, 0, 2, 1, 1, 1, 0, false, 0, false), G, R, G, G, G, G,
         T::TONE_PLAIN},
        {"supply 1 off as a warning", words(2, 1, 2, 1, 1, 1, 0, false, 0, false), R, G, G, G, G, G, T::TONE_AMBER},
        {"AES internal clock: amber lock even when locked", words(3, 0, 2, 1, 1, 1, 0, true, 1, false), G, G, A, G, G,
         G, T::TONE_AMBER},
        {"SDI ignores the clock master", words(3, 0, 2, 1, 1, 1, 0, false, 1, false), G, G, G, G, G, G,
         T::TONE_PLAIN},
        {"no lock is red", words(3, 0, 1, 1, 1, 1, 0, false, 0, false), G, G, R, G, G, G, T::TONE_RED},
        {"freewheel is red", words(3, 0, 3, 1, 1, 1, 0, true, 0, false), G, G, R, G, G, G, T::TONE_RED},
        {"lock n/a is idle", words(3, 0, 0, 1, 1, 1, 0, false, 0, false), G, G, IDLE, G, G, G, T::TONE_PLAIN},
        {"signal warning and alert error: red", words(3, 0, 2, 1, 3, 2, 0, false, 0, false), G, G, G, G, R, A,
         T::TONE_RED},
        {"power n/a and words out of range", words(0, 0, 9, 4, -1, 5, 0, false, 0, false), IDLE, IDLE, IDLE, IDLE,
         IDLE, IDLE, T::TONE_PLAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lamps and tab come from one call on one set of words, so no tone carries over from the
        // row before.
        const L::Lamps lamps = L::Evaluate(c.w, IDLE);
        EXPECT_EQ(lamps.supply[0], c.supply1);
        EXPECT_EQ(lamps.supply[1], c.supply2);
        EXPECT_EQ(lamps.lock, c.lock);
        EXPECT_EQ(lamps.sync, c.sync);
        EXPECT_EQ(lamps.alert, c.alert);
        EXPECT_EQ(lamps.signal, c.signal);
        EXPECT_EQ(lamps.tab, c.tab);
    }
}

}  // namespace AvocetStatusLampsTestLocal
