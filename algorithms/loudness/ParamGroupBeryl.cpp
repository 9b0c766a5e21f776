/*
 * Describes the settings of a 5.1 loudness processor in one constexpr table and turns their raw
 * integers into display text. The base class is built on that table, and the two overrides step in
 * where a fixed row is not enough. One shortens a range by the frame's type and software version;
 * the other formats values whose scale is offset, uneven or tied to another parameter, and passes
 * the rest down to the base.
 */
#include "algorithms/loudness/ParamGroupBeryl.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>

namespace {

using B = ParamGroupBeryl;

// In these name tables the position is the stored value, so inserting or reordering entries
// changes what existing values are shown as.
constexpr const char* const kDelayUnit[] = {"ms", "Frames 24", "Frames 25", "Frames 30"};
constexpr const char* const kLfeProcess[] = {"Bypass", "Main Link"};
constexpr const char* const kPreProcess[] = {"Not Norm.", "Universal", "Normalized"};
constexpr const char* const kLimitLink[] = {"C, LR, LFE", "LCR, LFE", "All"};
constexpr const char* const kProfile[] = {"Dynamic", "AC3 Codec", "Universal", "Loud", "Voice"};
constexpr const char* const kAlcTarget[] = {"5.1 Format", "Downmix"};
constexpr const char* const kStridency[] = {"Off", "Soft", "Universal", "Extra", "Total"};

// The delay's text follows its unit.
constexpr ParamRef kDelayUnitDependants[] = {{OWN_GROUP, B::DELAY}};

// The ids are literals here but enum constants in GetValueText and GetParamMax, so a renumbered
// row must be changed in the header too.
constexpr ParamRow kBerylRows[] = {
    Row(0, "Input Level", -180, 180, FORMAT_TENTH_DB),
    Row(1, "Delay", 0, 1000),
    Row(2, "Delay Unit", 0, 3).Names(kDelayUnit).Dependants(kDelayUnitDependants),
    Row(3, "Preview", 0, 1),
    Row(4, "Clear", 0, 1),
    Row(5, "Center of Gravity", -100, 0),
    Row(6, "Left Front", -121, 0).Short("Lf Weight"),
    Row(7, "Right Front", -121, 0).Short("Rf Weight"),
    Row(8, "Center", -121, 0).Short("Center Weight"),
    Row(9, "Left Surround", -121, 0).Short("Ls Weight"),
    Row(10, "Right Surround", -121, 0).Short("Rs Weight"),
    Row(11, "Weighting", -121, 0).Short("LFE Weight"),
    Row(12, "LFE Process", 0, 1).Names(kLfeProcess),
    Row(13, "Target Level", -60, 0),
    Row(14, "Max Reduction", -100, 0, FORMAT_FIFTH_DB),
    Row(15, "Max Boost", 0, 100, FORMAT_FIFTH_DB),
    Row(16, "Max Rate", 2, 36),
    Row(17, "Correction", 0, 16),
    Row(18, "Slow Window", 0, 40, FORMAT_HALF_DB),
    Row(19, "Freeze Level", -100, -20),
    Row(20, "Freeze Hold", 0, 50, FORMAT_TENTH_S),
    Row(21, "Pre Process", 0, 2).Names(kPreProcess),
    Row(22, "Center Trim", -180, 180, FORMAT_TENTH_DB),
    Row(23, "Lateral Trim", -180, 180, FORMAT_TENTH_DB),
    Row(24, "LFE Trim", -180, 180, FORMAT_TENTH_DB),
    Row(25, "Threshold", 0, 120).Short("Limit Thresh."),
    Row(26, "Link", 0, 2).Short("Limit Link").Names(kLimitLink),
    Row(27, "Profile", 0, 4).Short("Limit Profile").Names(kProfile),
    Row(28, "Fader", -720, 0).Short("Output Fader"),
    Row(29, "Stereo Offset", -13, 12).Short("Stereo Offset"),
    Row(30, "ALC Target", 0, 1).Names(kAlcTarget),
    Row(31, "Stridency Red.", 0, 4).Names(kStridency),
    Row(32, "Left Front", -121, 0).Short("Lf Weight"),
    Row(33, "Right Front", -121, 0).Short("Rf Weight"),
    Row(34, "Center", -121, 0).Short("Center Weight"),
    Row(35, "Left Surround", -121, 0).Short("Ls Weight"),
    Row(36, "Right Surround", -121, 0).Short("Rs Weight"),
    Row(37, "Weighting", -121, 0).Short("LFE Weight"),
};
// Ids 0 to LAST_ID (37) make 38 rows; adding or dropping one stops the build here.
static_assert(std::size(kBerylRows) == 38);
static_assert(CheckParamTable(kBerylRows));

// The frame software version word (major * 256 + minor): system type 6, global group 127, id 64.
constexpr uint8_t VERSION_TYPE = 6;
constexpr uint8_t VERSION_GROUP = 127;
constexpr int32_t VERSION_ID = 64;
// The first versions whose Beryl has "Total" stridency reduction: Condor editions, Kite and Merlin.
constexpr int32_t CONDOR_TOTAL_VERSION = 1331;
// With major * 256 + minor, 818 is 3 * 256 + 50, and the 1331 above is 5 * 256 + 51.
constexpr int32_t KITE_TOTAL_VERSION = 818;
// Index of "Extra" in kStridency; "Total" is index 4, the table's own maximum.
constexpr int32_t STRIDENCY_OLD_MAX = 3;

// The format must take exactly one double. Text beyond 31 characters is cut off, because snprintf
// keeps the last byte for the terminator.
std::string Printed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

ParamGroupBeryl::ParamGroupBeryl(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kBerylRows) {}

std::span<const ParamRow> ParamGroupBeryl::Rows()
{
    return kBerylRows;
}

int32_t ParamGroupBeryl::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    // The table's maximum is the answer unless an old frame lowers it, so it also serves other
    // ids, a null device and unlisted device types.
    const int32_t maximum = ParamTableGroup::GetParamMax(device, id);
    if (id != STRIDENCY || !device)
        return maximum;
    const int32_t version = device->GetParamValue(VERSION_TYPE, VERSION_GROUP, VERSION_ID);
    switch (device->GetDeviceType()) {
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
    case DEVICE_CONDOR_GEN2:
    case DEVICE_CONDOR_ALT:
    case DEVICE_CONDOR_ALT_GEN2:
        return version < CONDOR_TOTAL_VERSION ? STRIDENCY_OLD_MAX : maximum;
    case DEVICE_KITE:
    case DEVICE_KITE_GEN2:
    case DEVICE_MERLIN:
    case DEVICE_MERLIN_GEN2:
        return version < KITE_TOTAL_VERSION ? STRIDENCY_OLD_MAX : maximum;
    default:
        return maximum;
    }
}

