#include "units/osprey/OspreyIdTables.h"

#include <iterator>

namespace osprey {
namespace {

constexpr AvocetIdModule kControl0[] = {
    {0, 10}, {11, 37}, {38, 57}, {58, 94}, {95, 171}, {172, 234},
    {235, 297}, {298, 386}, {387, 475}, {476, 492}, {493, 597},
};
constexpr AvocetIdModule kControl1[] = {
    {0, 10}, {11, 37}, {38, 57}, {58, 94}, {95, 171}, {172, 234},
    {235, 297}, {298, 386}, {387, 475}, {476, 492}, {493, CONTROL_LAST},
};
constexpr AvocetIdModule kStatus0[] = {
    {598, 620}, {621, 661}, {662, 687}, {688, 715}, {716, 1121},
    {1122, 1527}, {1528, 1568}, {1569, 1609}, {1610, 1726},
};
constexpr AvocetIdModule kStatus1[] = {
    {2000, 2022}, {2023, 2063}, {2064, 2089}, {2090, 2133}, {2134, 2539},
    {2540, 2945}, {2946, 2986}, {2987, 3027}, {3028, STATUS_LAST},
};
static_assert(AvocetModulesContiguous(kControl0, 0, 597) && AvocetModulesContiguous(kControl1, 0, CONTROL_LAST));
static_assert(AvocetModulesContiguous(kStatus0, 598, 1726) && AvocetModulesContiguous(kStatus1, STATUS_FIRST, STATUS_LAST));
static_assert(std::size(kControl0) == CONTROL_MODULES && std::size(kStatus0) == STATUS_MODULES);

constexpr AvocetIdLayout kControl[] = {{0, 597, kControl0}, {0, CONTROL_LAST, kControl1}};
constexpr AvocetIdLayout kStatus[] = {{598, 1726, kStatus0}, {STATUS_FIRST, STATUS_LAST, kStatus1}};

// Router levels 0..42 and engine levels 0..16 take only rises and keep a peak; 1..42 and 1..16
// fall. Engine indicators 17..39 drop to 0 when no message set them for a while; the valid words
// (router 43, engine 40) are kept as they come.
constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {2023, 41, 40, 0, 1, 0, 0, -1, 1, 0},
    {2064, 26, 25, 0, 1, 0, 0, -1, 1, 0},
    {2090, 44, 42, 42, 1, 0, 0, -1, 0, 42},
    {2946, 41, 40, 16, 17, 39, 0, -1, 0, 16},
    {2987, 41, 40, 16, 17, 39, 0, -1, 0, 16},
    {0, 0, -1, 0, 1, 0, 0, -1, 1, 0},
    {0, 0, -1, 0, 1, 0, 0, -1, 1, 0},
};

}  // namespace

// A rise of a peak and each move of it count as changes; a deadline passes once the clock is after it.
const AvocetMeterStore::Layout kMeterLayout = {STATUS_FIRST, kMeterKinds, {}, {}, true, true};

// 662 control words from 0x1000 and 1145 status words from 0x2000; a clamp names the id before it was held.
const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, 1, 1, CONTROL_ADDRESS, 4 * (CONTROL_LAST + 1),
                                             STATUS_ADDRESS, 4 * (STATUS_LAST - STATUS_FIRST + 1), true};

}  // namespace osprey
