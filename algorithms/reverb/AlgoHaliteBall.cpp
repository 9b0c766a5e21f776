/*
 * Lays out the Halite editor as constant tables that AlgoTableBall works from, so the class adds
 * nothing but its constructor. The Main page and its fader row are defined here and joined with
 * the page and fader tables in halitelayout, which Howlite's editor uses too. Field places and the
 * fader map are checked while compiling, so a table that fails its check stops the build.
 */
#include "algorithms/reverb/AlgoHaliteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/HaliteLayout.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "device/DeviceType.h"
#include "device/pages/TableJoin.h"

namespace {

using H = ParamGroupHalite;

constexpr PagePlace kMain[] = {
    Field({10, 10, 100}, H::DECAY), Field({120, 10, 100}, H::REV_DELAY), Field({120, 70, 100}, H::PRE_DELAY),
    Field({230, 10, 100}, H::HI_CUT), Field({230, 70, 100}, H::HI_DECAY),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 100}, H::REV_LEVEL), Field({10, 95, 100}, H::EARLY_LEVEL), Field({120, 95, 100}, H::DRY_LEVEL),
};
// Kept apart from kLevels so that kMainPanels can leave out just these two on DEVICE_FINCH.
constexpr PagePlace kIoLevels[] = {Field({230, 35, 100}, H::IN_LEVEL), Field({230, 95, 100}, H::OUT_LEVEL)};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kLevels) && CheckPagePlaces(kIoLevels));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 140}, nullptr, kMain},
    {{10, 215, 0, 0}, "Levels", kLevels, kIoLevels, DEVICE_FINCH},
};
constexpr AlgoPage kMainPage[] = {{"Main", nullptr, true, kMainPanels}};
constexpr auto kPages = JoinTables(kMainPage, halitelayout::kSharedPages);

constexpr FaderRow kMainFaderPage[] = {
    {H::DECAY, H::EARLY_LEVEL, H::REV_LEVEL, H::REV_DELAY, H::PRE_DELAY, H::OUT_LEVEL},
};
constexpr auto kFaderPages = JoinTables(kMainFaderPage, halitelayout::kSharedFaderPages);
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels2Sources};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoHaliteBall::AlgoHaliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
