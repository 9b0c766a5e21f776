/*
 * Defines the stereo pitch shifter's rows as a compile-time table and passes it to the base class.
 * Small helpers keep the range and format of repeated left and right rows identical. The pitch
 * rows and the pitch unit row refer to each other, because the unit decides how a pitch is shown.
 */
#include "algorithms/eq_fx_surround/ParamGroupGalena.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using G = ParamGroupGalena;

// Labels pair a value with its text, which suits modes numbered 63 and 64. The null text marks the
// end, not the 0 beside it, since 0 is a real value in the effect mode labels.
constexpr ParamValueLabel kPitchModes[] = {{G::MODE_DUAL, "Dual"}, {G::MODE_LINKED, "Stereo Linked"}, {0, nullptr}};
constexpr int32_t kPitchModeValues[] = {G::MODE_DUAL, G::MODE_LINKED};
// The device lists "Disabled" first.
constexpr ParamValueLabel kEffectModes[] = {{1, "Disabled"}, {G::EFFECT_ENABLED, "Enabled"}, {0, nullptr}};
// Gives the order of choices, which here runs against the numeric order: 1 comes before 0.
constexpr int32_t kEffectModeValues[] = {1, G::EFFECT_ENABLED};
// The reverse of kReadsUnit: the unit row names the pitches that depend on it, and each pitch
// names the unit it reads. Keep both directions in step when adding a pitch.
constexpr ParamRef kPitches[] = {{OWN_GROUP, G::PITCH_L}, {OWN_GROUP, G::PITCH_R}};
constexpr ParamRef kReadsUnit[] = {{OWN_GROUP, G::PITCH_UNIT}};

constexpr ParamRow Percent(int32_t id, const char* name)
{
    return Row(id, name, 0, 100).Unit("%");
}
constexpr ParamRow Level(int32_t id, const char* name)
{
    // The feedback attenuation rows share this format but start at 20, so they are written out
    // instead of using this helper.
    return Row(id, name, 0, 100, FORMAT_GAIN_DB_MINUS_100);
}
constexpr ParamRow Pitch(int32_t id, const char* name)
{
    return Row(id, name, G::PITCH_MIN, G::PITCH_MAX, FORMAT_PITCH).Reads(kReadsUnit);
}

constexpr ParamRow kRows[] = {
    Percent(G::FEEDBACK_L, "Feedback L"),
    Percent(G::FEEDBACK_R, "Feedback R"),
    Percent(G::CROSS_L_TO_R, "Cross L to R"),
    Percent(G::CROSS_R_TO_L, "Cross R to L"),
    Row(G::DELAY_L, "Delay L", 0, 310).Unit("ms"),
    Row(G::DELAY_R, "Delay R", 0, 310).Unit("ms"),
    Row(G::FB_HI_CUT_L, "FB Hi Cut L", 0, 127, FORMAT_FREQ_OF_127),
    Row(G::FB_HI_CUT_R, "FB Hi Cut R", 0, 127, FORMAT_FREQ_OF_127),
    Row(G::FB_HI_ATT_L, "FB Hi Att. L", 20, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(G::FB_HI_ATT_R, "FB Hi Att. R", 20, 100, FORMAT_GAIN_DB_MINUS_100),
    Percent(G::MAX_DELAY_L, "Max Delay L"),
    Percent(G::MAX_DELAY_R, "Max Delay R"),
    Percent(G::SPLICE_L, "Splice Size L"),
    Percent(G::SPLICE_R, "Splice Size R"),
    Pitch(G::PITCH_L, "Pitch L"),
    Pitch(G::PITCH_R, "Pitch R"),
    Level(G::IN_LEVEL_L, "In Level L"),
    Level(G::IN_LEVEL_R, "In Level R"),
    Level(G::DRY_LEVEL_L, "Dry Level L"),
    Level(G::DRY_LEVEL_R, "Dry Level R"),
    Level(G::WET_LEVEL_L, "Wet Level L"),
    Level(G::WET_LEVEL_R, "Wet Level R"),
    Row(G::PITCH_MODE, "Pitch Mode", G::MODE_DUAL, G::MODE_LINKED).Labels(kPitchModes).List(kPitchModeValues).Discrete(),
    Row(G::EFFECT_MODE, "Effect Mode", 0, 1).Labels(kEffectModes).List(kEffectModeValues).Discrete(),
    Row(G::PITCH_UNIT, "Pitch Unit", 0, 2).Names(kFxPitchUnitNames).Dependants(kPitches),
};
// The table has 25 rows although the ids run to 26, because 16 and 17 have none; a row's position
// is therefore not its id.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupGalena::ParamGroupGalena(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupGalena::Rows()
{
    return kRows;
}
