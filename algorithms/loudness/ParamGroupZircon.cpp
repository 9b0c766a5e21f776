/*
 * Defines the parameter table of a loudness meter and the texts of its values. GetValueText
 * computes the level and peak texts and leaves the named values to the base class. GetValueTextAlt
 * looks up long names for two parameters and otherwise returns the normal text, so a caller gets a
 * usable string for either form.
 */
#include "algorithms/loudness/ParamGroupZircon.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>

namespace {

constexpr const char* const kScale[] = {"Loudn. Units, LU", "Loudn. Full Scale, LFS"};
// Must keep the order and length of kScale, since both are indexed by the same stored value; the
// same holds for kObsAlt and kObs.
constexpr const char* const kScaleAlt[] = {"Loudn. Units", "Loudn. Full Scale"};
constexpr const char* const kObs[] = {"Off", "Stereo or 5.1", "Stereo Int.", "5.1 Integrity"};
constexpr const char* const kObsAlt[] = {"Off", "Stereo or 5.1 Int.", "Stereo Integrity", "5.1 Integrity"};
constexpr const char* const kSpeed[] = {"1 min",  "4 min",   "12 min",  "30 min",  "1 hour",
                                        "2 hours", "4 hours", "12 hours", "24 hours"};
constexpr const char* const kResolution[] = {"3 dB/div", "4 dB/div", "6 dB/div", "8 dB/div", "10 dB/div", "12 dB/div"};
constexpr const char* const kMeasure[] = {"ITU BS.1770-3", "Hv Vane"};

using Z = ParamGroupZircon;
constexpr ParamRow kZirconRows[] = {
    Row(Z::SCALE, "Scale", 0, 1).Names(kScale).Discrete(),
    Row(Z::LU_REFERENCE, "LU Reference", 0, 24).Short("LU Ref"),
    Row(Z::LOW_LEVEL_BELOW, "Low Level Below", 0, 24).Short("Low Lev Below"),
    Row(Z::PEAK_INDICATOR, "Peak Indicator", 0, 30),
    Row(Z::OBS_INDICATOR, "OBS Indicator", 0, 3).Names(kObs).Discrete(),
    Row(Z::RADAR_SPEED, "Radar Speed", 0, 8).Names(kSpeed),
    Row(Z::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kResolution),
    Row(Z::LOUDNESS_MEASURE, "Loudness Measure", 0, 1).Short("Loudn. Measure").Names(kMeasure).Discrete(),
    Row(Z::PAUSE, "Pause", 0, 1),
    Row(Z::RESET, "Reset", 0, 1),
};
static_assert(CheckParamTable(kZirconRows));

// "LU Reference" and "Low Level Below" count from 30 below their top of 24 (max + 6).
constexpr int32_t LEVEL_OFFSET = 6;

// Expects a format with a single double conversion. The buffer holds 31 characters and the
// terminator; snprintf cuts anything longer.
std::string Printed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

ParamGroupZircon::ParamGroupZircon(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kZirconRows) {}

std::span<const ParamRow> ParamGroupZircon::Rows()
{
    return kZirconRows;
}

std::string ParamGroupZircon::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    switch (id) {
    case LU_REFERENCE:
    case LOW_LEVEL_BELOW: {
        // The zero point follows the parameter's maximum: with a maximum of 24, value 0 gives -30
        // and 24 gives -6. Changing the range in the table therefore shifts these texts as well.
        const int32_t level = value - GetParamMax(device, id) - LEVEL_OFFSET;
        return std::to_string(level) + (id == LU_REFERENCE ? " LFS" : " LU");
    }
    case PEAK_INDICATOR: {
        const double x = value * 0.5 - 12.0;
        // Value 24 is exactly zero and gets no sign or decimals; 25 reads "+0.5 dBFS".
        return x == 0.0 ? "0 dBFS" : Printed("%+.1f dBFS", x);
    }
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

std::string ParamGroupZircon::GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    // The bounds check protects the array access. A value outside the table falls through to
    // GetValueText, as does a null param, whose id is -1.
    if (id == SCALE && value >= 0 && value < static_cast<int32_t>(std::size(kScaleAlt)))
        return kScaleAlt[value];
    if (id == OBS_INDICATOR && value >= 0 && value < static_cast<int32_t>(std::size(kObsAlt)))
        return kObsAlt[value];
    return GetValueText(device, param, value);
}
