/*
 * Lays out a two-page reverb editor entirely in constant tables, which the constructor passes to
 * the base class as one record. Device conditions on single panels, not on whole pages, let the
 * Finch unit and the other devices share both pages. Place tables and fader map are checked at
 * compile time.
 */
#include "algorithms/reverb/AlgoRealgarBall.h"

#include "algorithms/reverb/ParamGroupRealgar.h"
#include "device/DeviceType.h"

namespace {

using R = ParamGroupRealgar;

constexpr PagePlace kEnvelope[] = {
    Field({10, 35, 90}, R::PRE_DELAY), Field({110, 35, 90}, R::ATTACK), Field({210, 35, 90}, R::HOLD),
    Field({310, 35, 90}, R::RELEASE),
};
constexpr PagePlace kReverb[] = {Field({10, 35, 170}, R::STYLE), Field({190, 35, 90}, R::DIFFUSE)};
constexpr PagePlace kTwist[] = {Field({10, 35, 110}, R::TYPE), Field({130, 35, 90}, R::RATIO)};
constexpr PagePlace kWidth[] = {Field({10, 35, 90}, R::WIDTH)};
constexpr PagePlace kFrameLevels[] = {
    Field({10, 35, 90}, R::IN_LEVEL), Field({110, 35, 90}, R::OUT_LEVEL), Field({10, 95, 90}, R::DRY_LEVEL),
    Field({110, 95, 90}, R::WET_LEVEL),
};
constexpr PagePlace kFinchLevels[] = {Field({10, 35, 90}, R::DRY_LEVEL), Field({110, 35, 90}, R::WET_LEVEL)};
constexpr PagePlace kFilter[] = {Field({10, 35, 90}, R::LO_CUT), Field({110, 35, 90}, R::HI_CUT)};
// A place table added above must be added here too, or it goes unchecked.
static_assert(CheckPagePlaces(kEnvelope) && CheckPagePlaces(kReverb) && CheckPagePlaces(kTwist)
              && CheckPagePlaces(kWidth) && CheckPagePlaces(kFrameLevels) && CheckPagePlaces(kFinchLevels)
              && CheckPagePlaces(kFilter));

// Negative numbers count from the right edge: Twist ends 120 short of it and Width starts 110
// before it, which leaves a gap of 10.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 102}, "Envelope", kEnvelope},
    {{10, 172, 0, 102}, "Reverb", kReverb},
    {{10, 274, -120, 0}, "Twist", kTwist},
    {{-110, 274, 110, 0}, "Width", kWidth},
};
// The two Levels panels can share one rect because their device conditions exclude each other.
// Filter starts at 10 + 200 = 210, directly below either of them.
constexpr AlgoPanel kLevelPanels[] = {
    {.rect = {10, 10, 0, 200}, .title = "Levels", .places = kFrameLevels, .skipOn = DEVICE_FINCH},
    {.rect = {10, 10, 0, 200}, .title = "Levels", .places = kFinchLevels, .onlyOn = DEVICE_FINCH},
    {{10, 210, 0, 0}, "Filter", kFilter},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Level", nullptr, false, kLevelPanels},
};

constexpr AlgoMeterStrip kInput[] = {{"", 0}};
constexpr AlgoMeters kMeters[] = {
    {"Input", 0, 10, 140, kInput},
    {"Output", 1, -210, 200},
};

// The rows are not split by device, so they also name IN_LEVEL and OUT_LEVEL, which the Finch
// panel does not show.
constexpr FaderRow kFaderPages[] = {
    {R::IN_LEVEL, R::OUT_LEVEL, R::DRY_LEVEL, R::WET_LEVEL, FADER_NONE, FADER_NONE},
    {R::PRE_DELAY, R::ATTACK, R::HOLD, R::RELEASE, R::LO_CUT, R::HI_CUT},
    {R::STYLE, R::DIFFUSE, R::RATIO, R::WIDTH, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kMeters, {kFaderPages, {}}, &AlgoBall::SetChannelsMono,
                                   &AlgoBall::SetChannelsStereo, 420};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

// The record has static storage, so it outlives every editor built on it.
AlgoRealgarBall::AlgoRealgarBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
