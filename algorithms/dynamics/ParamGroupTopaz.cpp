/*
 * Describes the limiter's parameters as one constant row table and turns their values into text.
 * The base group gets the table together with a rule that picks name suffixes by the link switch.
 * GetValueText handles the values whose text depends on more than the row's format and leaves the
 * others to the base; for the delays it reads the current unit from the device.
 */
#include "algorithms/dynamics/ParamGroupTopaz.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <cstdio>

namespace {

using T = ParamGroupTopaz;

constexpr const char* const kSoftClipNames[] = {"-12 dBFS", "-6 dBFS",  "0 dBFS", "+6 dBFS",
                                                "+12 dBFS", "+18 dBFS", "Off"};
constexpr const char* const kDelayUnitNames[] = {"ms", "Frames 24", "Frames 25", "Frames 30"};

// The left side's gain and delay carry " L" while the sides are not linked.
enum Suffix : uint8_t { S_NONE, S_UNLINKED_LEFT };
// Indexed by the link switch: 0 gives "Gain L" and "Delay L", 1 gives plain "Gain" and "Delay".
constexpr const char* const kUnlinkedLeft[] = {" L", ""};
constexpr std::span<const char* const> kSuffixClasses[] = {kUnlinkedLeft};

constexpr ParamRef kLinkDependants[] = {{OWN_GROUP, T::GAIN_L}, {OWN_GROUP, T::DELAY_L}, {OWN_GROUP, T::GAIN_R},
                                        {OWN_GROUP, T::DELAY_R}};
// Both delay texts are computed from the unit, so a unit change has to reach them as dependants.
constexpr ParamRef kUnitDependants[] = {{OWN_GROUP, T::DELAY_L}, {OWN_GROUP, T::DELAY_R}};

constexpr ParamRow kRows[] = {
    Row(T::LINK, "Link", 0, 1).Dependants(kLinkDependants),
    Row(T::FADER, "Fader", -720, 0, FORMAT_LEVEL_DB),
    Row(T::ADAPTIVE, "Adaptive", 0, 1),
    // The device's range table says -5..5; the profiles are -3..3.
    Row(T::PROFILE, "Profile", -3, 3, FORMAT_PROFILE),
    Row(T::RELEASE, "Release", 0, 15).Names(kReleaseTimeNames),
    Row(T::SOFT_CLIP, "SoftClip", 0, 6).Names(kSoftClipNames),
    Row(T::THRESHOLD, "Threshold", -250, 1, FORMAT_TENTH_DBFS),
    Row(T::UPSAMPLE, "Upsample", 0, 1),
    Row(T::DELAY_UNIT, "Delay Unit", 0, 3).Names(kDelayUnitNames).Dependants(kUnitDependants),
    Row(T::GAIN_L, "Gain", -240, 240, FORMAT_TENTH_DB).Suffix(S_UNLINKED_LEFT),
    Row(T::DELAY_L, "Delay", 0, 300, FORMAT_MS).Suffix(S_UNLINKED_LEFT),
    Row(T::DELAY_FINE_L, "Delay Fine L", 0, 100).Unit("smpls"),
    Row(T::PHASE_L, "", 0, 1),
    Row(T::GAIN_R, "Gain R", -240, 240, FORMAT_TENTH_DB),
    Row(T::DELAY_R, "Delay R", 0, 300, FORMAT_MS),
    Row(T::DELAY_FINE_R, "Delay Fine R", 0, 100).Unit("smpls"),
    Row(T::PHASE_R, "", 0, 1),
};
// A table that breaks the checks stops the build here.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupTopaz::ParamGroupTopaz(uint8_t type, uint8_t group)
    : ParamTableGroup(type, group, kRows, ParamSuffixRule{LINK, kSuffixClasses})
{
}

std::span<const ParamRow> ParamGroupTopaz::Rows()
{
    return kRows;
}

std::string ParamGroupTopaz::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // A null param becomes -1, an id no row has, and so ends in the base call.
    const int32_t id = param ? param->GetId() : -1;
    char text[32];
    // The range is in tenths of a dB: -250 is -25.0 dBFS, 0 is 0.0 dBFS, and the one step above
    // that is the Off position.
    if (id == THRESHOLD && value == 1)
        return "Off";
    if ((id == DELAY_L || id == DELAY_R) && device) {
        // Frames of 24, 25 or 30 per second for the units 1..3; any other unit is milliseconds.
        static constexpr int32_t kFramesPerSecond[] = {0, 24, 25, 30};
        const int32_t unit = device->GetParamValue(GetPresetType(), GetGroup(), DELAY_UNIT);
        if (unit >= 1 && unit <= 3) {
            // The value itself stays in milliseconds: 300 at 25 frames per second is 300 * 25 /
            // 1000.0 = 7.5 frms.
            std::snprintf(text, sizeof text, "%.1f frms", value * kFramesPerSecond[unit] / 1000.0);
            return text;
        }
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
