/*
 * Checks the table that maps a fader on a page or sub-page to a parameter address. The sample map
 * is checked at compile time, and the tests then look up addresses in it at run time. A chosen
 * sub-page takes precedence over the page, unless the map has no sub-pages at all.
 */
#include "device/pages/AlgoFaderMap.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoFaderMapTestLocal {

namespace {

constexpr uint8_t TYPE = 2, GROUP = 30;
// Page 0 belongs to the device, so the first row is page 1 and two rows make a PageCount of 3.
// Sub-page rows count from 0.
constexpr FaderRow kPages[] = {
    {10, 11, 12, 13, 14, FADER_NONE},
    {20, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, 25},
};
constexpr FaderRow kSubPages[] = {
    {40, FADER_NONE, 42, 43, 44, 45},
};
constexpr AlgoFaderMap kMap{kPages, kSubPages};
static_assert(CheckFaderMap(kMap));
static_assert(kMap.PageCount() == 3);
constexpr FaderRow kTypo[] = {{1, 2, -2, 4, 5, 6}};
// -2 is neither a parameter id nor FADER_NONE, so the check refuses the row.
static_assert(!CheckFaderMap(AlgoFaderMap{kTypo, {}}));

TEST(AlgoFaderMap, LooksUpPagesAndSubPages)
{
    // An arbitrary start value, which shows that a failed lookup leaves the caller's address
    // alone. An empty entry on a page fails in this way, but one on a sub-page succeeds and
    // returns the none address.
    const ParamAddress untouched{7, 7, 7};
    const ParamAddress none{255, 255, -1};
    const struct {
        const char* name;
        int32_t page, subPage;
        int fader;
        bool found;
        ParamAddress address;
    } cases[] = {
        {"page 0 is the device's", 0, -1, 0, false, untouched},
        {"page 1", 1, -1, 0, true, {TYPE, GROUP, 10}},
        {"page 1, last fader without parameter", 1, -1, 5, false, untouched},
        {"page 2, last fader", 2, -1, 5, true, {TYPE, GROUP, 25}},
        {"page past the map", 3, -1, 0, false, untouched},
        {"negative page", -1, -1, 0, false, untouched},
        {"sub-page wins over the page", 1, 0, 0, true, {TYPE, GROUP, 40}},
        {"sub-page -1 entry: the none address", 1, 0, 1, true, none},
        {"sub-page past the map", 1, 1, 0, false, untouched},
        {"fader past the six", 1, -1, 6, false, untouched},
        {"negative fader", 1, -1, -1, false, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParamAddress address = untouched;
        EXPECT_EQ(kMap.Lookup(c.page, c.subPage, c.fader, TYPE, GROUP, address), c.found);
        EXPECT_EQ(address, c.address);
    }
}

TEST(AlgoFaderMap, AMapWithoutSubPagesIgnoresTheSubPage)
{
    // Sub-page 3 falls back to the page here, whereas a map with sub-pages reports one past its
    // end as not found.
    constexpr AlgoFaderMap plain{kPages, {}};
    for (const int32_t subPage : {-1, 0, 3}) {
        SCOPED_TRACE(subPage);
        ParamAddress address;
        EXPECT_TRUE(plain.Lookup(1, subPage, 0, TYPE, GROUP, address));
        EXPECT_EQ(address, (ParamAddress{TYPE, GROUP, 10}));
    }
}

}  // namespace

}  // namespace AlgoFaderMapTestLocal
