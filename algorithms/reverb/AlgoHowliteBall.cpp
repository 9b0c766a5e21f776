/*
 * Lays out the Howlite editor as constant tables for AlgoTableBall, with a Main page and two fader
 * rows of its own. The remaining pages and fader rows come from halitelayout, so a change there
 * shows in Halite's editor as well. The shared tables are joined to this group's own ids, and the
 * resulting fader map is checked while compiling.
 */
#include "algorithms/reverb/AlgoHowliteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/HaliteLayout.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "device/pages/TableJoin.h"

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
constexpr AlgoPage kMainPage[] = {{"Main", nullptr, true, kMainPanels}};
constexpr auto kPages = JoinTables(kMainPage, halitelayout::kSharedPages);

// The second row fills four faders; FADER_NONE leaves the last two without a parameter.
constexpr FaderRow kOwnFaderPages[] = {
    {W::FRONT_DECAY, W::REAR_DECAY, W::FRONT_DELAY, W::REAR_DELAY, W::PRE_DELAY, W::OUT_LEVEL},
    {W::FRONT_LEVEL, W::REAR_LEVEL, W::EARLY_LEVEL, W::IN_LEVEL, FADER_NONE, FADER_NONE},
};
constexpr auto kFaderPages = JoinTables(kOwnFaderPages, halitelayout::kSharedFaderPages);
// The last entry sets the outputs apart from Halite's record: SetChannelsLtRt labels them as a
// matrixed pair.
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels2Sources,
                                   &AlgoBall::SetChannelsLtRt};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoHowliteBall::AlgoHowliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
