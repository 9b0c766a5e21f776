/*
 * Fills the Plover's numbering and meter tables from the constants shared by the four-engine
 * units.
 */
#include "units/plover/PloverIdTables.h"

#include "device/avocet/AvocetFourEngineTables.h"

namespace plover {
namespace {

constexpr AvocetIdLayout kControl[] = {avocet4::kControl};
// The order is the status layout number: 0 has the short router, 1 the full one.
constexpr AvocetIdLayout kStatus[] = {avocet4::kShortRouterStatus, avocet4::kStatus};

}  // namespace

const AvocetMeterStore::Layout kMeterLayout = {avocet4::STATUS_FIRST, avocet4::kMeterKinds, avocet4::kMeterFills, {}, false};

// The rows differ only at module 3, the router: 28 words against 44.
const int32_t kMeterLength[STATUS_LAYOUTS][STATUS_MODULES] = {
    {23, 51, 26, 28, 45, 45, 52, 52, 117},
    {23, 51, 26, 44, 45, 45, 52, 52, 117},
};

const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, 0, 1, avocet4::CONTROL_ADDRESS, avocet4::CONTROL_BYTES,
                                             avocet4::STATUS_ADDRESS, avocet4::STATUS_BYTES, true};

}  // namespace plover
