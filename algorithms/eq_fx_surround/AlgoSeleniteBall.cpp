/*
 * Describes a phaser editor as compile-time tables: panels, meters and fader rows meet in kRecord,
 * which the constructor hands to AlgoTableBall.
 */
#include "algorithms/eq_fx_surround/AlgoSeleniteBall.h"

#include "algorithms/eq_fx_surround/ParamGroupSelenite.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using S = ParamGroupSelenite;

constexpr PagePlace kPhaser[] = {
    Field({10, 35, 90}, S::SPEED), Field({110, 35, 90}, S::DEPTH), Field({210, 35, 90}, S::FEEDBACK),
    Field({10, 95, 90}, S::ORDER), Field({110, 95, 90}, S::FOCUS),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 90}, S::MIX), Field({110, 35, 90}, S::IN_LEVEL), Field({210, 35, 90}, S::OUT_LEVEL),
};
// A layout that fails the check stops the build instead of reaching a running editor.
static_assert(CheckPagePlaces(kPhaser) && CheckPagePlaces(kLevels));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 180}, "Phaser", kPhaser},
    {{10, 250, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPage kPages[] = {{"Main", nullptr, true, kMainPanels}};

// Both rows keep the same first four faders, so changing page swaps only the last two: ORDER and
// FOCUS against the input and output levels.
constexpr FaderRow kFaderPages[] = {
    {S::SPEED, S::DEPTH, S::FEEDBACK, S::MIX, S::ORDER, S::FOCUS},
    {S::SPEED, S::DEPTH, S::FEEDBACK, S::MIX, S::IN_LEVEL, S::OUT_LEVEL},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoSeleniteBall::AlgoSeleniteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
