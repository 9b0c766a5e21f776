#include "units/plover/PloverParamGroupEgret.h"

#include "algorithms/loudness/GaugeParamTexts.h"
#include "device/params/ParamTableCheck.h"

using namespace GaugeParamTexts;

namespace {

using G = PloverParamGroupEgret;

constexpr const char* const kAlert[] = {"M Over Only", "Stereo Int."};
constexpr const char* const kAlertLong[] = {"M Over Only", "Stereo Integrity"};
constexpr const char* const kTruePeak[] = {"Off", "5.1"};

constexpr ParamRef kOnUnit[] = {{OWN_GROUP, G::LU_REFERENCE}, {OWN_GROUP, G::M_THRESHOLD}};

constexpr ParamRow kRows[] = {
    Row(G::LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit).Dependants(kOnUnit),
    Row(G::LU_REFERENCE, "LU Reference", -72, -12).Short("LU Ref"),
    Row(G::LOW_LEVEL_BELOW, "Low Level Below", -30, -6).Short("Low Lev Below"),
    Row(G::PEAK_INDICATOR, "Peak Indicator", 0, 30),
    Row(G::ALERT_INDICATOR, "Alert Indicator", 0, 1).Names(kAlert).AltNames(kAlertLong),
    Row(G::RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed),
    Row(G::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kRadarResolution),
    Row(G::PAUSE, "Pause", 0, 1),
    Row(G::RESET, "Reset", 0, 1),
    Row(G::DESCRIPTOR_1, "Descriptor 1", 0, 4).Short("Desc. 1").Names(kDescriptor),
    Row(G::DESCRIPTOR_2, "Descriptor 2", 0, 4).Short("Desc. 2").Names(kDescriptor),
    Row(G::LOUDNESS_STD, "Loudness Std", 0, 2).Short("Ldn Std").Names(kStdNew).AltNames(kStdNewLong),
    Row(G::SLIDING_LOUDNESS, "Sliding Loudness", 0, 8).Names(kSliding),
    Row(G::LOUDNESS_MAX, "Loudness Max", 0, 4).Short("Ldn Max").Names(kLoudnessMax),
    Row(G::MOMENTARY_RANGE, "Momentary Range", 0, 1).Names(kMomentaryRange),
    Row(G::PROG_ID, "ProgID", 0, 999),
    Row(G::M_THRESHOLD, "M Threshold", -60, 1),
    Row(G::TP_METERS, "TP Meters", 0, 1).Names(kTruePeak),
    Row(G::PRESETS, "Presets", 0, 1).Discrete(),
};
static_assert(CheckParamTable(kRows, G::GROUP));
static_assert(std::size(kRows) == G::ROWS);

}  // namespace

PloverParamGroupEgret::PloverParamGroupEgret(int engine) : UnitGaugeGroup(engine, GROUP, kRows, "PloverParamGroupGauge")
{
}
