/*
 * Builds a two-page editor from compile-time tables: widget places make up panels, panels make up
 * pages, and the pages, the stereo meters and the fader rows are joined in one record for
 * AlgoTableBall. There is no run-time logic of its own, so a parameter moves by editing its place
 * and, if a fader carries it, its slot in the fader rows. The static_asserts check both kinds of
 * table at build time.
 */
#include "algorithms/eq_fx_surround/AlgoOnyxBall.h"

#include "algorithms/eq_fx_surround/ParamGroupOnyx.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using X = ParamGroupOnyx;

// The delay-line panel has no title: its two labels head the rows of the two lines.
constexpr PagePlace kDelayLines[] = {
    Text({10, 5, 280, 20}, "Delay Line 1").Font(UiTheme::FONT_BOLD_16),
    Field({10, 35, 90}, X::DELAY_1), Field({110, 35, 85}, X::LEVEL_1), Field({205, 35, 85}, X::PAN_1),
    Text({10, 95, 280, 20}, "Delay Line 2").Font(UiTheme::FONT_BOLD_16),
    Field({10, 125, 90}, X::DELAY_2), Field({110, 125, 85}, X::LEVEL_2), Field({205, 125, 85}, X::PAN_2),
};
constexpr PagePlace kDelayEq[] = {Field({10, 35, 90}, X::HI_CUT_FREQ), Field({10, 95, 90}, X::HI_CUT_ATT)};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 90}, X::MIX), Field({110, 35, 90}, X::IN_LEVEL), Field({210, 35, 90}, X::OUT_LEVEL),
    Field({330, 35, 80}, X::PAN_INVERT),
};
constexpr PagePlace kFeedback[] = {
    Field({10, 35, 85}, X::FEEDBACK_1), Field({105, 35, 85}, X::FEEDBACK_2),
    Field({10, 95, 85}, X::X_FB_1_2), Field({105, 95, 85}, X::X_FB_2_1),
};
constexpr PagePlace kFeedbackEq[] = {
    Field({10, 35, 90}, X::LO_FB_ATT), Field({110, 35, 90}, X::HI_FB_ATT),
    Field({10, 95, 90}, X::LO_XOVER), Field({110, 95, 90}, X::HI_XOVER),
};
constexpr PagePlace kModulation[] = {
    Field({10, 35, 90}, X::SPEED), Field({110, 35, 90}, X::DEPTH), Field({210, 35, 90}, X::LFO_PHASE),
};
static_assert(CheckPagePlaces(kDelayLines) && CheckPagePlaces(kDelayEq) && CheckPagePlaces(kLevels));
static_assert(CheckPagePlaces(kFeedback) && CheckPagePlaces(kFeedbackEq) && CheckPagePlaces(kModulation));

// Coordinates inside a place table count from its panel, while these rectangles count from the
// page. The field at (110, 35) of the panel at (10, 70) therefore stands at (120, 105) on the
// page.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 300, 200}, nullptr, kDelayLines},
    {{-110, 70, 110, 200}, "Delay EQ", kDelayEq},
    {{10, 270, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPanel kFeedbackPanels[] = {
    {{10, 10, 200, 200}, "Feedback", kFeedback},
    {{220, 10, 0, 200}, "Feedback EQ", kFeedbackEq},
    {{10, 210, 0, 0}, "Modulation", kModulation},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"FB", "Mod.", false, kFeedbackPanels},
};

// Twenty-one of the twenty-three page fields have a slot here. MIX and PAN_INVERT are set on the
// page only, and the last row ends with three empty slots.
constexpr FaderRow kFaderPages[] = {
    {X::DELAY_1, X::DELAY_2, X::FEEDBACK_1, X::FEEDBACK_2, X::LEVEL_1, X::LEVEL_2},
    {X::PAN_1, X::PAN_2, X::HI_CUT_FREQ, X::HI_CUT_ATT, X::IN_LEVEL, X::OUT_LEVEL},
    {X::X_FB_1_2, X::X_FB_2_1, X::LO_FB_ATT, X::HI_FB_ATT, X::LO_XOVER, X::HI_XOVER},
    {X::SPEED, X::DEPTH, X::LFO_PHASE, FADER_NONE, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoOnyxBall::AlgoOnyxBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
