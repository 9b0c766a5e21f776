#include "algorithms/reverb/AlgoHowliteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/AlgoHaliteBall.h"
#include "algorithms/reverb/ParamGroupHowlite.h"

namespace {

using W = ParamGroupHowlite;

constexpr PagePlace kMain[] = {
    Field({10, 10, 100}, W::FRONT_DECAY), Field({10, 70, 100}, W::REAR_DECAY), Field({120, 10, 100}, W::FRONT_DELAY),
    Field({120, 70, 100}, W::REAR_DELAY), Field({230, 70, 100}, W::PRE_DELAY),
};
// Unlike Halite's, the In and Out Level fields are there on every device.
constexpr PagePlace kLevels[] = {
    Field({10, 35, 100}, W::FRONT_LEVEL), Field({10, 95, 100}, W::REAR_LEVEL), Field({120, 35, 100}, W::EARLY_LEVEL),
    Field({120, 95, 100}, W::DRY_LEVEL), Field({230, 35, 100}, W::IN_LEVEL), Field({230, 95, 100}, W::OUT_LEVEL),
};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kLevels));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 140}, nullptr, kMain},
    {{10, 215, 0, 0}, "Levels", kLevels},
};

const AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    AlgoHaliteBall::EARLY_PAGE,
    AlgoHaliteBall::REVERB_PAGE,
    AlgoHaliteBall::MOD_PAGE,
};

constexpr FaderRow kFaderPages[] = {
    {W::FRONT_DECAY, W::REAR_DECAY, W::FRONT_DELAY, W::REAR_DELAY, W::PRE_DELAY, W::OUT_LEVEL},
    {W::FRONT_LEVEL, W::REAR_LEVEL, W::EARLY_LEVEL, W::IN_LEVEL, FADER_NONE, FADER_NONE},
    {W::EARLY_TYPE, W::EARLY_SIZE, W::EARLY_POS, W::EARLY_BALANCE, W::EARLY_COLOR, W::EARLY_LO_CUT},
    {W::REV_TYPE, W::REV_DEPTH, W::DIFFUSE, W::REAR_LEVEL, W::HI_CUT, W::HI_SOFTEN},
    {W::LO_DECAY, W::LOMID_DECAY, W::HIMID_DECAY, W::HI_DECAY, W::LO_CUT, W::LO_DAMP},
    {W::LO_XOVER, W::MID_XOVER, W::HI_XOVER, W::REVMOD_TYPE, W::REVMOD_RATE, W::REVMOD_WIDTH},
    {W::SPCMOD_TYPE, W::SPCMOD_RATE, W::SPCMOD_WIDTH, W::SPCMOD_DEPTH, FADER_NONE, FADER_NONE},
};
const AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels2Sources,
                               &AlgoBall::SetChannelsLtRt};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderPages, {}}));

}  // namespace

AlgoHowliteBall::AlgoHowliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
