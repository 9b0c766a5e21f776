/*
 * Describes a loudness meter's parameters and renders their values, with two texts depending on
 * live device state. The loudness unit chosen in the same group decides between LUFS and LKFS, and
 * the frame's type and software version decide which names the loudness standard carries.
 * GetValueText and GetValueTextAlt share the version test, so short and long names change
 * together. Whatever needs neither state nor arithmetic goes to the base class.
 */
#include "algorithms/loudness/ParamGroupZoisite.h"

#include "device/loudness/GaugeParamTexts.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

using namespace GaugeParamTexts;

namespace {

constexpr const char* const kAlert[] = {"Off", "Stereo or 5.1", "Stereo Int.", "5.1 Integrity"};
constexpr const char* const kAlertLong[] = {"Off", "Stereo or 5.1 Int.", "Stereo Integrity", "5.1 Integrity"};

using Z = ParamGroupZoisite;
// "Loudness Unit" changes the texts of "LU Reference" and "Loudness Std".
constexpr ParamRef kUnitDependants[] = {{OWN_GROUP, Z::LU_REFERENCE}, {OWN_GROUP, Z::LOUDNESS_STD}};

// "Loudness Std" has a range but no names, because GetValueText chooses them by frame software.
constexpr ParamRow kZoisiteRows[] = {
    Row(Z::LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit).Dependants(kUnitDependants),
    Row(Z::LU_REFERENCE, "LU Reference", 0, 60).Short("LU Ref"),
    Row(Z::LOW_LEVEL_BELOW, "Low Level Below", 0, 24).Short("Low Lev Below"),
    Row(Z::PEAK_INDICATOR, "Peak Indicator", 0, 30),
    Row(Z::ALERT_INDICATOR, "Alert Indicator", 0, 3).Names(kAlert).AltNames(kAlertLong),
    Stepped(Row(Z::RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed)),
    Stepped(Row(Z::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kRadarResolution)),
    Row(Z::PAUSE, "Pause", 0, 1),
    Row(Z::RESET, "Reset", 0, 1),
    Row(Z::DESCRIPTOR_1, "Descriptor 1", 0, 4).Short("Desc. 1").Names(kDescriptor),
    Row(Z::DESCRIPTOR_2, "Descriptor 2", 0, 4).Short("Desc. 2").Names(kDescriptor),
    Row(Z::LOUDNESS_STD, "Loudness Std", 0, 2).Short("Ldn Std").Discrete(),
    Stepped(Row(Z::SLIDING_LOUDNESS, "Sliding Loudness", 0, 8).Names(kSliding)),
    Stepped(Row(Z::LOUDNESS_MAX, "Loudness Max", 0, 4).Short("Ldn Max").Names(kLoudnessMax)),
    Stepped(Row(Z::MOMENTARY_RANGE, "Momentary Range", 0, 1).Names(kMomentaryRange)),
    Row(Z::PROG_ID, "ProgID", 0, 999),
    Row(Z::M_THRESHOLD, "M Threshold", -60, 1),
    Row(Z::TP_METERS, "TP Meters", 0, 2).Names(kTpMeters),
    Row(Z::PRESET_VIEW, "Preset View", 0, 1),
};
static_assert(CheckParamTable(kZoisiteRows));

constexpr int32_t LEVEL_ZERO = 30;          // "Low Level Below" counts LU from -30
constexpr int32_t REFERENCE_ZERO = 72;      // "LU Reference" counts half LU from -36
// One step above 0, the highest real threshold.
constexpr int32_t M_THRESHOLD_OFF = 1;
constexpr int32_t FIRST_KITE_TYPE = 5;      // Kite and Merlin frames, both generations
constexpr int32_t LAST_KITE_TYPE = 8;
constexpr uint8_t VERSION_TYPE = 6, VERSION_GROUP = 127;
constexpr int32_t VERSION_ID = 64;

}  // namespace

ParamGroupZoisite::ParamGroupZoisite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kZoisiteRows) {}

std::span<const ParamRow> ParamGroupZoisite::Rows()
{
    return kZoisiteRows;
}

// A null device counts as old software and so gets the old names.
bool ParamGroupZoisite::HasNewStdNames(DeviceBaseBall* device)
{
    if (!device)
        return false;
    const int32_t type = device->GetDeviceType();
    const int32_t version = VersionNumber(device->GetParamValue(VERSION_TYPE, VERSION_GROUP, VERSION_ID));
    // The range test relies on the numeric order of the device types: 5 to 8 must remain the Kite
    // and Merlin frames, or the wrong version limit is applied.
    const bool kite = type >= FIRST_KITE_TYPE && type <= LAST_KITE_TYPE;
    // The two families have separate limits, so the same version number can give new names on one
    // and old names on the other.
    return version >= (kite ? NEW_STD_VERSION_KITE : NEW_STD_VERSION);
}

std::string ParamGroupZoisite::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Read before the switch because two cases need it. Without a device the texts use LUFS.
    const bool lkfs = device && GetShownValue(device, LOUDNESS_UNIT) == UNIT_LKFS;
    switch (param ? param->GetId() : -1) {
    case LU_REFERENCE:
        // Half steps from -36: 26 gives -23.0 and 60 gives -6.0. Only the unit's name changes with
        // the setting, not the number.
        return Printed(lkfs ? "%.1f LKFS" : "%.1f LUFS", (value - REFERENCE_ZERO) / 2.0);
    case LOW_LEVEL_BELOW:
        // 0 reads "-30 LU" and the top value 24 reads "-6 LU".
        return PrintedInt("%d LU", value - LEVEL_ZERO);
    case PEAK_INDICATOR: {
        // Half-decibel steps from -12, so 24 is exactly zero and 30 gives +3.0.
        const double x = value * 0.5 - 12.0;
        return x == 0.0 ? "0 dBFS" : Printed("%+.1f dBFS", x);
    }
    case LOUDNESS_STD:
        return HasNewStdNames(device) ? NameOf(kStdNew, value) : NameOf(kStdOld, value);
    case M_THRESHOLD:
        // Checked before scaling, otherwise the off step would read as a level of 0.5.
        if (value == M_THRESHOLD_OFF)
            return "Off";
        // Unlike "LU Reference" this value has no offset: -60 gives -30.0 and 0 gives 0.0.
        return Printed(lkfs ? "%.1f LKFS" : "%.1f LUFS", value / 2.0);
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

std::string ParamGroupZoisite::GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Only the standard needs a choice at run time; the long alert names sit in the table and come
    // through the base class.
    if (param && param->GetId() == LOUDNESS_STD)
        return HasNewStdNames(device) ? NameOf(kStdNewLong, value) : NameOf(kStdOldLong, value);
    return ParamTableGroup::GetValueTextAlt(device, param, value);
}
