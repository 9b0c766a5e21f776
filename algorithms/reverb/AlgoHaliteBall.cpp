#include "algorithms/reverb/AlgoHaliteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "device/DeviceType.h"

namespace {

using H = ParamGroupHalite;

constexpr PagePlace kEarly[] = {
    Field({10, 35, 120}, H::EARLY_TYPE), Field({10, 95, 120}, H::EARLY_SIZE),
    Field({140, 35, 100}, H::EARLY_COLOR), Field({140, 95, 100}, H::EARLY_LO_CUT),
    Field({250, 35, 100}, H::EARLY_POS), Field({250, 95, 100}, H::EARLY_BALANCE),
};
// Id 30 is Halite's Rev. Balance and Howlite's Rear Level, id 50 the width or the depth.
constexpr PagePlace kReverb[] = {
    Field({10, 35, 100}, H::REV_TYPE), Field({10, 95, 100}, H::WIDTH_50),
    Field({120, 35, 90}, H::LO_CUT), Field({120, 95, 90}, H::LO_DAMP),
    Field({220, 35, 90}, H::HI_CUT), Field({220, 95, 90}, H::HI_SOFTEN),
    Field({320, 35, 90}, H::LEVEL_30), Field({320, 95, 90}, H::DIFFUSE),
};
constexpr PagePlace kDecays[] = {
    Field({10, 35, 80}, H::LO_DECAY), Field({100, 35, 80}, H::LOMID_DECAY),
    Field({190, 35, 80}, H::HIMID_DECAY), Field({280, 35, 80}, H::HI_DECAY),
    Field({40, 95, 90}, H::LO_XOVER), Field({140, 95, 90}, H::MID_XOVER), Field({240, 95, 90}, H::HI_XOVER),
};
constexpr PagePlace kReverbMod[] = {
    Field({10, 35, 120}, H::REVMOD_TYPE), Field({10, 95, 100}, H::REVMOD_RATE), Field({120, 95, 100}, H::REVMOD_WIDTH),
};
constexpr PagePlace kSpaceMod[] = {
    Field({10, 35, 120}, H::SPCMOD_TYPE), Field({10, 95, 100}, H::SPCMOD_RATE),
    Field({120, 95, 100}, H::SPCMOD_WIDTH), Field({230, 95, 100}, H::SPCMOD_DEPTH),
};
constexpr PagePlace kMain[] = {
    Field({10, 10, 100}, H::DECAY), Field({120, 10, 100}, H::REV_DELAY), Field({120, 70, 100}, H::PRE_DELAY),
    Field({230, 10, 100}, H::HI_CUT), Field({230, 70, 100}, H::HI_DECAY),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 100}, H::REV_LEVEL), Field({10, 95, 100}, H::EARLY_LEVEL), Field({120, 95, 100}, H::DRY_LEVEL),
};
constexpr PagePlace kIoLevels[] = {Field({230, 35, 100}, H::IN_LEVEL), Field({230, 95, 100}, H::OUT_LEVEL)};
static_assert(CheckPagePlaces(kEarly) && CheckPagePlaces(kReverb) && CheckPagePlaces(kDecays)
              && CheckPagePlaces(kReverbMod) && CheckPagePlaces(kSpaceMod) && CheckPagePlaces(kMain)
              && CheckPagePlaces(kLevels) && CheckPagePlaces(kIoLevels));

constexpr AlgoPanel kEarlyPanels[] = {{{10, 10, 0, -200}, "Early Reflections", kEarly}};
constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 180}, "Reverb", kReverb},
    {{10, -180, 0, 180}, "Decay/Crossover", kDecays},
};
constexpr AlgoPanel kModPanels[] = {
    {{10, 10, 0, 180}, "Reverb Modulation", kReverbMod},
    {{10, -180, 0, 180}, "Space Modulation", kSpaceMod},
};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 140}, nullptr, kMain},
    {{10, 215, 0, 0}, "Levels", kLevels, kIoLevels, DEVICE_FINCH},
};

}  // namespace

constinit const AlgoPage AlgoHaliteBall::EARLY_PAGE{"Early", nullptr, false, kEarlyPanels};
constinit const AlgoPage AlgoHaliteBall::REVERB_PAGE{"Reverb", nullptr, false, kReverbPanels};
constinit const AlgoPage AlgoHaliteBall::MOD_PAGE{"Mod.", nullptr, false, kModPanels};

namespace {

const AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    AlgoHaliteBall::EARLY_PAGE,
    AlgoHaliteBall::REVERB_PAGE,
    AlgoHaliteBall::MOD_PAGE,
};

constexpr FaderRow kFaderPages[] = {
    {H::DECAY, H::EARLY_LEVEL, H::REV_LEVEL, H::REV_DELAY, H::PRE_DELAY, H::OUT_LEVEL},
    {H::EARLY_TYPE, H::EARLY_SIZE, H::EARLY_POS, H::EARLY_BALANCE, H::EARLY_COLOR, H::EARLY_LO_CUT},
    {H::REV_TYPE, H::REV_WIDTH, H::DIFFUSE, H::REV_BALANCE, H::HI_CUT, H::HI_SOFTEN},
    {H::LO_DECAY, H::LOMID_DECAY, H::HIMID_DECAY, H::HI_DECAY, H::LO_CUT, H::LO_DAMP},
    {H::LO_XOVER, H::MID_XOVER, H::HI_XOVER, H::REVMOD_TYPE, H::REVMOD_RATE, H::REVMOD_WIDTH},
    {H::SPCMOD_TYPE, H::SPCMOD_RATE, H::SPCMOD_WIDTH, H::SPCMOD_DEPTH, FADER_NONE, FADER_NONE},
};
const AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels2Sources};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderPages, {}}));

}  // namespace

AlgoHaliteBall::AlgoHaliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
