/*
 * Describes the Azurite editor as data: places form panels, panels form two pages, and one record
 * joins them to the stereo meters and the fader rows. The constructor passes the record to the
 * base class, and the checks on the tables run at compile time.
 */
#include "algorithms/reverb/AlgoAzuriteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/ParamGroupAzurite.h"

namespace {

using Z = ParamGroupAzurite;

constexpr PagePlace kMain[] = {
    Field({10, 35, 90}, Z::DECAY), Field({110, 35, 90}, Z::PRE_DELAY), Field({220, 35, 90}, Z::DIFFUSE),
    Field({320, 35, 90}, Z::DIFFUSE_TYPE), Field({10, 95, 90}, Z::DISTANCE), Field({220, 95, 90}, Z::HI_CUT_FREQ),
    Field({320, 95, 90}, Z::HI_CUT_ATT),
};
constexpr PagePlace kLevels[] = {Field({10, 35, 90}, Z::IN_LEVEL), Field({110, 35, 90}, Z::OUT_LEVEL)};
constexpr PagePlace kReverb[] = {
    Field({10, 35, 90}, Z::LO_DECAY), Field({110, 35, 90}, Z::MID_DECAY), Field({210, 35, 90}, Z::HI_DECAY),
    Field({10, 95, 90}, Z::LO_XOVER), Field({110, 95, 90}, Z::MID_XOVER), Field({210, 95, 90}, Z::HI_XOVER),
};
constexpr PagePlace kModulation[] = {Field({10, 35, 90}, Z::RATE), Field({110, 35, 90}, Z::DEPTH)};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kLevels) && CheckPagePlaces(kReverb)
              && CheckPagePlaces(kModulation));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 180}, "Main", kMain},
    {{10, 250, 0, 0}, "Levels", kLevels},
};
// Reverb takes 180 from y 10 and ends at 190, the top of Modulation.
constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 180}, "Reverb", kReverb},
    {{10, 190, 0, 0}, "Modulation", kModulation},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Reverb", nullptr, false, kReverbPanels},
};

// Diffuse stands in both the first and the second row, so the 18 slots cover the 17 parameters
// that have fields.
constexpr FaderRow kFaderPages[] = {
    {Z::DECAY, Z::PRE_DELAY, Z::DISTANCE, Z::IN_LEVEL, Z::OUT_LEVEL, Z::DIFFUSE},
    {Z::HI_CUT_FREQ, Z::HI_CUT_ATT, Z::DIFFUSE, Z::DIFFUSE_TYPE, Z::DEPTH, Z::RATE},
    {Z::LO_DECAY, Z::MID_DECAY, Z::HI_DECAY, Z::LO_XOVER, Z::MID_XOVER, Z::HI_XOVER},
};
// At namespace scope the record and its tables have static storage and outlive any editor that is
// given them.
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoAzuriteBall::AlgoAzuriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
