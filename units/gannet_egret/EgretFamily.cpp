/*
 * Holds the Egret's constant parameter tables and gathers them in the record that names its model,
 * tags, groups and factory. Record serves two system groups and the engine's general group, while
 * UtilRows and UtilIds hand out the utility group's tables separately for EgretParamGroupSysUtil
 * to build from. Nothing here changes at run time.
 */
#include "units/gannet_egret/EgretFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "device/params/ParamTableCheck.h"
#include "units/gannet_egret/EgretBall.h"

namespace {

using E = EgretFamily;

constexpr const char* EGRET_TAGS[] = {"Egret"};

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kLockedClock[] = {"No Lock", "32.0 kHz", "44.1 kHz", "48.0 kHz", "64.0 kHz", "88.2 kHz", "96.0 kHz"};

constexpr ParamRow NAME = Row(0, "Name", 0, 255);

constexpr ParamRow kGeneralRows[] = {NAME};

// The trims' texts are EgretParamGroupSysUtil's.
constexpr ParamRow kUtilRows[] = {
    Row(0, nullptr, 0, 1),
    Row(1, nullptr, 0, 1).Discrete(),
    Row(E::UTIL_INPUT_TRIM_L, "Input Trim L", -100, 100).Short("Analog In Trim L").Unit("dB"),
    Row(E::UTIL_INPUT_TRIM_R, "Input Trim R", -100, 100).Short("Analog In Trim R").Unit("dB"),
};

constexpr ParamRow kGlobalRows[] = {
    Row(E::GLOBAL_BYPASS, "Bypass", 0, 1).Names(kOffOn),
    Row(E::GLOBAL_CLOCK_STATUS, "Locked Clock", 0, 6).Names(kLockedClock),
};

// A table that fails the check stops the build instead of misbehaving at run time.
static_assert(CheckParamTable(kGeneralRows) && CheckParamTable(kUtilRows) && CheckParamTable(kGlobalRows));

// Ids without a row: the name characters, the utility group's last two, and on the engine the
// algorithm number and the six user fader assignments (-1 none).
constexpr ParamIdRange kNameIds[] = {{1, 31, 0, 255}};
constexpr ParamIdRange kUtilIds[] = {{4, 5, 0, 0}};
// The algorithm number is id 32, inside the first range. The second range starts at -1 so that an
// unassigned fader is a valid value.
constexpr ParamIdRange kEngineIds[] = {{1, 33, 0, 255}, {34, 39, -1, 16383}};

constexpr GroupRecord kGroups[] = {
    {E::SYSTEM, E::GENERAL_GROUP, kGeneralRows, nullptr, kNameIds},
    {E::SYSTEM, E::GLOBAL_GROUP, kGlobalRows},
    {E::ENGINE, E::GENERAL_GROUP, kGeneralRows, nullptr, kEngineIds},
};

constexpr FamilyRecord kRecord = {
    DEVICE_EGRET, "Egret", EGRET_TAGS, SysEx::MODEL_EGRET, &CreateEgretBall, kGroups, {}, {},
};

}  // namespace

const FamilyRecord& EgretFamily::Record()
{
    return kRecord;
}

std::span<const ParamRow> EgretFamily::UtilRows()
{
    // The span points at static data, so it stays valid for the whole run.
    return kUtilRows;
}

std::span<const ParamIdRange> EgretFamily::UtilIds()
{
    return kUtilIds;
}
