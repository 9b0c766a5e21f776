#pragma once
#include "comm/sync/ParamAddress.h"
#include "device/pages/AlgoFaderMap.h"

#include <array>
#include <cstdint>

// What the Jade editor's faders follow besides the page: the visible dynamics page, the channels
// its fader-group and EQ pages select, and the current filter type of each EQ band.
struct JadeFaderState {
    int32_t page = 0;                       // fader page 0..3
    int32_t subPage = -1;                   // -1, or sub-page 0..9
    bool compressorVisible = false;         // the Comp. page rather than the Exp. page
    int32_t dynChannel = 0;                 // 0 or 1
    int32_t eqChannel = 0;                  // 0 or 1
    std::array<int32_t, 8> filterTypes{};   // channel 1 Lo, Mid1, Mid2, Hi, then channel 2
};

// The Jade editor's fader map and the rules that move its sub-pages' ids (written as channel 1's,
// and the expander's) to the parameters the faders carry.
class JadeFaderRules {
public:
    static constexpr int32_t SUB_PAGE_COUNT = 10;
    static constexpr int32_t FIRST_DYN_SUB_PAGE = 5;
    static const AlgoFaderMap& Map();
    // The parameter of `fader` (type, group: the editor's); false where a page (not a sub-page)
    // names none.
    static bool Resolve(const JadeFaderState& state, int fader, uint8_t type, uint8_t group, ParamAddress& address);
};
