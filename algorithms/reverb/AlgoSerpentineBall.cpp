/*
 * Lays out a small reverb editor as constant tables, one page with three panels, and hands them to
 * the base class as a single record.
 */
#include "algorithms/reverb/AlgoSerpentineBall.h"

#include "algorithms/reverb/ParamGroupSerpentine.h"

namespace {

using S = ParamGroupSerpentine;

// The fields start at x 100 and y 10, not below a title line at y 35 as in the other table-built
// reverb editors.
constexpr PagePlace kMain[] = {Field({100, 10, 100}, S::SIZE_MULTIPLIER), Field({210, 10, 100}, S::SHADE)};
constexpr PagePlace kLocation[] = {
    Field({100, 10, 120}, S::LOCATION), Field({230, 10, 100}, S::POSITION), Field({100, 70, 120}, S::MATERIAL),
    Field({230, 70, 100}, S::DIFFUSION),
};
constexpr PagePlace kLevels[] = {Field({100, 10, 100}, S::WET_LEVEL), Field({210, 10, 100}, S::DRY_LEVEL)};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kLocation) && CheckPagePlaces(kLevels));

// Each panel starts where the one above ends: 70 + 80 = 150, then 150 + 145 = 295. A changed
// height moves the ones below.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 80}, "Main", kMain},
    {{10, 150, 0, 145}, "Location", kLocation},
    {{10, 295, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPage kPages[] = {{"Main", nullptr, true, kMainPanels}};

constexpr AlgoMeterStrip kInput[] = {{"", 0}};
constexpr AlgoMeters kMeters[] = {
    {"Input", 0, 10, 140, kInput},
    {"Output", 1, -210, 200},
};

// The four parameters of the Location panel stand in no row.
constexpr FaderRow kFaderPages[] = {
    {S::SIZE_MULTIPLIER, S::SHADE, S::WET_LEVEL, S::DRY_LEVEL, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kMeters, {kFaderPages, {}}, &AlgoBall::SetChannelsMono};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoSerpentineBall::AlgoSerpentineBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
