/*
 * Configures the shared system group with this unit's rows, ids and texts; the behaviour itself
 * comes from the base class.
 */
#include "units/osprey/OspreyParamGroupSysGlobal.h"

#include "units/osprey/OspreySysGlobalRows.h"

namespace {

// Indexed by the engine's state, so the order matters.
constexpr const char* const kEngineStates[] = {"Idle", "Active", "Diagnostic", "Normal"};
// The sync sources, then what the unit falls back to.
constexpr const char* const kSyncSources[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", "Halt", "Freewheel",
};

// Ids below 2000 are control words, those from 2000 on are status words. Bypass (39), clock master
// (41) and lock (2068) also stand in OspreyMonitor's words, and the scene name (59) in the library
// page's ranges, so a renumbering must change them together.
constexpr AvocetParamGroupSysGlobal::Ids kOspreyIds = {
    .lastSwitch = 34,
    .timeZone = 480,
    .sceneNameFirst = 59,
    .bypass = 39,
    .sdiUnnamed = 47,
    .clockMaster = 41,
    .syncSource = 43,
    .extractionLine = 53,
    .detecting = 54,
    .processingControl = 55,
    .ioSource = 2065,
    .sampleRate = 2067,
    .lock = 2068,
    .aesError = 2081,
};

// SDI "Processing Control" (55) names the Osprey mode while "Detecting" (54) is 2.
const AvocetParamGroupSysGlobal::Family kOsprey = {
    "OspreyParamGroupSysGlobal", osprey::kSystemTable, {osprey::kIoTables[0], osprey::kIoTables[1]}, 2, nullptr,
    true, false, kOspreyIds, false, kEngineStates, kSyncSources,
};

}  // namespace

OspreyParamGroupSysGlobal::OspreyParamGroupSysGlobal() : AvocetParamGroupSysGlobal(kOsprey) {}
