/*
 * Supplies the tables that turn the shared early-reflection editor into this variant; the base
 * class gets them through RECORD and does the rest.
 */
#include "algorithms/reverb/AlgoSodaliteBall.h"

#include "algorithms/reverb/ParamGroupSodalite.h"

namespace {

using S = ParamGroupSodalite;
using E = EarlyReflection;

// EQ and TAP are base ids: adding an EarlyReflection offset gives the parameter's id within that
// block, as in EQ + E::MID_FREQ.
constexpr int32_t EQ = S::SHADE_EQ;
constexpr int32_t TAP = S::FIRST_TAP;
constexpr FaderRow kFaderPages[] = {
    {E::DELAY_MULTIPLIER, E::FB_OFFSET, E::SHADE_OFFSET, E::DRY_LEVEL, E::WET_LEVEL, E::IN_LEVEL},
    {S::POSITION, E::DIFFUSION, -1, -1, -1, -1},
    {EQ + E::MID_FREQ, EQ + E::MID_Q, EQ + E::MID_GAIN, -1, -1, -1},
    {EQ + E::LO_FREQ, EQ + E::LO_SHELVE, EQ + E::LO_GAIN, EQ + E::HI_FREQ, EQ + E::HI_SHELVE, EQ + E::HI_GAIN},
    {TAP + E::DELAY, TAP + E::LEVEL, TAP + E::PAN, TAP + E::SHADE,
     TAP + E::FEEDBACK, TAP + E::PHASE},
};
// Listed in the order they stand from left to right, so C comes second although it is channel 2.
constexpr EarlyReflectionRecord::OutputMeter kOutputs[] = {{"L", 0}, {"C", 2}, {"R", 1}};
constexpr PagePlace kDryFields[] = {Field({10, 10, 90}, S::POSITION)};
static_assert(CheckPagePlaces(kDryFields));

}  // namespace

const EarlyReflectionRecord AlgoSodaliteBall::RECORD{
    ParamGroupSodalite::LAYOUT, kFaderPages, &AlgoBall::SetChannelsLCR, kOutputs, 75, 90, 5, kDryFields, 90, false};

AlgoSodaliteBall::AlgoSodaliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : EarlyReflectionBall(engine, presetType, algorithm, RECORD)
{
}
