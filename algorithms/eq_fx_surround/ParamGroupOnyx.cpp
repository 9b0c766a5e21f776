/*
 * Supplies the dual delay's 23 rows as a constant table, shared by the constructor, which passes
 * it to the ParamTableGroup base, and by Rows(). The table's order differs from the id order, so a
 * row must be identified by its id: Feedback 1 sits at index 5 but has id 16. Id 3 has no row.
 */
#include "algorithms/eq_fx_surround/ParamGroupOnyx.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using X = ParamGroupOnyx;

// In the device's order; value-named rows stay continuous unless they switch.
constexpr ParamRow kRows[] = {
    Row(X::MIX, "Mix", 0, 100).Unit("%"),
    Row(X::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
    Row(X::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(X::DELAY_1, "Delay 1", 0, 2500).Unit("ms"),
    Row(X::DELAY_2, "Delay 2", 0, 2500).Unit("ms"),
    Row(X::FEEDBACK_1, "Feedback 1", -100, 100).Unit("%"),
    Row(X::FEEDBACK_2, "Feedback 2", -100, 100).Unit("%"),
    Row(X::X_FB_1_2, "X FB 1 > 2", -100, 100).Unit("%"),
    Row(X::X_FB_2_1, "X FB 2 > 1", -100, 100).Unit("%"),
    Row(X::HI_FB_ATT, "Hi FB Att", -80, 0, FORMAT_GAIN_DB),
    Row(X::LO_FB_ATT, "Lo FB Att", -80, 0, FORMAT_GAIN_DB),
    Row(X::LO_XOVER, "Lo Xover", 0, 30).Names(kFxFrequencyNames).Continuous(),
    Row(X::HI_XOVER, "Hi Xover", 0, 30).Names(kFxFrequencyNames).Continuous(),
    Row(X::HI_CUT_ATT, "Hi Cut Att", -80, 0, FORMAT_GAIN_DB),
    Row(X::HI_CUT_FREQ, "Hi Cut Freq", 14, 30).Names(kFxFrequencyNames).Continuous(),
    Row(X::LEVEL_1, "Level 1", -100, 0, FORMAT_GAIN_DB),
    Row(X::LEVEL_2, "Level 2", -100, 0, FORMAT_GAIN_DB),
    Row(X::PAN_1, "Pan 1", -50, 50, FORMAT_PAN).Unit("%"),
    Row(X::PAN_2, "Pan 2", -50, 50, FORMAT_PAN).Unit("%"),
    Row(X::SPEED, "Speed", 0, 40).Short("Mod. Speed").Names(kFxSpeedNames).Continuous(),
    Row(X::DEPTH, "Depth", 0, 100).Short("Mod. Depth").Unit("%"),
    Row(X::LFO_PHASE, "LFO Phase", 0, 2).Names(kFxLfoPhases),
    Row(X::PAN_INVERT, "Pan Invert", 0, 1).Names(kFxOffOn),
};
// Checked during compilation, so an edit to the rows that breaks the table's rules fails the
// build.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupOnyx::ParamGroupOnyx(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

// Static, so the table can be read without constructing a group; the span stays valid for the
// whole run because kRows has static storage.
std::span<const ParamRow> ParamGroupOnyx::Rows()
{
    return kRows;
}
