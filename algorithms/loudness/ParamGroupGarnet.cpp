/*
 * Lists the parameters of a loudness and annoyance meter and formats the four whose raw value
 * needs an offset or a scale. Texts for the other ids come from the base class, which is built on
 * the same table. No device state is read here: the device pointer is only passed on.
 */
#include "algorithms/loudness/ParamGroupGarnet.h"

#include "device/loudness/GaugeParamTexts.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

using namespace GaugeParamTexts;

namespace {

constexpr const char* const kTimeReference[] = {"Program", "Computer"};
constexpr const char* const kScale[] = {"Calibrated", "Digital FS"};

using G = ParamGroupGarnet;
// Ids are sparse, so find a row by its id and never by its position in the array.
constexpr ParamRow kGarnetRows[] = {
    Row(G::LU_REFERENCE, "LU Reference", 0, 60).Short("LU Ref"),
    Row(G::LOW_LEVEL_BELOW, "Low Level Below", 0, 24).Short("Low Lev Below"),
    Row(G::PEAK_INDICATOR, "Peak Indicator", 0, 30),
    Row(G::TIME_REFERENCE, "Time Reference", 0, 1).Short("Time Ref").Names(kTimeReference),
    Stepped(Row(G::RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed)),
    Stepped(Row(G::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kRadarResolution)),
    Row(G::PAUSE, "Pause", 0, 1),
    Row(G::RESET, "Reset", 0, 1),
    Row(G::DESCRIPTOR_2, "Descriptor 2", 0, 4).Short("Desc. 2").Names(kDescriptor),
    Row(G::LOUDNESS_STD, "Loudness Std", 0, 2).Short("Ldn Std").Discrete(),
    Row(G::TP_METERS, "TP Meters", 0, 2).Names(kTpMeters),
    Row(G::PRESET_VIEW, "Preset View", 0, 2),
    Row(G::SCALE, "Scale", 0, 1).Names(kScale),
    Row(G::CAL_REF_LEVEL, "Cal. Ref. Level", 140, 190),
    Row(G::DIG_REF_LEVEL, "Dig. Ref. Level", -60, -12),
};
static_assert(CheckParamTable(kGarnetRows));

// "Low Level Below" counts whole decibels from -30.
constexpr int32_t LOW_LEVEL_ZERO = 30;

}  // namespace

ParamGroupGarnet::ParamGroupGarnet(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kGarnetRows) {}

std::span<const ParamRow> ParamGroupGarnet::Rows()
{
    return kGarnetRows;
}

std::string ParamGroupGarnet::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // The -1 for a null param matches no case and goes to the base class.
    switch (param ? param->GetId() : -1) {
    case LOW_LEVEL_BELOW:
        // 0 reads "-30 dB" and the top value 24 reads "-6 dB".
        return PrintedInt("%d dB", value - LOW_LEVEL_ZERO);
    case PEAK_INDICATOR: {
        // Value 24 lands exactly on zero and is printed without a sign; 0 gives -12.0 and 30 gives
        // +3.0.
        const double x = value * 0.5 - 12.0;
        return x == 0.0 ? "0 dBTP" : Printed("%+.1f dBTP", x);
    }
    case CAL_REF_LEVEL:
        // Half-decibel steps without an offset: the range 140 to 190 covers 70.0 to 95.0 dB SPL.
        return Printed("%.1f dB SPL", value * 0.5);
    case DIG_REF_LEVEL:
        // Also half decibels, already negative: -60 gives -30.0 dBFS and -12 gives -6.0 dBFS.
        return Printed("%.1f dBFS", value * 0.5);
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}
