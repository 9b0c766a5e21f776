/*
 * Supplies the delay's nine parameter rows as a constant table, which the constructor hands to the
 * ParamTableGroup base and Rows() exposes without an instance. A row's position is not its id:
 * Left Delay, id 4, comes first and In Level, id 1, last.
 */
#include "algorithms/eq_fx_surround/ParamGroupObsidian.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using O = ParamGroupObsidian;

// In the device's order; value-named rows stay continuous.
constexpr ParamRow kRows[] = {
    Row(O::LEFT_DELAY, "Left Delay", 0, 2500).Unit("ms"),
    Row(O::RIGHT_DELAY, "Right Delay", 0, 2500).Unit("ms"),
    Row(O::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::FEEDBACK, "Feedback", 0, 99).Unit("%"),
    Row(O::FB_HI_CUT, "FB Hi Cut", 0, 4).Names(kFxFeedbackHiCut).Continuous(),
    Row(O::FB_LO_CUT, "FB Lo Cut", 0, 4).Names(kFxFeedbackLoCut).Continuous(),
    Row(O::HI_CUT_ATT, "Hi Cut Att", -80, 0, FORMAT_GAIN_DB),
    Row(O::HI_CUT_FREQ, "Hi Cut Freq", 14, 30).Names(kFxFrequencyNames).Continuous(),
    Row(O::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
};
// Evaluated by the compiler, so a table that CheckParamTable rejects stops the build.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupObsidian::ParamGroupObsidian(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupObsidian::Rows()
{
    return kRows;
}
