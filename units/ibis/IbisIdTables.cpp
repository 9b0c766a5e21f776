/*
 * Holds the constant tables from which the shared id converter and meter store learn the Ibis's
 * numbering, with modules given as first and last id, both included.
 */
#include "units/ibis/IbisIdTables.h"

namespace ibis {
namespace {

// The order is the unit's, not ascending: 95..131 stands before 58..94, so sorting these rows
// would change the layout.
constexpr AvocetIdModule kControlModules[] = {
    {0, 10}, {11, 57}, {95, 131}, {58, 94}, {132, 182}, {183, 260},
    {261, 374}, {375, 488}, {489, 602}, {603, 619}, {620, 820},
};
constexpr AvocetIdModule kStatusModules[] = {
    {10000, 10022}, {10023, 10082}, {10083, 10118}, {10119, 10168},
    {10169, 10196}, {10197, 10224}, {10225, 10252}, {10253, 10369},
};
constexpr AvocetIdLayout kControl[] = {{0, CONTROL_LAST, kControlModules}};
constexpr AvocetIdLayout kStatus[] = {{STATUS_FIRST, STATUS_LAST, kStatusModules}};
static_assert(AvocetModulesContiguous(kStatusModules, STATUS_FIRST, STATUS_LAST));

// Four bytes per id with both ends counted: 821 control ids make 3284 bytes, and 370 status ids
// make 1480.
constexpr uint32_t CONTROL_BYTES = 4 * (CONTROL_LAST + 1);
constexpr uint32_t STATUS_BYTES = 4 * (STATUS_LAST - STATUS_FIRST + 1);

// Router levels 0..48 and engine levels 0..16 take only rises and keep a hold; router 1..48 and
// engine 1..8 fall. No word drops by an activity deadline.
constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {0, 0, -1, 0, 1, 0, 0, -1, 1, 0},
    {10083, 36, 35, 0, 1, 0, 0, -1, 1, 0},
    {10119, 50, 48, 48, 1, 0, 0, -1, 0, 48},
    {10169, 28, 27, 8, 1, 0, 0, -1, 0, 16},
    {10197, 28, 27, 8, 1, 0, 0, -1, 0, 16},
    {10225, 28, 27, 8, 1, 0, 0, -1, 0, 16},
    {10023, 60, 59, 0, 1, 0, 0, -1, 1, 0},
};

}  // namespace

const AvocetMeterStore::Layout kMeterLayout = {STATUS_FIRST, kMeterKinds, {}, {}, false};

// Indexed by status module, not by store kind: module 1 (10023..10082, 60 words) is kind 6 in
// kMeterKinds.
const int32_t kMeterLength[STATUS_MODULES] = {0, 60, 36, 50, 28, 28, 28, 0};

const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, 0, 0, CONTROL_ADDRESS, CONTROL_BYTES,
                                             STATUS_ADDRESS, STATUS_BYTES, false};

}  // namespace ibis
