/*
 * Builds a one-page editor entirely from compile-time tables: fields are placed in panels, panels
 * on the page, and the page, the stereo meters and the fader rows go into one record. The
 * constructor only hands that record to AlgoTableBall, so a layout change is an edit to a table
 * here, and the static_asserts stop the build when a table fails its check.
 */
#include "algorithms/eq_fx_surround/AlgoObsidianBall.h"

#include "algorithms/eq_fx_surround/ParamGroupObsidian.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using O = ParamGroupObsidian;

constexpr PagePlace kDelay[] = {
    Field({10, 35, 90}, O::LEFT_DELAY), Field({110, 35, 90}, O::RIGHT_DELAY),
    Field({10, 95, 90}, O::HI_CUT_FREQ), Field({110, 95, 90}, O::HI_CUT_ATT),
};
constexpr PagePlace kFeedback[] = {
    Field({10, 35, 85}, O::FEEDBACK), Field({10, 95, 85}, O::FB_LO_CUT), Field({105, 95, 85}, O::FB_HI_CUT),
};
constexpr PagePlace kLevels[] = {Field({10, 30, 90}, O::IN_LEVEL), Field({110, 30, 90}, O::OUT_LEVEL)};
static_assert(CheckPagePlaces(kDelay) && CheckPagePlaces(kFeedback) && CheckPagePlaces(kLevels));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 210, 190}, "Delay", kDelay},
    {{230, 70, 0, 190}, "Feedback", kFeedback},
    {{10, 260, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPage kPages[] = {{"Main", nullptr, true, kMainPanels}};

// All nine fields of the page can be reached from these two rows; FADER_NONE fills the three slots
// left over.
constexpr FaderRow kFaderPages[] = {
    {O::LEFT_DELAY, O::RIGHT_DELAY, O::FEEDBACK, O::FB_LO_CUT, O::FB_HI_CUT, FADER_NONE},
    {O::HI_CUT_FREQ, O::HI_CUT_ATT, O::IN_LEVEL, O::OUT_LEVEL, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoObsidianBall::AlgoObsidianBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
