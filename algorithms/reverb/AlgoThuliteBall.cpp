/*
 * Supplies AlgoTableBall with constant tables of two pages, stereo meters and one fader page, and
 * adds no behaviour of its own.
 */
#include "algorithms/reverb/AlgoThuliteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/AlgoAmberBall.h"
#include "algorithms/reverb/ParamGroupThulite.h"

namespace {

using T = ParamGroupThulite;

constexpr PagePlace kEarly[] = {
    Field({10, 35, 100}, T::SHAPE), Field({120, 35, 90}, T::SIZE), Field({220, 35, 90}, T::XFEED),
};
// Listed in two blocks of columns, each with rows at y 35 and 95: decay and crossover at x 10 and
// 110, the rest at 220 and 320.
constexpr PagePlace kReverb[] = {
    Field({10, 35, 90}, T::LO_DECAY), Field({110, 35, 90}, T::HI_DECAY),
    Field({10, 95, 90}, T::LO_XOVER), Field({110, 95, 90}, T::HI_XOVER),
    Field({220, 35, 90}, T::WIDTH), Field({320, 35, 90}, T::REVERB_DIFFUSE),
    Field({220, 95, 90}, T::REV_HI_CUT_FREQ), Field({320, 95, 90}, T::REV_HI_CUT_ATT),
};
static_assert(CheckPagePlaces(kEarly) && CheckPagePlaces(kReverb));

constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 130}, "Early Reflections", kEarly},
    {{10, 140, 0, 0}, "Reverb", kReverb},
};
// Amber's Main page shows the same ids of this group.
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, AlgoAmberBall::MAIN_PANELS},
    {"Reverb", nullptr, false, kReverbPanels},
};

// HI_CUT_FREQ and HI_CUT_ATT are separate parameters from the REV_HI_CUT pair on the Reverb page,
// so these faders do not move those fields.
constexpr FaderRow kFaderPages[] = {
    {T::DECAY, T::PRE_DELAY, T::EARLY_LEVEL, T::REVERB_LEVEL, T::HI_CUT_FREQ, T::HI_CUT_ATT},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
// A fader table that fails the check stops the build.
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoThuliteBall::AlgoThuliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
