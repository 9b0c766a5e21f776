// The I/O board page's rules: which controls show, and the input lamp per board.
#include "device/avocet/AvocetIoControls.h"

#include "device/avocet/AvocetStatusLamps.h"

#include <gtest/gtest.h>

namespace AvocetIoControlsTestLocal {

using C = AvocetIoControls;
using T = AvocetTabbedPage;

// The option control shows when advanced is on and word 58 is below 2. The bypass button needs
// advanced and option both on, whatever word 58 says, so it can show where the option control does
// not.
TEST(AvocetIoControls, ControlsOverAdvancedOptionBypassAnd58)
{
    const struct {
        const char* name;
        int32_t advanced, option, bypass, word58;
        // optionExists follows word 58 alone and is true even with everything off; optionVisible
        // needs advanced as well.
        bool selected, enabled, optionExists, optionVisible, bypassVisible, bypassSelected;
        // The amber tab follows the bypass word and not the button's visibility, so a bypass set
        // on the unit shows even while its control is hidden. The value must be exactly 1; 2
        // leaves the tab plain.
        T::Tone tab;
    } cases[] = {
        {"all off", 0, 0, 0, 0, false, false, true, false, false, false, T::TONE_PLAIN},
        {"advanced on, option off", 1, 0, 0, 0, true, true, true, true, false, false, T::TONE_PLAIN},
        {"advanced and option on", 1, 1, 0, 1, true, true, true, true, true, false, T::TONE_PLAIN},
        {"relay bypass on", 1, 1, 1, 0, true, true, true, true, true, true, T::TONE_AMBER},
        {"bypass on the unit while advanced is off: hidden, still amber", 0, 1, 1, 0, false, false, true, false,
         false, true, T::TONE_AMBER},
        {"58 at 2: no option", 1, 1, 0, 2, true, true, false, false, true, false, T::TONE_PLAIN},
        {"58 above 2: no option", 1, 0, 0, 7, true, true, false, false, false, false, T::TONE_PLAIN},
        {"bypass word 2 is not on", 1, 1, 2, 0, true, true, true, true, true, false, T::TONE_PLAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C::Words w;
        w.advanced = c.advanced, w.option = c.option, w.bypass = c.bypass, w.word58 = c.word58;
        const C::Look look = C::Evaluate(w);
        EXPECT_EQ(look.advancedSelected, c.selected);
        EXPECT_EQ(look.fieldsEnabled, c.enabled);
        EXPECT_EQ(look.optionExists, c.optionExists);
        EXPECT_EQ(look.optionVisible, c.optionVisible);
        EXPECT_EQ(look.bypassVisible, c.bypassVisible);
        EXPECT_EQ(look.bypassSelected, c.bypassSelected);
        EXPECT_EQ(look.tab, c.tab);
    }
}

TEST(AvocetIoControls, InputLampPerBoard)
{
    // The idle colour is the caller's, passed in and handed back; a value of its own lets the test
    // tell it from the three lamp colours.
    constexpr UiColor IDLE = 0x010203;
    const UiColor G = AvocetStatusLamps::GREEN, A = AvocetStatusLamps::AMBER, R = AvocetStatusLamps::RED;
    // Blocked wins over lock and bypass and gives the idle colour; bypass then gives amber, even
    // without lock. After that lock 0 is idle, 1 red and 2 green, and 3 differs by board: green on
    // SDI, red on AES. The clock word turns a locked AES input amber but changes nothing at lock 1
    // or 0.
    const struct { const char* name; int32_t board, lock, bypass, clock; bool blocked; UiColor lamp; } cases[] = {
        {"SDI lock", C::BOARD_SDI, 2, 0, 0, false, G},
        {"SDI freewheel is green", C::BOARD_SDI, 3, 0, 0, false, G},
        {"SDI no lock", C::BOARD_SDI, 1, 0, 0, false, R},
        {"SDI n/a", C::BOARD_SDI, 0, 0, 0, false, IDLE},
        {"SDI bypass", C::BOARD_SDI, 1, 1, 0, false, A},
        {"SDI blocked", C::BOARD_SDI, 2, 1, 0, true, IDLE},
        {"AES lock", C::BOARD_AES, 2, 0, 0, false, G},
        {"AES freewheel is red", C::BOARD_AES, 3, 0, 0, false, R},
        {"AES no lock", C::BOARD_AES, 1, 0, 1, false, R},
        {"AES internal clock", C::BOARD_AES, 2, 0, 1, false, A},
        {"AES n/a", C::BOARD_AES, 0, 0, 1, false, IDLE},
        {"AES bypass", C::BOARD_AES, 3, 1, 0, false, A},
        {"AES blocked", C::BOARD_AES, 3, 0, 0, true, IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::InputLamp(c.board, c.lock, c.bypass, c.clock, c.blocked, IDLE), c.lamp);
    }
}

// The range runs from 1 to the smaller count, so 64 present with 56 available reads "1-56". A zero
// on either side or a negative count leaves no channel and gives "N/A".
TEST(AvocetIoControls, MadiRangeTextTakesTheSmallerCount)
{
    const struct { int32_t present, available; const char* text; } ranges[] = {
        {64, 56, "1-56"}, {0, 0, "N/A"}, {8, 64, "1-8"}, {64, 64, "1-64"}, {64, 0, "N/A"}, {-5, 64, "N/A"},
        {32, 64, "1-32"}, {0, 64, "N/A"},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(C::MadiRangeText(r.present, r.available), r.text) << r.present << "/" << r.available;
}

}  // namespace AvocetIoControlsTestLocal
