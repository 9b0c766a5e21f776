/*
 * Holds the constant tables that describe how the unit's parameter ids are split into modules, for
 * the id converter and the meter store. Layout 0 of each list is spelled out here, and the others
 * come from the shared four-engine tables.
 */
#include "units/heron/HeronIdTables.h"

#include "device/avocet/AvocetFourEngineTables.h"

#include <iterator>

namespace heron {
namespace {

// Both ends of a range are included, so {11, 37} is 27 ids and the next module has to start at 38.
constexpr AvocetIdModule kControl0[] = {
    {0, 10}, {11, 37}, {38, 57}, {58, 94}, {95, 171}, {172, 234},
    {235, 297}, {298, 415}, {416, 533}, {534, 550}, {551, 655},
};
constexpr AvocetIdModule kStatus0[] = {
    {656, 678}, {679, 719}, {720, 745}, {746, 773}, {774, 1179},
    {1180, 1585}, {1586, 1626}, {1627, 1667}, {1668, 1784},
};
// A gap or overlap between modules stops the build, as does a module count that differs from the
// shared layout's.
static_assert(AvocetModulesContiguous(kControl0, 0, 655) && AvocetModulesContiguous(kStatus0, 656, 1784));
static_assert(std::size(kControl0) == CONTROL_MODULES && std::size(avocet4::kControlModules) == CONTROL_MODULES);
static_assert(std::size(kStatus0) == STATUS_MODULES && std::size(avocet4::kStatusModules) == STATUS_MODULES);

// The position in these lists is the layout number that kIdTables refers to with 1 and 2, so
// reordering them changes the program's own numbering.
constexpr AvocetIdLayout kControl[] = {{0, 655, kControl0}, avocet4::kControl};
constexpr AvocetIdLayout kStatus[] = {{656, 1784, kStatus0}, avocet4::kShortRouterStatus, avocet4::kStatus};

// One block of 200 ids for each processing instance, meter kinds 3 and 4.
constexpr AvocetMeterRawBlock kRawBlocks[] = {{3, 3008, 3207}, {4, 3360, 3559}};

}  // namespace

const AvocetMeterStore::Layout kMeterLayout = {STATUS_FIRST, avocet4::kMeterKinds, avocet4::kMeterFills, kRawBlocks, false};

// The unit's memory: 812 control words from 0x1000, 1777 status words from 0x2000.
const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, 1, 2, avocet4::CONTROL_ADDRESS, avocet4::CONTROL_BYTES,
                                             avocet4::STATUS_ADDRESS, avocet4::STATUS_BYTES};

}  // namespace heron
