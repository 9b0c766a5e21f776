/*
 * Defines the eight-channel pitch shifter's rows as a compile-time table for the base class. Two
 * unit parameters change how others are shown: one serves both pitches, the other the additional
 * delay. Each such link is stated from both ends.
 */
#include "algorithms/eq_fx_surround/ParamGroupGypsum.h"

#include "algorithms/eq_fx_surround/FxValueNames.h"
#include "device/params/ParamTableCheck.h"

namespace {

using G = ParamGroupGypsum;

constexpr const char* const kModes[] = {"Link", "Split"};
constexpr const char* const kDelayUnits[] = {"ms", "24 fps", "25 fps", "30 fps", "30 Dfps"};
// Goes on the pitch units row, while kReadsPitchUnits goes on the pitch rows. A pitch missing from
// either list would have only half of the link.
constexpr ParamRef kPitches[] = {{OWN_GROUP, G::PITCH_1}, {OWN_GROUP, G::PITCH_2}};
constexpr ParamRef kAdditionalDelay[] = {{OWN_GROUP, G::ADDITIONAL_DELAY}};
constexpr ParamRef kReadsPitchUnits[] = {{OWN_GROUP, G::PITCH_UNITS}};
// Paired with kAdditionalDelay in the same way; the percentage delays do not read this unit.
constexpr ParamRef kReadsDelayUnits[] = {{OWN_GROUP, G::DELAY_UNITS}};

constexpr ParamRow Level(int32_t id, const char* name)
{
    return Row(id, name, 0, 100, FORMAT_GAIN_DB_MINUS_100);
}
constexpr ParamRow Pitch(int32_t id, const char* name)
{
    return Row(id, name, G::PITCH_MIN, G::PITCH_MAX, FORMAT_PITCH).Reads(kReadsPitchUnits);
}
constexpr ParamRow Percent(int32_t id, const char* name, const char* shortName)
{
    // The short name is a separate argument because it says more than the full one here, as with
    // "Delay 1-4" and "Max Delay 1-4".
    return Row(id, name, 0, 100).Short(shortName).Unit("%");
}

// In the device's order (Mode after the additional delay).
constexpr ParamRow kRows[] = {
    Level(G::IN_LEVEL, "Input Level"),
    Level(G::DRY_LEVEL, "Dry Output Level"),
    Level(G::WET_LEVEL, "Wet Output Level"),
    Pitch(G::PITCH_1, "Pitch 1-4"),
    Pitch(G::PITCH_2, "Pitch 5-8"),
    Percent(G::DELAY_1, "Delay 1-4", "Max Delay 1-4"),
    Percent(G::DELAY_2, "Delay 5-8", "Max Delay 5-8"),
    Percent(G::SPLICE_1, "Splice 1-4", "Splice Size 1-4"),
    Percent(G::SPLICE_2, "Splice 5-8", "Splice Size 5-8"),
    Row(G::ADDITIONAL_DELAY, "Additional Delay", 0, 310, FORMAT_FRAME_DELAY).Reads(kReadsDelayUnits),
    Row(G::MODE, "Mode", 0, 1).Names(kModes),
    Row(G::PITCH_UNITS, "Pitch Units", 0, 2).Names(kFxPitchUnitNames).Dependants(kPitches),
    Row(G::DELAY_UNITS, "Delay Units", 0, 4).Names(kDelayUnits).Dependants(kAdditionalDelay),
};
// Mode has id 3 but follows id 10 and the table still passes, so rows need not be in ascending id
// order. Look a parameter up by id, not by position.
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupGypsum::ParamGroupGypsum(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupGypsum::Rows()
{
    return kRows;
}
