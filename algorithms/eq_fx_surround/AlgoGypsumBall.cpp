/*
 * Supplies the Gypsum pitch shifter's layout and behaviour as constant tables; the shared pitch
 * shifter base receives both through the constructor and does the work. kRecord holds the pages,
 * the meters and the fader rows, while kRules names the parameters that the link mode and the
 * pitch units act on.
 */
#include "algorithms/eq_fx_surround/AlgoGypsumBall.h"

#include "algorithms/eq_fx_surround/ParamGroupGypsum.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using G = ParamGroupGypsum;

constexpr PagePlace kLevel[] = {
    Field({10, 35, 100}, G::IN_LEVEL), Field({120, 35, 100}, G::DRY_LEVEL), Field({230, 35, 100}, G::WET_LEVEL),
};
constexpr PagePlace kDelay[] = {Field({10, 35, 110}, G::ADDITIONAL_DELAY), Field({130, 35, 110}, G::DELAY_UNITS)};
constexpr PagePlace kPitchMode[] = {Field({10, 35, 110}, G::MODE), Field({130, 35, 110}, G::PITCH_UNITS)};
constexpr PagePlace kPitch[] = {Field({10, 35, 120}, G::PITCH_1), Field({150, 35, 120}, G::PITCH_2)};
constexpr PagePlace kSplicing[] = {
    Field({10, 35, 80}, G::DELAY_1), Field({95, 35, 80}, G::DELAY_2),
    Field({180, 35, 80}, G::SPLICE_1), Field({265, 35, 80}, G::SPLICE_2),
};
static_assert(CheckPagePlaces(kLevel) && CheckPagePlaces(kDelay) && CheckPagePlaces(kPitchMode));
static_assert(CheckPagePlaces(kPitch) && CheckPagePlaces(kSplicing));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 100}, "Level", kLevel},
    {{10, 170, 0, 100}, "Delay", kDelay},
    {{10, 270, 0, 0}, "Pitch Mode", kPitchMode},
};
constexpr AlgoPanel kPitchPanels[] = {
    {{10, 10, 0, 260}, "Pitch", kPitch},
    {{10, 270, 0, 0}, "Pitch Splicing", kSplicing},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels, 230},
    {"Pitch", nullptr, false, kPitchPanels},
};

// Rows need not follow the pages: the first mixes fields from both pages, and the second puts wet
// before dry although the Level panel shows dry first. DELAY_UNITS is on no fader.
constexpr FaderRow kFaderPages[] = {
    {G::PITCH_1, G::PITCH_2, G::ADDITIONAL_DELAY, G::MODE, G::PITCH_UNITS, FADER_NONE},
    {G::IN_LEVEL, G::WET_LEVEL, G::DRY_LEVEL, FADER_NONE, FADER_NONE, FADER_NONE},
    {G::DELAY_1, G::DELAY_2, G::SPLICE_1, G::SPLICE_2, FADER_NONE, FADER_NONE},
};
constexpr int32_t PAGE_WIDTH = 360;
constexpr int32_t METER_WIDTH = 145;
constexpr AlgoEditorRecord kRecord{
    kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels8Numbered, &AlgoBall::SetChannels8Numbered,
    PAGE_WIDTH, METER_WIDTH,
};
static_assert(CheckFaderMap(kRecord.faders));

// The second group's half of each pair on the Pitch page. A new paired field needs its second
// parameter here to follow the link.
constexpr int32_t kPitchLinked[] = {G::PITCH_2, G::DELAY_2, G::SPLICE_2};
// Only MODE_LINK itself counts as linked. The first list is empty because the Main page has no
// paired fields, and the effect members after the last value keep their defaults, as no effect
// mode is named.
constexpr PitchShifterRules kRules{
    {{G::PITCH_1, G::PITCH_2}, G::PITCH_UNITS, G::PITCH_MIN, G::PITCH_MAX},
    G::MODE,
    [](int32_t mode) { return mode == G::MODE_LINK; },
    {},
    kPitchLinked,
    false,
};

}  // namespace

AlgoGypsumBall::AlgoGypsumBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : PitchShifterBall(engine, presetType, algorithm, kRecord, kRules)
{
}
