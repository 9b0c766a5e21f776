#pragma once
#include "comm/sync/FaderFrame.h"
#include "comm/sync/ParamAddress.h"

#include <array>
#include <cstdint>
#include <span>

// Six parameter ids of an editor's own group, fader 0 to fader 5; -1 leaves a fader without one.
using FaderRow = std::array<int32_t, FADER_COUNT>;
constexpr int32_t FADER_NONE = -1;

// An editor's fader pages and sub-pages. Page 0 is the device's, so `pages` begins with page 1;
// `subPages` begins with sub-page 0.
struct AlgoFaderMap {
    std::span<const FaderRow> pages;
    std::span<const FaderRow> subPages;

    // The editor's page count, page 0 included.
    constexpr int32_t PageCount() const { return static_cast<int32_t>(pages.size()) + 1; }

    // The parameter of `fader` on (page, subPage) of the editor's (type, group). In a map with
    // sub-pages a sub-page of 0 or more reads its row, where -1 gives the none address and true;
    // else page 0, a page past the map and -1 give false. False, address untouched, for a fader or
    // sub-page outside the map.
    constexpr bool Lookup(int32_t page, int32_t subPage, int fader, uint8_t type, uint8_t group,
                          ParamAddress& address) const
    {
        if (fader < 0 || fader >= FADER_COUNT)
            return false;
        if (subPage >= 0 && !subPages.empty()) {
            if (static_cast<size_t>(subPage) >= subPages.size())
                return false;
            const int32_t id = subPages[static_cast<size_t>(subPage)][static_cast<size_t>(fader)];
            address = id < 0 ? ParamAddress{255, 255, -1} : ParamAddress{type, group, id};
            return true;
        }
        if (page < 1 || static_cast<size_t>(page) > pages.size())
            return false;
        const int32_t id = pages[static_cast<size_t>(page - 1)][static_cast<size_t>(fader)];
        if (id < 0)
            return false;
        address = ParamAddress{type, group, id};
        return true;
    }
};

// An id below -1 in a row is a typing fault: static_assert(CheckFaderMap(kFaders)).
consteval bool CheckFaderMap(const AlgoFaderMap& map)
{
    for (const auto rows : {map.pages, map.subPages})
        for (const FaderRow& row : rows)
            for (int32_t id : row)
                if (id < FADER_NONE)
                    return false;
    return true;
}
