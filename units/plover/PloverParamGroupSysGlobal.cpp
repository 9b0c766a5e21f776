/*
 * Builds the Plover's global system group by handing the shared base class one constant
 * description: the unit's own table, the SDI and AES tables in that order, and the nine reset
 * texts.
 */
#include "units/plover/PloverParamGroupSysGlobal.h"

#include "units/plover/PloverSysGlobalRows.h"

namespace {

constexpr const char* const kResets[] = {
    "Reset Meter M1", "Reset Meter M2", "Reset Meter M1 & M2", "Reset History E1", "Reset History E2",
    "Reset History E1 & E2", "Reset All E1", "Reset All E2", "Reset All E1 to M2",
};

// SDI "Processing Control" (75) names the Osprey mode while "Detecting" (74) is 3.
const AvocetParamGroupSysGlobal::Family kPlover = {
    "PloverParamGroupSysGlobal", plover::kSystemTable, {plover::kIoTables[0], plover::kIoTables[1]}, 3, kResets, true, false,
};

}  // namespace

PloverParamGroupSysGlobal::PloverParamGroupSysGlobal() : AvocetParamGroupSysGlobal(kPlover) {}
