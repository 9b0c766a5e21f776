/*
 * Lists a phaser's eight parameters as a constant table, has it checked at compile time and passes
 * it to the ParamTableGroup base.
 */
#include "algorithms/eq_fx_surround/ParamGroupSelenite.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using S = ParamGroupSelenite;

constexpr const char* const kOrders[] = {"4th", "8th", "12th"};
constexpr const char* const kFocus[] = {"Lo Freq", "Hi Freq"};

// In the device's order (In Level last).
constexpr ParamRow kRows[] = {
    Row(S::MIX, "Mix", 0, 100).Unit("%"),
    Row(S::SPEED, "Speed", 0, 40).Names(kFxSpeedNames).Continuous(),
    Row(S::DEPTH, "Depth", 0, 100).Unit("%"),
    Row(S::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(S::FEEDBACK, "Feedback", -100, 100).Unit("%"),
    Row(S::ORDER, "Order", 0, 2).Names(kOrders),
    Row(S::FOCUS, "Focus", 0, 1).Names(kFocus),
    Row(S::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
};
// Passing does not take id order: row 3 holds Out Level, id 4, and row 7 holds In Level, id 3, so
// a row's index must not be taken for its id.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupSelenite::ParamGroupSelenite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupSelenite::Rows()
{
    return kRows;
}
