/*
 * Supplies the constant parameter table of a 5.1 reverb and connects it to the room logic of
 * ParamGroupScape. The base class looks up rows in the table and, for Master Decay and Variation,
 * replaces the row's maximum with that of the room set in Location Type. That works only while the
 * ids given to the constructor and the dependants of Location Type name the same two parameters.
 */
#include "algorithms/reverb/ParamGroupPumice.h"

#include "device/params/ParamTableCheck.h"

namespace {

using P = ParamGroupPumice;

// Unlike Location Type, Output Format has no dependants: no range in this table is tied to it.
constexpr const char* const kFormatNames[] = {"5.1 Music", "5.1 Cinema"};
// The list ends at value 2, matching the row's maximum.
constexpr const char* const kCenterNames[] = {"Off", "On", "Pseudo On"};
// These two ids are also passed to the constructor; the base class computes their maxima from the
// room, so they have to be refreshed when it changes.
constexpr ParamRef kLocationDependants[] = {{OWN_GROUP, P::MASTER_DECAY}, {OWN_GROUP, P::VARIATION}};

// Rows ascend by id, but id 19 is skipped, so from there on the index lags by one: FR_ER_LO, id
// 20, is the row at index 19. Front and surround colours share long labels such as "Early Lo
// Color"; the short names "Fr. ER Lo Color" and "Sr. ER Lo Color" keep them distinct. Variation's
// 0..3 is the fallback for when no room is found.
constexpr ParamRow kRows[] = {
    Row(P::MASTER_DECAY, "Master Decay", 10, 290, FORMAT_DECAY_S),
    Row(P::REVERB_SIZE, "Reverb Size", 0, 15),
    Row(P::LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("Master Lo Color"),
    Row(P::HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("Master Hi Color"),
    Row(P::PRE_DELAY, "Pre Delay", 0, 150).Unit("ms"),
    Row(P::EARLY_START, "Early Start", 0, 100).Unit("%"),
    Row(P::EARLY_LEVEL, "Early Level", -100, 0, FORMAT_GAIN_DB),
    Row(P::REVERB_LEVEL, "Reverb Level", -100, 0, FORMAT_GAIN_DB),
    Row(P::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(P::FRONT_LEVEL, "Front Level", -100, 0, FORMAT_GAIN_DB).Short("Wet Front Level"),
    Row(P::CENTER_LEVEL, "Center Level", -100, 0, FORMAT_GAIN_DB).Short("Wet Center Level"),
    Row(P::SURR_LEVEL, "Surr. Level", -100, 0, FORMAT_GAIN_DB).Short("Wet Surr. Level"),
    Row(P::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
    Row(P::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(P::LOCATION_TYPE, "Location Type", 0, 10).Labels(kScapeRoomPairs).Discrete().Dependants(kLocationDependants),
    Row(P::VARIATION, "Variation", 0, 3).Discrete(),
    Row(P::EARLY_SIZE, "Early Size", 0, 100).Unit("%"),
    Row(P::OUTPUT_FORMAT, "Output Format", 0, 1).Names(kFormatNames),
    Row(P::CENTER_CHANNEL, "Center Channel", 0, 2).Names(kCenterNames),
    Row(P::FR_ER_LO, "Early Lo Color", -50, 50, FORMAT_OFFSET).Short("Fr. ER Lo Color"),
    Row(P::FR_ER_HI, "Early Hi Color", -50, 50, FORMAT_OFFSET).Short("Fr. ER Hi Color"),
    Row(P::SR_ER_LO, "Early Lo Color", -50, 50, FORMAT_OFFSET).Short("Sr. ER Lo Color"),
    Row(P::SR_ER_HI, "Early Hi Color", -50, 50, FORMAT_OFFSET).Short("Sr. ER Hi Color"),
    Row(P::FR_REV_LO, "Reverb Lo Color", -50, 50, FORMAT_OFFSET).Short("Fr. Rev. Lo Color"),
    Row(P::FR_REV_MID, "Reverb Mid Color", -50, 50, FORMAT_OFFSET).Short("Fr. Rev. Mid Color"),
    Row(P::FR_REV_HI, "Reverb Hi Color", -50, 50, FORMAT_OFFSET).Short("Fr. Rev. Hi Color"),
    Row(P::SR_REV_LO, "Reverb Lo Color", -50, 50, FORMAT_OFFSET).Short("Sr. Rev. Lo Color"),
    Row(P::SR_REV_MID, "Reverb Mid Color", -50, 50, FORMAT_OFFSET).Short("Sr. Rev. Mid Color"),
    Row(P::SR_REV_HI, "Reverb Hi Color", -50, 50, FORMAT_OFFSET).Short("Sr. Rev. Hi Color"),
    Row(P::C_DECAY, "Center", 10, 200, FORMAT_HUNDREDTHS).Short("C Decay"),
    Row(P::L_DECAY, "Left", 10, 200, FORMAT_HUNDREDTHS).Short("L Decay"),
    Row(P::R_DECAY, "Right", 10, 200, FORMAT_HUNDREDTHS).Short("R Decay"),
    Row(P::SL_DECAY, "Left Surround", 10, 200, FORMAT_HUNDREDTHS).Short("SL Decay"),
    Row(P::SR_DECAY, "Right Surround", 10, 200, FORMAT_HUNDREDTHS).Short("SR Decay"),
    Row(P::MOD_TYPE, "Modulation Type", 0, 9).Names(kScapeModTypeNames),
    Row(P::MOD_DEPTH, "Mod. Depth", 0, 200),
    Row(P::MOD_RATE, "Mod. Rate", -50, 50, FORMAT_OFFSET),
};
// Checks the table during the build, before any group can be created from it.
static_assert(CheckParamTable(kRows));

}  // namespace

// The ids go in as room, decay and listening position, the last filled by Variation; swapping two
// of them would put a room's limit on the wrong row.
ParamGroupPumice::ParamGroupPumice(uint8_t type, uint8_t group)
    : ParamGroupScape(type, group, kRows, {LOCATION_TYPE, MASTER_DECAY, VARIATION})
{
}

std::span<const ParamRow> ParamGroupPumice::Rows()
{
    // The span points at a constexpr array with static storage and stays valid for the whole run.
    return kRows;
}