std::string ParamGroupBeryl::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    // A null param becomes -1, which matches no id below and so ends in the base class.
    const int32_t id = param ? param->GetId() : -1;
    // Weights are tenths of a decibel shifted by 60: -120 gives -6.0 dB, -60 gives 0.0 dB and 0
    // gives 6.0 dB. The step below -120 means off.
    if (IsFormatWeight(id) || IsDownmixWeight(id))
        return v == WEIGHT_OFF ? "Off" : Printed("%.1f dB", (v + 60) / 10.0);
    switch (id) {
    case DELAY: {
        // The raw delay is in milliseconds whatever the unit, so only the text changes: 500 reads
        // "500.0 ms", or "12.0 frms" at 24 frames. Without a device the unit falls back to
        // milliseconds.
        const int32_t unit = device ? device->GetParamValue(GetPresetType(), GetGroup(), DELAY_UNIT) : 0;
        switch (unit) {
        case 1: return Printed("%.1f frms", v * 24.0 / 1000.0);
        case 2: return Printed("%.1f frms", v * 25.0 / 1000.0);
        case 3: return Printed("%.1f frms", v * 30.0 / 1000.0);
        default: return Printed("%.1f ms", v);
        }
    }
    case CENTER_OF_GRAVITY:
    case TARGET_LEVEL:
        return Printed("%.1f LFS", v * 0.5);
    case MAX_RATE:
        // Two slopes that meet at 20: tenths up to 2.0 dB/s, then half steps, so 21 gives 2.5 and
        // the top value 36 gives 10.0.
        return Printed("%.1f dB/s", v <= 20 ? v / 10.0 : (v - 20) * 0.5 + 2.0);
    case CORRECTION: {
        char text[16];
        // Steps of 5 from 10: 0 gives 10 % and 16 gives 90 %. The doubled percent sign prints one.
        std::snprintf(text, sizeof(text), "%d %%", 5 * v + 10);
        return text;
    }
    case FREEZE_LEVEL:
        // The value is negative and the minus sign is already in the text, so it is negated first:
        // -20 reads "T - 10.0 dB".
        return Printed("T - %.1f dB", -v * 0.5);
    case THRESHOLD:
        return Printed("%.1f dBFS", (v - 120) / 10.0);
    case FADER:
        return v == -720 ? "Off" : Printed("%.1f dB", v / 10.0);
    case STEREO_OFFSET:
        // The lowest step is a mode, not an offset, and must be caught before scaling or it would
        // read -6.5 LU.
        if (v == -13)
            return "5.1 Bypass";
        // Zero has its own format because "%+.1f" would print it as "+0.0".
        return v == 0 ? Printed("%.1f LU", 0.0) : Printed("%+.1f LU", v * 0.5);
    default:
        return ParamTableGroup::GetValueText(device, param, v);
    }
}
