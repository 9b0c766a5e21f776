/*
 * Describes the parameters of a 5.1/6.1 reverb as one constexpr table of ids, labels, ranges and
 * number formats. The constructor hands that table to ParamGroupScape together with the ids of the
 * room, decay and variation rows, and the base class answers queries from it, limiting Master
 * Decay and Variation by the room that Location Type selects. Where one parameter's limit moves
 * with another, the row that causes the change lists the affected ids as dependants. The table is
 * constant, so the code here holds no state that changes.
 */
#include "algorithms/reverb/ParamGroupOlivine.h"

#include "device/params/ParamTableCheck.h"

namespace {

using O = ParamGroupOlivine;

// A value is its place in the list, so 1 reads "6.1" and has to stay equal to FORMAT_61, which the
// range condition below tests.
constexpr const char* const kFormatNames[] = {"5.1", "6.1"};
// Four names for the row's range 0..3; a name added here needs the row's maximum raised with it.
constexpr const char* const kCenterNames[] = {"Off", "On", "Pseudo On", "Reverb Only"};
constexpr const char* const kReverbTypeNames[] = {"Normal", "Colored"};
constexpr const char* const kFrontRestrictionNames[] = {"22 deg.", "30 deg.", "45 deg.", "90 deg."};
constexpr const char* const kSurroundRestrictionNames[] = {"90 deg.", "115 deg."};
// A new room moves both maxima: ParamGroupScape::GetParamMax takes the decay limit from the room,
// and for Variation the room's number of listening positions minus one.
constexpr ParamRef kLocationDependants[] = {{OWN_GROUP, O::MASTER_DECAY}, {OWN_GROUP, O::VARIATION}};
// Fr. Restriction's maximum follows the format, so a change of the format refreshes its range.
constexpr ParamRef kFormatDependants[] = {{OWN_GROUP, O::FR_RESTRICTION}};
// Both bounds are FORMAT_61, so the condition holds for that one value.
constexpr ParamCondition kWith61[] = {WhenValue(OWN_GROUP, O::OUTPUT_FORMAT, O::FORMAT_61, O::FORMAT_61)};
constexpr ParamRangeCase kFrontRestrictionRanges[] = {{kWith61, Fixed(0), Fixed(1)}};

// Rows do not follow id order: CENTER_SURR, id 57, stands between SURR_LEVEL and IN_LEVEL, so a
// row's index is not its id. Ids 35 to 56 are the two filter blocks, a block's base plus a BlockId
// offset: the surround Mid Xover is 46 + 9 = 55. Both blocks use long labels such as "Lo Decay",
// and Short tells them apart. Location Type needs its labels and Discrete together, or PairsOf in
// the base class returns no value list for it.
constexpr ParamRow kRows[] = {
    Row(O::MASTER_DECAY, "Master Decay", 10, 290, FORMAT_DECAY_S),
    Row(O::REVERB_SIZE, "Reverb Size", 0, 15),
    Row(O::EARLY_START, "Early Start", 0, 100).Unit("%"),
    Row(O::PRE_DELAY, "Pre Delay", 0, 300).Unit("ms"),
    Row(O::EARLY_LEVEL, "Early Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::REVERB_LEVEL, "Reverb Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::FR_LR_LEVEL, "Fr. LR Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::CENTER_LEVEL, "Center Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::SURR_LEVEL, "Surr. Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::CENTER_SURR, "Center Surr.", -100, 0, FORMAT_GAIN_DB),
    Row(O::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(O::LOCATION_TYPE, "Location Type", 0, 10).Labels(kScapeRoomPairs).Discrete().Dependants(kLocationDependants),
    Row(O::VARIATION, "Variation", 0, 3).Discrete(),
    Row(O::EARLY_STOP, "Early Stop", 0, 100).Unit("%"),
    Row(O::OUTPUT_FORMAT, "Output Format", 0, 1).Names(kFormatNames).Dependants(kFormatDependants),
    Row(O::CENTER_CHANNEL, "Center Channel", 0, 3).Names(kCenterNames),
    Row(O::REV_DIFFUSE, "Rev. Diffuse", -25, 25, FORMAT_OFFSET).Short("Reverb Diffuse"),
    Row(O::C_DECAY, "Center", 10, 200, FORMAT_HUNDREDTHS).Short("C Decay"),
    Row(O::L_DECAY, "Left", 10, 200, FORMAT_HUNDREDTHS).Short("L Decay"),
    Row(O::R_DECAY, "Right", 10, 200, FORMAT_HUNDREDTHS).Short("R Decay"),
    Row(O::SL_DECAY, "Left Surround", 10, 200, FORMAT_HUNDREDTHS).Short("SL Decay"),
    Row(O::SR_DECAY, "Right Surround", 10, 200, FORMAT_HUNDREDTHS).Short("SR Decay"),
    Row(O::MOD_TYPE, "Modulation Type", 0, 9).Names(kScapeModTypeNames),
    Row(O::MOD_DEPTH, "Mod. Depth", 0, 200),
    Row(O::MOD_RATE, "Mod. Rate", -50, 50, FORMAT_OFFSET),
    Row(O::ER_LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("ER Lo Color"),
    Row(O::ER_HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("ER Hi Color"),
    Row(O::ER_FR_LEVEL, "Fr. Level", -100, 0, FORMAT_GAIN_DB).Short("ER Fr. Level"),
    Row(O::ER_SURR_LEVEL, "Surr. Level", -100, 0, FORMAT_GAIN_DB).Short("ER Surr. Level"),
    Row(O::ER_DECREASE, "ER Decrease", 0, 100).Unit("%").Short("ER Decrease"),
    Row(O::REVERB_TYPE, "Reverb Type", 0, 1).Names(kReverbTypeNames),
    Row(O::FR_RESTRICTION, "Fr. Restriction", 0, 3).Names(kFrontRestrictionNames).Ranges(kFrontRestrictionRanges),
    Row(O::SURR_RESTRICTION, "Surr. Restriction", 0, 1).Names(kSurroundRestrictionNames),
    Row(O::LINK, "Link", 0, 1),
    Row(35, "Fr. Lo Cut", 0, 80, FORMAT_FREQ).Short("Fr. Lo Cut"),
    Row(36, "Fr. Lo Damp", -36, 0, FORMAT_GAIN_DB).Short("Fr. Lo Damp"),
    Row(37, "Fr. Hi Cut", 0, 240, FORMAT_FREQ).Short("Fr. Hi Cut"),
    Row(38, "Fr. Hi Soften", -50, 50, FORMAT_OFFSET).Short("Fr. Hi Soften"),
    Row(39, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Fr. Lo Decay"),
    Row(40, "LoMid Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Fr. LoMid Decay"),
    Row(41, "HiMid Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Fr. HiMid Decay"),
    Row(42, "Hi Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Fr. Hi Decay"),
    Row(43, "Lo Xover", 0, 112, FORMAT_FREQ).Short("Fr. Lo Xover"),
    Row(44, "Mid Xover", 80, 160, FORMAT_FREQ).Short("Fr. Mid Xover"),
    Row(45, "Hi Xover", 112, 240, FORMAT_FREQ).Short("Fr. Hi Xover"),
    Row(46, "Surr. Lo Cut", 0, 80, FORMAT_FREQ).Short("Surr. Lo Cut"),
    Row(47, "Surr. Lo Damp", -36, 0, FORMAT_GAIN_DB).Short("Surr. Lo Damp"),
    Row(48, "Surr. Hi Cut", 0, 240, FORMAT_FREQ).Short("Surr. Hi Cut"),
    Row(49, "Surr.Hi Soften", -50, 50, FORMAT_OFFSET).Short("Surr. Hi Soften"),
    Row(50, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Surr. Lo Decay"),
    Row(51, "LoMid Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Surr. LoMid Decay"),
    Row(52, "HiMid Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Surr. HiMid Decay"),
    Row(53, "Hi Decay", 1, 250, FORMAT_HUNDREDTHS).Short("Surr. Hi Decay"),
    Row(54, "Lo Xover", 0, 112, FORMAT_FREQ).Short("Surr. Lo Xover"),
    Row(55, "Mid Xover", 80, 160, FORMAT_FREQ).Short("Surr. Mid Xover"),
    Row(56, "Hi Xover", 112, 240, FORMAT_FREQ).Short("Surr. Hi Xover"),
};
// Evaluated at compile time, so a table that the check rejects stops the build.
static_assert(CheckParamTable(kRows));

}  // namespace

// Variation takes the role of the listening position in the base class: in a room with three
// positions its maximum is 2.
ParamGroupOlivine::ParamGroupOlivine(uint8_t type, uint8_t group)
    : ParamGroupScape(type, group, kRows, {LOCATION_TYPE, MASTER_DECAY, VARIATION})
{
}

// Static, so the table can be read without a group object.
std::span<const ParamRow> ParamGroupOlivine::Rows()
{
    return kRows;
}
