/*
 * Describes the Galena pitch shifter purely as data for the shared pitch shifter base. The field
 * tables are grouped into panels, the panels into pages, and the pages, meters and fader rows into
 * kRecord; kRules tells the base which fields depend on the pitch mode and the effect mode. The
 * constructor hands over both, and they have static storage, so they stay valid for as long as an
 * editor exists. Adding a field means touching its panel table and, where it applies, a fader row
 * and a linked or effect list.
 */
#include "algorithms/eq_fx_surround/AlgoGalenaBall.h"

#include "algorithms/eq_fx_surround/ParamGroupGalena.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using G = ParamGroupGalena;

constexpr PagePlace kOperation[] = {Field({10, 35, 110}, G::PITCH_MODE)};
constexpr PagePlace kInputLevels[] = {Field({10, 35, 90}, G::IN_LEVEL_L), Field({110, 35, 90}, G::IN_LEVEL_R)};
constexpr PagePlace kOutputLevels[] = {
    Field({10, 35, 90}, G::WET_LEVEL_L), Field({110, 35, 90}, G::WET_LEVEL_R),
    Field({10, 95, 90}, G::DRY_LEVEL_L), Field({110, 95, 90}, G::DRY_LEVEL_R),
};
constexpr PagePlace kPitch[] = {
    Field({10, 35, 120}, G::PITCH_L), Field({150, 35, 120}, G::PITCH_R), Field({320, 35, 90}, G::PITCH_UNIT),
};
constexpr PagePlace kSplicing[] = {
    Field({10, 35, 90}, G::MAX_DELAY_L), Field({110, 35, 90}, G::MAX_DELAY_R),
    Field({220, 35, 90}, G::SPLICE_L), Field({320, 35, 90}, G::SPLICE_R),
};
constexpr PagePlace kEffect[] = {Field({10, 10, 110}, G::EFFECT_MODE)};
constexpr PagePlace kDelay[] = {Field({10, 35, 85}, G::DELAY_L), Field({105, 35, 85}, G::DELAY_R)};
constexpr PagePlace kFeedbackLevels[] = {
    Field({10, 35, 85}, G::FEEDBACK_L), Field({105, 35, 85}, G::FEEDBACK_R),
    Field({10, 95, 85}, G::CROSS_L_TO_R), Field({105, 95, 85}, G::CROSS_R_TO_L),
};
constexpr PagePlace kFeedbackFilter[] = {
    Field({10, 35, 90}, G::FB_HI_CUT_L), Field({110, 35, 90}, G::FB_HI_CUT_R),
    Field({10, 95, 90}, G::FB_HI_ATT_L), Field({110, 95, 90}, G::FB_HI_ATT_R),
};
// Layout mistakes that CheckPagePlaces can detect stop the build here; a new field table has to be
// added to one of these lines to be covered.
static_assert(CheckPagePlaces(kOperation) && CheckPagePlaces(kInputLevels) && CheckPagePlaces(kOutputLevels));
static_assert(CheckPagePlaces(kPitch) && CheckPagePlaces(kSplicing) && CheckPagePlaces(kEffect));
static_assert(CheckPagePlaces(kDelay) && CheckPagePlaces(kFeedbackLevels) && CheckPagePlaces(kFeedbackFilter));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 130, 0}, "Operation", kOperation},
    {{150, 70, 280, 120}, "Input Levels", kInputLevels},
    {{150, 190, 280, 0}, "Output Levels", kOutputLevels},
};
constexpr AlgoPanel kPitchPanels[] = {
    {{10, 10, 0, 260}, "Pitch", kPitch},
    {{10, 270, 0, 0}, "Pitch Splicing", kSplicing},
};
constexpr AlgoPanel kEffectPanels[] = {
    {{10, 10, 0, 85}, nullptr, kEffect},
    {{10, 95, 0, 110}, "Delay", kDelay},
    {{10, 205, 200, 0}, "Feedback levels", kFeedbackLevels},
    {{220, 205, 210, 0}, "Feedback filter", kFeedbackFilter},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Pitch", nullptr, false, kPitchPanels},
    {"Effect", nullptr, false, kEffectPanels},
};

// Each row is one fader page of six faders, filled up with FADER_NONE. The mode and unit fields
// and the splicing fields are on no row and can be set on the pages only.
constexpr FaderRow kFaderPages[] = {
    {G::PITCH_L, G::PITCH_R, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
    {G::IN_LEVEL_L, G::IN_LEVEL_R, G::WET_LEVEL_L, G::WET_LEVEL_R, G::DRY_LEVEL_L, G::DRY_LEVEL_R},
    {G::DELAY_L, G::DELAY_R, G::FEEDBACK_L, G::FEEDBACK_R, G::CROSS_L_TO_R, G::CROSS_R_TO_L},
    {G::FB_HI_CUT_L, G::FB_HI_CUT_R, G::FB_HI_ATT_L, G::FB_HI_ATT_R, FADER_NONE, FADER_NONE},
};
// The remaining members keep the defaults of AlgoEditorRecord.
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

// Right-channel fields of the Main page that the linked mode governs. IN_LEVEL_R is left out, so
// linking does not list it here.
constexpr int32_t kMainLinked[] = {G::WET_LEVEL_R, G::DRY_LEVEL_R};
constexpr int32_t kPitchLinked[] = {G::PITCH_R, G::MAX_DELAY_R, G::SPLICE_R};
// All the fields of the Effect page except EFFECT_MODE itself, which has to stay usable to switch
// the effect on again.
constexpr int32_t kEffectFields[] = {
    G::DELAY_L, G::DELAY_R, G::FEEDBACK_L, G::FEEDBACK_R, G::CROSS_L_TO_R, G::CROSS_R_TO_L,
    G::FB_HI_CUT_L, G::FB_HI_CUT_R, G::FB_HI_ATT_L, G::FB_HI_ATT_R,
};
// Ties the lists to their parameters: the pitch pair with its unit and range, the mode with its
// linked test, and the effect mode with its enabling value. The test takes every mode above
// MODE_DUAL as linked, so a mode added after it would count as linked too. The initialisers are
// positional and must keep the order of PitchShifterRules.
constexpr PitchShifterRules kRules{
    {{G::PITCH_L, G::PITCH_R}, G::PITCH_UNIT, G::PITCH_MIN, G::PITCH_MAX},
    G::PITCH_MODE,
    [](int32_t mode) { return mode > G::MODE_DUAL; },
    kMainLinked,
    kPitchLinked,
    true,
    G::EFFECT_MODE,
    G::EFFECT_ENABLED,
    kEffectFields,
};

}  // namespace

AlgoGalenaBall::AlgoGalenaBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : PitchShifterBall(engine, presetType, algorithm, kRecord, kRules)
{
}
