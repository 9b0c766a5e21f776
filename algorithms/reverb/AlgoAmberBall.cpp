/*
 * Builds the Amber editor from constant tables alone: field places are grouped into panels, panels
 * into pages, and pages, stereo meters and fader rows into one record. The constructor hands that
 * record to the table-driven base class and adds no behaviour of its own. Layout changes are
 * therefore made in the tables, and the static assertions stop the build when a place or fader
 * table breaks their rules.
 */
#include "algorithms/reverb/AlgoAmberBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/ParamGroupAmber.h"

namespace {

using A = ParamGroupAmber;

constexpr PagePlace kMain[] = {
    Field({10, 35, 90}, A::DECAY), Field({110, 35, 90}, A::PRE_DELAY), Field({210, 35, 90}, A::REVERB_DELAY),
    Field({10, 95, 90}, A::HI_CUT_FREQ), Field({110, 95, 90}, A::HI_CUT_ATT),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 90}, A::EARLY_LEVEL), Field({110, 35, 90}, A::REVERB_LEVEL),
    Field({220, 35, 90}, A::IN_LEVEL), Field({320, 35, 90}, A::OUT_LEVEL),
};
constexpr PagePlace kEarly[] = {
    Field({10, 35, 100}, A::SHAPE), Field({120, 35, 90}, A::SIZE), Field({220, 35, 90}, A::XFEED),
    Field({320, 35, 90}, A::EARLY_DIFFUSE),
};
constexpr PagePlace kReverb[] = {
    Field({10, 35, 90}, A::LO_DECAY), Field({110, 35, 90}, A::HI_DECAY),
    Field({10, 95, 90}, A::LO_XOVER), Field({110, 95, 90}, A::HI_XOVER),
    Field({220, 35, 90}, A::WIDTH), Field({320, 35, 90}, A::REVERB_DIFFUSE),
};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kLevels) && CheckPagePlaces(kEarly)
              && CheckPagePlaces(kReverb));

constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 130}, "Early Reflections", kEarly},
    {{10, 140, 0, 0}, "Reverb", kReverb},
};

}  // namespace

// Main takes 180 from y 70 and ends at 250, where Levels starts, so the two numbers have to change
// together.
const AlgoPanel AlgoAmberBall::MAIN_PANELS[2] = {
    {{10, 70, 0, 180}, "Main", kMain},
    {{10, 250, 0, 0}, "Levels", kLevels},
};

namespace {

constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, AlgoAmberBall::MAIN_PANELS},
    {"Reverb", nullptr, false, kReverbPanels},
};

// The 18 slots hold each parameter placed on the two pages once, except In Level, which has a
// field but no fader.
constexpr FaderRow kFaderPages[] = {
    {A::DECAY, A::PRE_DELAY, A::REVERB_DELAY, A::EARLY_LEVEL, A::REVERB_LEVEL, A::OUT_LEVEL},
    {A::HI_CUT_FREQ, A::HI_CUT_ATT, A::SHAPE, A::SIZE, A::EARLY_DIFFUSE, A::XFEED},
    {A::LO_DECAY, A::HI_DECAY, A::LO_XOVER, A::HI_XOVER, A::WIDTH, A::REVERB_DIFFUSE},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoAmberBall::AlgoAmberBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
