/*
 * Gathers the editor's fader pages, output meters and field positions in one constant record,
 * which the constructor passes to EarlyReflectionBall; the class adds no behaviour of its own.
 */
#include "algorithms/reverb/AlgoSunstoneBall.h"

#include "algorithms/reverb/ParamGroupSunstone.h"

namespace {

using S = ParamGroupSunstone;
using E = EarlyReflection;

constexpr int32_t EQ = S::SHADE_EQ;
constexpr int32_t TAP = S::FIRST_TAP;
// Ids in the EQ and TAP rows are a block's base plus an EarlyReflection offset, so they hold only
// while the group keeps that layout. A -1 fills a slot without a parameter.
constexpr FaderRow kFaderPages[] = {
    {E::DELAY_MULTIPLIER, E::FB_OFFSET, E::SHADE_OFFSET, E::DRY_LEVEL, E::WET_LEVEL, E::IN_LEVEL},
    {S::X_POS, S::Y_POS, S::BLEED, S::FOCUS, E::DIFFUSION, -1},
    {EQ + E::MID_FREQ, EQ + E::MID_Q, EQ + E::MID_GAIN, -1, -1, -1},
    {EQ + E::LO_FREQ, EQ + E::LO_SHELVE, EQ + E::LO_GAIN, EQ + E::HI_FREQ, EQ + E::HI_SHELVE, EQ + E::HI_GAIN},
    {TAP + E::DELAY, TAP + E::LEVEL, TAP + E::PAN, TAP + E::SHADE,
     TAP + E::FEEDBACK, TAP + E::PHASE},
};
// The number belongs to the name, not to the place in the list: C comes second with 2, R third
// with 1.
constexpr EarlyReflectionRecord::OutputMeter kOutputs[] = {{"L", 0}, {"C", 2}, {"R", 1}, {"SL", 4}, {"SC", 6}, {"SR", 5}};
constexpr PagePlace kDryFields[] = {
    Field({10, 10, 80}, S::X_POS), Field({100, 10, 80}, S::Y_POS), Field({195, 10, 80}, S::BLEED),
    Field({285, 10, 80}, S::FOCUS),
};
static_assert(CheckPagePlaces(kDryFields));

}  // namespace

const EarlyReflectionRecord AlgoSunstoneBall::RECORD{
    ParamGroupSunstone::LAYOUT, kFaderPages, &AlgoBall::SetChannels60, kOutputs, 116, 125, 8, kDryFields, 80, true};

AlgoSunstoneBall::AlgoSunstoneBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : EarlyReflectionBall(engine, presetType, algorithm, RECORD)
{
}
