/*
 * Describes the chorus as one compile-time table which the constructor passes to the base class.
 * Most value names come from lists in FxValueNames.h, so editing such a list can affect other
 * effects that use it.
 */
#include "algorithms/eq_fx_surround/ParamGroupLazuli.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using L = ParamGroupLazuli;

// In the device's order; value-named rows stay continuous unless they switch.
constexpr ParamRow kRows[] = {
    Row(L::MIX, "Mix", 0, 100).Unit("%"),
    Row(L::SPEED, "Speed", 0, 40).Names(kFxSpeedNames).Continuous(),
    Row(L::DEPTH, "Depth", 0, 100).Unit("%"),
    Row(L::GOLDEN_RATIO, "Golden Ratio", 0, 1).Names(kFxOffOn),
    Row(L::DELAY, "Delay", 1, 670).Unit("ms"),
    Row(L::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(L::PHASE_INVERT, "Phase Invert", 0, 1).Names(kFxOffOn),
    Row(L::FEEDBACK, "Feedback", 0, 99).Unit("%"),
    Row(L::FB_HI_CUT, "FB Hi Cut", 0, 4).Names(kFxFeedbackHiCut).Continuous(),
    Row(L::FB_LO_CUT, "FB Lo Cut", 0, 4).Names(kFxFeedbackLoCut).Continuous(),
    Row(L::HI_CUT_ATT, "Hi Cut Att", -80, 0, FORMAT_GAIN_DB).Short("Delay Hi Cut Att"),
    Row(L::HI_CUT_FREQ, "Hi Cut Freq", 7, 30).Short("Delay Hi Cut Freq").Names(kFxFrequencyNames).Continuous(),
    Row(L::LFO_PHASE, "LFO Phase", 0, 2).Names(kFxLfoPhases),
    Row(L::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
};
// The 14 rows cover ids 2 to 16 without 9, so neither the row count nor a row's position gives an
// id. Mix, for example, is row 0 but id 2.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupLazuli::ParamGroupLazuli(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupLazuli::Rows()
{
    // Points at the same static array the constructor uses, so the span does not depend on any
    // group's lifetime.
    return kRows;
}
