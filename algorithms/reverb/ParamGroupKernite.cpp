/*
 * Lists the 38 rows of the Kernite reverb and tells the scape base class which of them hold the
 * room, the decay, the listening position and the two sources. Nothing is computed here: the base
 * gets the table and these ids through the constructor, and the table is checked at compile time.
 */
#include "algorithms/reverb/ParamGroupKernite.h"

#include "device/params/ParamTableCheck.h"

namespace {

using K = ParamGroupKernite;

constexpr const char* const kReverbTypeNames[] = {"Normal", "Colored"};
constexpr const char* const kOffOnNames[] = {"Off", "On"};
// The sources are not among the dependants of Location Type; they reach the base through
// kPositions instead.
constexpr ParamRef kLocationDependants[] = {{OWN_GROUP, K::MASTER_DECAY}, {OWN_GROUP, K::LISTENING_POS}};
constexpr int32_t kPositions[] = {K::SOURCE_1, K::SOURCE_2};

// Early Level and Reverb Level are indented with leading spaces in their full names, so Short
// gives the plain form. Both sources are held to the front positions, whereas Magnesite's sources
// range over 0..46.
constexpr ParamRow kRows[] = {
    Row(K::MASTER_DECAY, "Master Decay", 10, 290, FORMAT_DECAY_S),
    Row(K::REVERB_SIZE, "Reverb Size", 0, 15),
    Row(K::EARLY_START, "Early Start", 0, 100).Unit("%"),
    Row(K::PRE_DELAY, "Pre Delay", 0, 300).Unit("ms"),
    Row(K::EARLY_LEVEL, "      Early Level", -100, 0, FORMAT_GAIN_DB).Short("Early Level"),
    Row(K::REVERB_LEVEL, "      Reverb Level", -100, 0, FORMAT_GAIN_DB).Short("Reverb Level"),
    Row(K::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(K::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
    Row(K::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(K::LOCATION_TYPE, "Location Type", 0, 10).Labels(kScapeRoomPairs).Discrete().Dependants(kLocationDependants),
    Row(K::LISTENING_POS, "Listening Pos.", 0, 3).Discrete(),
    Row(K::SOURCE_1, "Source 1", ScapeTable::FIRST_FRONT, ScapeTable::LAST_FRONT).Discrete(),
    Row(K::SOURCE_2, "Source 2", ScapeTable::FIRST_FRONT, ScapeTable::LAST_FRONT).Discrete(),
    Row(K::EARLY_STOP, "Early Stop", 0, 100).Unit("%"),
    Row(K::REVERB_DIFFUSE, "Reverb Diffuse", -25, 25, FORMAT_OFFSET),
    Row(K::MOD_TYPE, "Modulation Type", 0, 9).Names(kScapeModTypeNames),
    Row(K::MOD_DEPTH, "Mod. Depth", 0, 200),
    Row(K::MOD_RATE, "Mod. Rate", -50, 50, FORMAT_OFFSET),
    Row(K::LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("ER Lo Color"),
    Row(K::HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("ER Hi Color"),
    Row(K::DECREASE, "Decrease", 0, 100).Unit("%").Short("ER Decrease"),
    Row(K::REVERB_TYPE, "Reverb Type", 0, 1).Names(kReverbTypeNames),
    Row(K::LO_CUT, "Lo Cut", 0, 80, FORMAT_FREQ),
    Row(K::LO_DAMP, "Lo Damp", -36, 0, FORMAT_GAIN_DB),
    Row(K::HI_CUT, "Hi Cut", 0, 240, FORMAT_FREQ),
    Row(K::HI_SOFTEN, "Hi Soften", -50, 50, FORMAT_OFFSET),
    Row(K::LO_DECAY, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(K::LOMID_DECAY, "LoMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(K::HIMID_DECAY, "HiMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(K::HI_DECAY, "Hi Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(K::LO_XOVER, "Lo Xover", 0, 112, FORMAT_FREQ),
    Row(K::MID_XOVER, "Mid Xover", 80, 160, FORMAT_FREQ),
    Row(K::HI_XOVER, "Hi Xover", 112, 240, FORMAT_FREQ),
    Row(K::DRY_PAN, "Dry Pan", 0, 1).Names(kOffOnNames),
    Row(K::REVERB_WIDTH, "Reverb Width", -10, 10),
    Row(K::REVERB_DELAY, "Reverb Delay", 0, 300).Unit("ms"),
    Row(K::REVERB_MUTE, "", 0, 1),
    Row(K::EARLY_MUTE, "", 0, 1),
};
static_assert(CheckParamTable(kRows));

}  // namespace

// The ids in braces are told apart by order alone: room, decay, listening position, then the
// sources. The first three share one enum type, so swapping two of them would still compile.
// Magnesite adds an output mode as a fifth entry; this reverb has no such row.
ParamGroupKernite::ParamGroupKernite(uint8_t type, uint8_t group)
    : ParamGroupScape(type, group, kRows, {LOCATION_TYPE, MASTER_DECAY, LISTENING_POS, kPositions})
{
}

std::span<const ParamRow> ParamGroupKernite::Rows()
{
    return kRows;
}
