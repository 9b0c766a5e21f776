/*
 * Describes the Wren's parameters as constant tables: rows are gathered into groups, and the
 * groups into one family record. The record also carries the ball factory, while the ball reads
 * this record back through Record() when it is created.
 */
#include "units/wren_finch/WrenFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/wren_finch/WrenBall.h"

namespace {

using W = WrenFamily;

constexpr const char* WREN_TAGS[] = {"Wren"};

// The position in each list is the parameter value, so value 2 reads "Normal"; a list's length
// must match its row's range, here 0 to 3 for four names.
constexpr const char* kWizardModes[] = {"Disabled", "Light", "Normal", "Heavy"};
constexpr const char* kLockModes[] = {"Disabled", "Lock Wizard", "Lock Recall", "Lock Panel"};
constexpr const char* kLockActivation[] = {"Hold", "Code"};

constexpr ParamRow kGeneralRows[] = {W::NAME};

constexpr ParamRow kIoRows[] = {
    W::ANALOG_CLOCK, W::DIGITAL_CLOCK, W::SRC_CLOCK, W::INPUT_TRIM_L, W::INPUT_TRIM_R, W::OUTPUT_TRIM_L,
    W::OUTPUT_TRIM_R, W::STATUS_BITS_ROW, W::DITHER_ROW, W::DITHER_METHOD, W::BYPASS_MODE,
    Row(W::IO_WIZARD_MODE, "Wizard Mode", 0, 3).Names(kWizardModes),
    Row(W::IO_LOCK_MODE, "Lock Mode", 0, 3).Names(kLockModes),
    Row(W::IO_LOCK_ACTIVATION, "Lock Activation", 0, 1).Names(kLockActivation),
    Row(W::IO_LOCK_CODE, nullptr, 1111, 8888).Discrete(),
    Row(W::IO_UNLOCK_CODE, nullptr, 1111, 8888).Discrete(),
    W::ANALOG_THRESHOLD, W::DIGITAL_THRESHOLD, W::OUT_THRESHOLD, W::GPI_ASSIGN_ROW,
};

constexpr ParamRow kGlobalRows[] = {
    W::BYPASS,
    Row(W::GLOBAL_WIZARD, "Wizard", 0, 1).Names(W::OFF_ON),
    Row(W::GLOBAL_LOCK, "Lock", 0, 1).Names(W::OFF_ON),
    W::GPI_LO, W::GPI_HI, W::CLOCK_STATUS_ROW, W::GPI_VOLTAGE,
};

// A table that breaks the row checks stops the build.
static_assert(CheckParamTable(kGeneralRows) && CheckParamTable(kIoRows) && CheckParamTable(kGlobalRows));

// The system and engine general groups share the same row table and differ in their id lists.
constexpr GroupRecord kGroups[] = {
    {W::SYSTEM, W::GENERAL_GROUP, kGeneralRows, nullptr, W::NAME_IDS},
    {W::SYSTEM, W::IO_GROUP, kIoRows},
    {W::SYSTEM, W::GLOBAL_GROUP, kGlobalRows},
    {W::ENGINE, W::GENERAL_GROUP, kGeneralRows, nullptr, W::ENGINE_IDS},
};

constexpr FamilyRecord kRecord = {
    DEVICE_WREN, "Wren", WREN_TAGS, SysEx::MODEL_WREN, &CreateWrenBall, kGroups, {}, {},
};

}  // namespace

const FamilyRecord& WrenFamily::Record()
{
    return kRecord;
}
