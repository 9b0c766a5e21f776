#include "units/wren_finch/WrenFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/wren_finch/WrenBall.h"

namespace {

using W = WrenFamily;

constexpr const char* WREN_TAGS[] = {"Wren"};

constexpr const char* kClockSources[] = {"Int. 44.1k", "Int. 48k", "W. Clock", "Digital In"};
constexpr const char* kSrcClockSources[] = {"Int. 44.1k", "Int. 48k", "W. Clock"};
constexpr const char* kStatusBits[] = {"AES/EBU", "S/PDIF"};
constexpr const char* kDither[] = {"Off", "24 Bit", "22 Bit", "20 Bit", "18 Bit", "16 Bit", "14 Bit", "12 Bit", "8 Bit"};
constexpr const char* kBypassModes[] = {"Normal", "Relay", "Codec", "Codec Delay"};
constexpr const char* kWizardModes[] = {"Disabled", "Light", "Normal", "Heavy"};
constexpr const char* kLockModes[] = {"Disabled", "Lock Wizard", "Lock Recall", "Lock Panel"};
constexpr const char* kLockActivation[] = {"Hold", "Code"};
constexpr const char* kThresholds[] = {"-20 dB", "-18 dB", "-16 dB", "-14 dB", "-12 dB", "-10 dB",
                                       "-8 dB",  "-6 dB",  "-4 dB",  "-2 dB",  "0 dB",   "Off"};
constexpr const char* kGpiAssign[] = {"Disabled", "Fader", "Bypass", "Delay", "2 Presets", "4 Presets", "8 Presets"};
constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kClockStatus[] = {"No Lock", "32.0 kHz", "44.1 kHz", "48.0 kHz", "Internal"};

// The preset name: one character per id, id 0 carries the row.
constexpr ParamRow kGeneralRows[] = {
    Row(0, "Name", 0, 255),
};

constexpr ParamRow kIoRows[] = {
    Row(W::IO_ANALOG_CLOCK, "Analog", 0, 3).Names(kClockSources),
    Row(W::IO_DIGITAL_CLOCK, "Digital", 0, 3).Names(kClockSources),
    Row(W::IO_SRC_CLOCK, "Digital w. SRC", 0, 2).Names(kSrcClockSources),
    Row(W::IO_INPUT_TRIM_L, "Input Trim L", -20, 20, FORMAT_TWENTIETH_DB),
    Row(W::IO_INPUT_TRIM_R, "Input Trim R", -20, 20, FORMAT_TWENTIETH_DB),
    Row(W::IO_OUTPUT_TRIM_L, "Output Trim L", -20, 20, FORMAT_TWENTIETH_DB),
    Row(W::IO_OUTPUT_TRIM_R, "Output Trim R", -20, 20, FORMAT_TWENTIETH_DB),
    Row(W::IO_STATUS_BITS, "Status Bits", 0, 1).Names(kStatusBits),
    Row(W::IO_DITHER, "Dither", 0, 8).Names(kDither),
    Row(W::IO_DITHER_METHOD, "Dither Method", 0, 0).Discrete(),
    Row(W::IO_BYPASS_MODE, "Bypass Mode", 0, 3).Names(kBypassModes),
    Row(W::IO_WIZARD_MODE, "Wizard Mode", 0, 3).Names(kWizardModes),
    Row(W::IO_LOCK_MODE, "Lock Mode", 0, 3).Names(kLockModes),
    Row(W::IO_LOCK_ACTIVATION, "Lock Activation", 0, 1).Names(kLockActivation),
    Row(W::IO_LOCK_CODE, nullptr, 1111, 8888).Discrete(),
    Row(W::IO_UNLOCK_CODE, nullptr, 1111, 8888).Discrete(),
    Row(W::IO_ANALOG_THRESHOLD, "Analog In Thresh.", 0, 11).Names(kThresholds),
    Row(W::IO_DIGITAL_THRESHOLD, "Digital In Thresh.", 0, 11).Names(kThresholds),
    Row(W::IO_OUT_THRESHOLD, "Out Thresh.", 0, 11).Names(kThresholds),
    Row(W::IO_GPI_ASSIGN, "GPI Assign", 0, 6).Names(kGpiAssign),
};

constexpr ParamRow kGlobalRows[] = {
    Row(W::GLOBAL_BYPASS, "Bypass", 0, 1).Names(kOffOn),
    Row(W::GLOBAL_WIZARD, "Wizard", 0, 1).Names(kOffOn),
    Row(W::GLOBAL_LOCK, "Lock", 0, 1).Names(kOffOn),
    Row(W::GLOBAL_GPI_LO, "GPI Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
    Row(W::GLOBAL_GPI_HI, "GPI Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
    Row(W::GLOBAL_CLOCK_STATUS, "Clock Status", 0, 4).Names(kClockStatus),
    Row(W::GLOBAL_GPI_VOLTAGE, "GPI Current Voltage", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
};

static_assert(CheckParamTable(kGeneralRows) && CheckParamTable(kIoRows) && CheckParamTable(kGlobalRows));

// Ids without a row: the name characters, and on the engine the six user fader assignments (-1 none).
constexpr ParamIdRange kNameIds[] = {{1, 31, 0, 255}};
constexpr ParamIdRange kEngineIds[] = {{1, 33, 0, 255}, {34, 39, -1, 16383}};

constexpr GroupRecord kGroups[] = {
    {W::SYSTEM, W::GENERAL_GROUP, kGeneralRows, nullptr, kNameIds},
    {W::SYSTEM, W::IO_GROUP, kIoRows},
    {W::SYSTEM, W::GLOBAL_GROUP, kGlobalRows},
    {W::ENGINE, W::GENERAL_GROUP, kGeneralRows, nullptr, kEngineIds},
};

constexpr FamilyRecord kRecord = {
    DEVICE_WREN, "Wren", WREN_TAGS, SysEx::MODEL_WREN, &CreateWrenBall, kGroups, {}, {},
};

}  // namespace

const FamilyRecord& WrenFamily::Record()
{
    return kRecord;
}
