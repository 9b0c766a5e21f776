/*
 * Declares the Gannet's parameter groups as constant tables and ties them, with the model byte and
 * the device factory, into the family record that Record returns.
 */
#include "units/gannet_egret/GannetFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/gannet_egret/GannetBall.h"

namespace {

using G = GannetFamily;

constexpr const char* GANNET_TAGS[] = {"Gannet"};

constexpr ParamRow kGeneralRows[] = {G::NAME};

// Ids 11..15 (wizard and lock) have no row.
constexpr ParamRow kIoRows[] = {
    G::ANALOG_CLOCK, G::DIGITAL_CLOCK, G::SRC_CLOCK, G::INPUT_TRIM_L, G::INPUT_TRIM_R, G::OUTPUT_TRIM_L,
    G::OUTPUT_TRIM_R, G::STATUS_BITS_ROW, G::DITHER_ROW, G::DITHER_METHOD, G::BYPASS_MODE,
    G::ANALOG_THRESHOLD, G::DIGITAL_THRESHOLD, G::OUT_THRESHOLD, G::GPI_ASSIGN_ROW,
};

// Ids 33 and 34 (wizard and lock) have no row.
constexpr ParamRow kGlobalRows[] = {G::BYPASS, G::GPI_LO, G::GPI_HI, G::CLOCK_STATUS_ROW, G::GPI_VOLTAGE};

// Checks the row tables during the build, so a bad edit to one of them fails there and not on a
// running unit.
static_assert(CheckParamTable(kGeneralRows) && CheckParamTable(kIoRows) && CheckParamTable(kGlobalRows));

// The system and engine general groups share kGeneralRows and differ in their id lists, so a row
// added to that table appears in both.
constexpr GroupRecord kGroups[] = {
    {G::SYSTEM, G::GENERAL_GROUP, kGeneralRows, nullptr, G::NAME_IDS},
    {G::SYSTEM, G::IO_GROUP, kIoRows},
    {G::SYSTEM, G::GLOBAL_GROUP, kGlobalRows},
    {G::ENGINE, G::GENERAL_GROUP, kGeneralRows, nullptr, G::ENGINE_IDS},
};

constexpr FamilyRecord kRecord = {
    DEVICE_GANNET, "Gannet", GANNET_TAGS, SysEx::MODEL_GANNET, &CreateGannetBall, kGroups, {}, {},
};

}  // namespace

const FamilyRecord& GannetFamily::Record()
{
    return kRecord;
}
