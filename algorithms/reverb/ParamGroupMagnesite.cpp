/*
 * Describes the Magnesite reverb with four sources and limits its three master trims by the
 * sources' current levels. The table is joined from global, per-source and colour rows, and the
 * constructor names to the scape base class the rows for room, decay, listening position, source
 * positions and output mode. Dependant links run from each source's level to the matching trim,
 * because GetParamMax derives that trim's maximum from the loudest of the four. Other maximum
 * queries go on to the base class.
 */
#include "algorithms/reverb/ParamGroupMagnesite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <algorithm>

namespace {

using M = ParamGroupMagnesite;

constexpr const char* const kModeNames[] = {"5.1 Music", "5.1 Cinema", "Stereo"};
constexpr const char* const kCenterNames[] = {"Off", "On", "Pseudo On"};
constexpr const char* const kOffOnNames[] = {"Off", "On"};
// Stored the other way round from kOffOnNames: 0 is "On" and 1 is "Off", with "Off" first in the
// list. The closing pair also holds 0, so its null text is what sets it apart from "On".
constexpr ParamValueLabel kDrySignalPairs[] = {{1, "Off"}, {0, "On"}, {0, nullptr}};
// These must name the rows "Source 1" to "Source 4" below, ids 15, 25, 35 and 45. The array serves
// both the dependant lists and the constructor.
constexpr int32_t kPositions[] = {M::Of(0, M::S_POSITION), M::Of(1, M::S_POSITION), M::Of(2, M::S_POSITION),
                                  M::Of(3, M::S_POSITION)};
// Shared by Output Mode and Listening Pos., which both list the four source positions as
// dependants.
constexpr ParamRef kModeDependants[] = {
    {OWN_GROUP, kPositions[0]}, {OWN_GROUP, kPositions[1]}, {OWN_GROUP, kPositions[2]}, {OWN_GROUP, kPositions[3]},
};
// A room change concerns more than a mode change: the decay and the listening position as well as
// the four sources.
constexpr ParamRef kLocationDependants[] = {
    {OWN_GROUP, kPositions[0]}, {OWN_GROUP, kPositions[1]}, {OWN_GROUP, kPositions[2]}, {OWN_GROUP, kPositions[3]},
    {OWN_GROUP, M::MASTER_DECAY}, {OWN_GROUP, M::LISTENING_POS},
};
// One list per trim, used by all four sources. Raising the ER Level of a single source can lower
// the maximum of ER Trim, so each of the four rows has to carry the link.
constexpr ParamRef kErTrim[] = {{OWN_GROUP, M::ER_TRIM}};
constexpr ParamRef kReverbTrim[] = {{OWN_GROUP, M::REVERB_TRIM}};
constexpr ParamRef kDryTrim[] = {{OWN_GROUP, M::DRY_TRIM}};

// ER, Reverb and Dry Trim keep the static range -120..120 here; GetParamMax replaces just the
// upper end when a device is given.
constexpr ParamRow kGlobalRows[] = {
    Row(M::LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("Master Lo Color"),
    Row(M::HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("Master Hi Color"),
    Row(M::MASTER_DECAY, "Master Decay", 10, 290, FORMAT_DECAY_S),
    Row(M::REVERB_SIZE, "Reverb Size", 0, 15).Short("Master Rev. Size"),
    Row(M::ER_TRIM, "ER Trim", -120, 120, FORMAT_TENTH_DB).Short("Master ER Trim"),
    Row(M::REVERB_TRIM, "Reverb Trim", -120, 120, FORMAT_TENTH_DB).Short("Master Rev. Trim"),
    Row(M::DRY_TRIM, "Dry Trim", -120, 120, FORMAT_TENTH_DB),
    Row(M::OUTPUT_MODE, "Output Mode", 0, 2).Names(kModeNames).Dependants(kModeDependants),
    Row(M::CENTER_CHANNEL, "Center Channel", 0, 2).Names(kCenterNames),
    Row(M::DRY_SIGNAL, "Dry Signal", 0, 1).Labels(kDrySignalPairs).Discrete(),
    Row(M::DISTANCE_SIM, "Distance Sim.", 0, 1).Names(kOffOnNames),
    Row(M::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(M::LOCATION_TYPE, "Location Type", 0, 10).Labels(kScapeRoomPairs).Discrete().Dependants(kLocationDependants),
    Row(M::LISTENING_POS, "Listening Pos.", 0, 1).Discrete().Dependants(kModeDependants),
};
// Ten rows per source in the same order, so a field's id grows by 10 from one source to the next:
// ER Level is 21, 31, 41 and 51. ER, Reverb and Dry Level must stay adjacent and in the order of
// the three trims, since GetParamMax steps through them by offset. Full names such as "In Level"
// repeat across sources; the short names with S1 to S4 tell them apart.
constexpr ParamRow kSourceRows[] = {
    Row(14, "In Level", -100, 0, FORMAT_GAIN_DB).Short("S1 In Level"),
    Row(15, "Source 1", 0, 46).Short("S1 Position").Names(scapemaps::kPositionNames),
    Row(16, "Lo Color", -50, 50, FORMAT_OFFSET).Short("S1 Lo Color"),
    Row(17, "Hi Color", -50, 50, FORMAT_OFFSET).Short("S1 Hi Color"),
    Row(18, "Reverb Pos.", -50, 50, FORMAT_OFFSET).Short("S1 Reverb Pos."),
    Row(19, "ER Start", 0, 100).Unit("%").Short("S1 ER Start"),
    Row(20, "ER Stop", 0, 100).Unit("%").Short("S1 ER Stop"),
    Row(21, "ER Level", -100, 0, FORMAT_GAIN_DB).Short("S1 ER Level").Dependants(kErTrim),
    Row(22, "Reverb Level", -100, 0, FORMAT_GAIN_DB).Short("S1 Reverb Level").Dependants(kReverbTrim),
    Row(23, "Dry Level", -100, 0, FORMAT_GAIN_DB).Short("S1 Dry Level").Dependants(kDryTrim),
    Row(24, "In Level", -100, 0, FORMAT_GAIN_DB).Short("S2 In Level"),
    Row(25, "Source 2", 0, 46).Short("S2 Position").Names(scapemaps::kPositionNames),
    Row(26, "Lo Color", -50, 50, FORMAT_OFFSET).Short("S2 Lo Color"),
    Row(27, "Hi Color", -50, 50, FORMAT_OFFSET).Short("S2 Hi Color"),
    Row(28, "Reverb Pos.", -50, 50, FORMAT_OFFSET).Short("S2 Reverb Pos."),
    Row(29, "ER Start", 0, 100).Unit("%").Short("S2 ER Start"),
    Row(30, "ER Stop", 0, 100).Unit("%").Short("S2 ER Stop"),
    Row(31, "ER Level", -100, 0, FORMAT_GAIN_DB).Short("S2 ER Level").Dependants(kErTrim),
    Row(32, "Reverb Level", -100, 0, FORMAT_GAIN_DB).Short("S2 Reverb Level").Dependants(kReverbTrim),
    Row(33, "Dry Level", -100, 0, FORMAT_GAIN_DB).Short("S2 Dry Level").Dependants(kDryTrim),
    Row(34, "In Level", -100, 0, FORMAT_GAIN_DB).Short("S3 In Level"),
    Row(35, "Source 3", 0, 46).Short("S3 Position").Names(scapemaps::kPositionNames),
    Row(36, "Lo Color", -50, 50, FORMAT_OFFSET).Short("S3 Lo Color"),
    Row(37, "Hi Color", -50, 50, FORMAT_OFFSET).Short("S3 Hi Color"),
    Row(38, "Reverb Pos.", -50, 50, FORMAT_OFFSET).Short("S3 Reverb Pos."),
    Row(39, "ER Start", 0, 100).Unit("%").Short("S3 ER Start"),
    Row(40, "ER Stop", 0, 100).Unit("%").Short("S3 ER Stop"),
    Row(41, "ER Level", -100, 0, FORMAT_GAIN_DB).Short("S3 ER Level").Dependants(kErTrim),
    Row(42, "Reverb Level", -100, 0, FORMAT_GAIN_DB).Short("S3 Reverb Level").Dependants(kReverbTrim),
    Row(43, "Dry Level", -100, 0, FORMAT_GAIN_DB).Short("S3 Dry Level").Dependants(kDryTrim),
    Row(44, "In Level", -100, 0, FORMAT_GAIN_DB).Short("S4 In Level"),
    Row(45, "Source 4", 0, 46).Short("S4 Position").Names(scapemaps::kPositionNames),
    Row(46, "Lo Color", -50, 50, FORMAT_OFFSET).Short("S4 Lo Color"),
    Row(47, "Hi Color", -50, 50, FORMAT_OFFSET).Short("S4 Hi Color"),
    Row(48, "Reverb Pos.", -50, 50, FORMAT_OFFSET).Short("S4 Reverb Pos."),
    Row(49, "ER Start", 0, 100).Unit("%").Short("S4 ER Start"),
    Row(50, "ER Stop", 0, 100).Unit("%").Short("S4 ER Stop"),
    Row(51, "ER Level", -100, 0, FORMAT_GAIN_DB).Short("S4 ER Level").Dependants(kErTrim),
    Row(52, "Reverb Level", -100, 0, FORMAT_GAIN_DB).Short("S4 Reverb Level").Dependants(kReverbTrim),
    Row(53, "Dry Level", -100, 0, FORMAT_GAIN_DB).Short("S4 Dry Level").Dependants(kDryTrim),
};
// "Lo Color" and "Hi Color" also occur among the global and source rows; here too the short name
// says which is meant.
constexpr ParamRow kColorRows[] = {
    Row(M::REV_LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("Rev. Lo Color"),
    Row(M::REV_MID_COLOR, "Mid Color", -50, 50, FORMAT_OFFSET).Short("Rev. Mid Color"),
    Row(M::REV_HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("Rev. Hi Color"),
    Row(M::SURR_LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET).Short("Surr. Lo Color"),
    Row(M::SURR_MID_COLOR, "Mid Color", -50, 50, FORMAT_OFFSET).Short("Surr. Mid Color"),
    Row(M::SURR_HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET).Short("Surr. Hi Color"),
    Row(M::CENTER_DECAY, "Center Decay", 10, 200, FORMAT_HUNDREDTHS),
    Row(M::LFR_DECAY, "LFr Decay", 10, 200, FORMAT_HUNDREDTHS),
    Row(M::RFR_DECAY, "RFr Decay", 10, 200, FORMAT_HUNDREDTHS),
    Row(M::LSR_DECAY, "LSr Decay", 10, 200, FORMAT_HUNDREDTHS),
    Row(M::RSR_DECAY, "RSr Decay", 10, 200, FORMAT_HUNDREDTHS),
    Row(M::MOD_TYPE, "Modulation Type", 0, 9).Names(kScapeModTypeNames),
    Row(M::MOD_DEPTH, "Mod. Depth", 0, 200),
    Row(M::MOD_RATE, "Mod. Rate", -50, 50, FORMAT_OFFSET),
};
constexpr auto kRows = JoinRows(kGlobalRows, kSourceRows, kColorRows);
// Checks the joined table, so a clash between the three parts is looked at as well as each part by
// itself.
static_assert(CheckParamTable(kRows));

}  // namespace

// The order of the ids gives each its role. Unlike Kernite, this group also passes its output
// mode.
ParamGroupMagnesite::ParamGroupMagnesite(uint8_t type, uint8_t group)
    : ParamGroupScape(type, group, kRows, {LOCATION_TYPE, MASTER_DECAY, LISTENING_POS, kPositions, OUTPUT_MODE})
{
}

std::span<const ParamRow> ParamGroupMagnesite::Rows()
{
    return kRows;
}

int32_t ParamGroupMagnesite::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    // The range test relies on the three trims having consecutive ids. Without a device there are
    // no levels to read, so the base class answers.
    if (device && id >= ER_TRIM && id <= DRY_TRIM) {
        // Starting from TRIM_FLOOR caps the result: however low all four levels are, the maximum
        // doesn't exceed -5 * TRIM_FLOOR.
        int32_t loudest = TRIM_FLOOR;
        // The trim's distance from ER_TRIM picks the level: 0 is ER, 1 Reverb, 2 Dry. All four
        // sources are read, whatever the output mode.
        for (int32_t s = 0; s < SOURCES; ++s)
            loudest = std::max(loudest, device->GetParamValue(m_type, m_group, Of(s, S_ER_LEVEL + id - ER_TRIM)));
        // One level step counts as five trim steps, and the sign turns the room left below 0 into
        // a positive limit. With ER Levels of -30, -12, -20 and -100 the loudest is -12, so ER
        // Trim may go up to 60, provided TRIM_FLOOR is not above -12. A source at 0 leaves a
        // maximum of 0, so the trim can then only lower.
        return -5 * loudest;
    }
    return ParamGroupScape::GetParamMax(device, id);
}
