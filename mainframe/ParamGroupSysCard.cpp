/*
 * Describes the settings of an I/O card as one compile-time table and hands it to ParamTableGroup
 * under the group number of the chosen slot. A row gives an id, a name and a range, and can add
 * value names, texts that replace them under a condition, ranges bounded by another parameter, and
 * the parameters that depend on it. Nearly all of the code is data the table refers to; the
 * constructor only picks the group, and the four slots share the same rows.
 */
#include "mainframe/ParamGroupSysCard.h"

#include "device/params/ParamTableCheck.h"

#include <algorithm>

namespace {

// These are group numbers, not slot indexes: FIRST_GROUP + 0 and FIRST_GROUP + 2.
constexpr uint8_t CARD_SLOT_0 = 11;
constexpr uint8_t CARD_SLOT_2 = 13;
// Only these two ids have names because the table's conditions and dependants refer to them.
enum : int32_t { LEVEL_OUT = 81, OUTPUT_CONNECTION = 83 };

constexpr const char* const kStatusBits[] = { "AES/EBU", "S/PDIF" };
constexpr const char* const kDither[] = { "Off", "24 Bit", "20 Bit", "18 Bit", "16 Bit", "8 Bit" };
constexpr const char* const kInputStates[] = { "No Input", "Locked", "Sync Error" };
constexpr const char* const kLevelIn[] = { "30 dBu", "24 dBu", "18 dBu", "12 dBu", "6 dBu" };
constexpr const char* const kLevelOut[] = { "6 dBu", "12 dBu", "18 dBu", "24 dBu" };
// Names are indexed by the raw value. The Filter row starts at 1, so entry 0 is null and value 1
// reads "Linear"; the connection names below are laid out the same way.
constexpr const char* const kFilters[] = { nullptr, "Linear", "Natural", "Vintage", "Bright", "Standard" };
constexpr const char* const kConnections[] = { nullptr, "Balanced", "Unbal. Pin 2", "Unbal. Pin 3" };
constexpr const char* const kSoftClip[] = { "Off", "-1 dB", "-2 dB", "-3 dB", "-4 dB", "-5 dB", "-6 dB" };
constexpr const char* const kInputSelect[] = { "Input A", "Input B" };
constexpr const char* const kChannelGroups[] = { "Group 1", "Group 2", "Group 3", "Group 4" };
// Eight entries for the values 0 to 7; the last one is a state, not a frequency.
constexpr const char* const kFrequencies[] = { "N/A", "143 MHz", "177 MHz", "270 MHz", "360 MHz", "540 MHz",
                                               "1485 MHz", "No Input" };
// The 32 entries match the row's range 0..31 by position. Several values share a text, as 1 and 2
// do, so a text does not lead back to one value, and dropping a duplicate would shift the names
// after it.
constexpr const char* const kFormats[] = {
    "No Input",      "1280x720/60P",  "1280x720/60P",  "1280x720/30P",  "1280x720/30P",  "1280x720/50P",
    "1280x720/50P",  "1280x720/25P",  "1280x720/25P",  "1280x720/24P",  "1280x720/24P",  "1920x1080",
    "1920x1080/30P", "1920x1080",     "1920x1080/25P", "1920x1080/25P", "1920x1080/25P", "1920x1080/24P",
    "1920x1080/24P", "1920x1080/24P", "1920x1080/24P", "1920x1080/25I", "1920x1080/30I", "SD 29.97",
    "SD 29.97",      "SD 25",         "SD 29.97",      "SD 25",         "SD 29.97",      "?",
    "HD Unknown",    "SD Unknown",
};

// Unbalanced outputs read 6 dB lower.
constexpr ParamCondition kUnbalanced[] = { WhenValue(OWN_GROUP, OUTPUT_CONNECTION, 2, 3) };
// The entry with the null label ends the list; its 0 is not a value.
constexpr ParamValueLabel kLevelOutUnbalanced[] = { { 0, "0 dBu" }, { 1, "6 dBu" }, { 2, "12 dBu" }, { 3, "18 dBu" },
                                                    { 0, nullptr } };
// A stored 2 reads "18 dBu" with a balanced output (connection 1) and "12 dBu" with connection 2
// or 3. Only the text changes, not the value.
constexpr ParamTextCase kLevelOutTexts[] = { { kUnbalanced, kLevelOutUnbalanced } };

// Each channel quartet's group stays below the next quartet's: first 0..next - 1, next first + 1..3.
constexpr ParamRangeCase BelowNext(uint8_t slot, int32_t next)
{
    // If the next quartet is on group value 2, this one may take 0 up to 2 - 1 = 1. The lower end
    // is fixed.
    return ParamRangeCase{ {}, Fixed(0), ValueOf(slot, next, -1) };
}
constexpr ParamRangeCase AboveFirst(uint8_t slot, int32_t first)
{
    // If the first quartet is on group value 1, this one may take 1 + 1 = 2 up to 3. Together with
    // BelowNext() this keeps the two from being equal or crossing.
    return ParamRangeCase{ {}, ValueOf(slot, first, 1), Fixed(3) };
}
// The slot is a fixed group number rather than OWN_GROUP: the rows for channels 1 to 8 read their
// partner in slot 0, those for 9 to 16 in slot 2.
constexpr ParamRangeCase kRange92[] = { BelowNext(CARD_SLOT_0, 93) };
constexpr ParamRangeCase kRange93[] = { AboveFirst(CARD_SLOT_0, 92) };
constexpr ParamRangeCase kRange94[] = { BelowNext(CARD_SLOT_0, 95) };
constexpr ParamRangeCase kRange95[] = { AboveFirst(CARD_SLOT_0, 94) };
constexpr ParamRangeCase kRange113[] = { BelowNext(CARD_SLOT_2, 114) };
constexpr ParamRangeCase kRange114[] = { AboveFirst(CARD_SLOT_2, 113) };
constexpr ParamRangeCase kRange115[] = { BelowNext(CARD_SLOT_2, 116) };
constexpr ParamRangeCase kRange116[] = { AboveFirst(CARD_SLOT_2, 115) };

// The output connection's row lists the level here, because changing the connection changes the
// text the level shows.
constexpr ParamRef kOn81[] = { { OWN_GROUP, LEVEL_OUT } };
// Partners point at each other: row 93 lists 92 and row 92 lists 93, since moving either one moves
// a limit of the other. The pairs below follow the same pattern.
constexpr ParamRef kOn92[] = { { OWN_GROUP, 92 } };
constexpr ParamRef kOn93[] = { { OWN_GROUP, 93 } };
constexpr ParamRef kOn94[] = { { OWN_GROUP, 94 } };
constexpr ParamRef kOn95[] = { { OWN_GROUP, 95 } };
constexpr ParamRef kOn113[] = { { OWN_GROUP, 113 } };
constexpr ParamRef kOn114[] = { { OWN_GROUP, 114 } };
constexpr ParamRef kOn115[] = { { OWN_GROUP, 115 } };
constexpr ParamRef kOn116[] = { { OWN_GROUP, 116 } };

// The rows are grouped by purpose, not sorted by id. A list of names has to reach the row's upper
// limit: "Dither" runs to 5 and has six names.
constexpr ParamRow kRows[] = {
    Row(0, "Card Type", 0, 8).Discrete(),
    Row(10, "Status Bit 1-2", 0, 1).Names(kStatusBits),
    Row(11, "Status Bit 3-4", 0, 1).Names(kStatusBits),
    Row(12, "Status Bit 5-6", 0, 1).Names(kStatusBits),
    Row(13, "Status Bit 7-8", 0, 1).Names(kStatusBits),
    Row(30, "Status Bit 9-10", 0, 1).Names(kStatusBits),
    Row(31, "Status Bit 11-12", 0, 1).Names(kStatusBits),
    Row(32, "Status Bit 13-14", 0, 1).Names(kStatusBits),
    Row(33, "Status Bit 15-16", 0, 1).Names(kStatusBits),
    Row(18, "Dither 1-2", 0, 5).Names(kDither),
    Row(19, "Dither 3-4", 0, 5).Names(kDither),
    Row(20, "Dither 5-6", 0, 5).Names(kDither),
    Row(21, "Dither 7-8", 0, 5).Names(kDither),
    Row(34, "Dither 9-10", 0, 5).Names(kDither),
    Row(35, "Dither 11-12", 0, 5).Names(kDither),
    Row(36, "Dither 13-14", 0, 5).Names(kDither),
    Row(37, "Dither 15-16", 0, 5).Names(kDither),
    Row(87, "Dither 1-2", 0, 5).Names(kDither),
    Row(88, "Dither 3-4", 0, 5).Names(kDither),
    Row(89, "Dither 5-6", 0, 5).Names(kDither),
    Row(90, "Dither 7-8", 0, 5).Names(kDither),
    Row(108, "Dither 9-10", 0, 5).Names(kDither),
    Row(109, "Dither 11-12", 0, 5).Names(kDither),
    Row(110, "Dither 13-14", 0, 5).Names(kDither),
    Row(111, "Dither 15-16", 0, 5).Names(kDither),
    Row(22, "Input 1-2", 0, 2).Names(kInputStates),
    Row(23, "Input 3-4", 0, 2).Names(kInputStates),
    Row(24, "Input 5-6", 0, 2).Names(kInputStates),
    Row(25, "Input 7-8", 0, 2).Names(kInputStates),
    Row(38, "Input 9-10", 0, 2).Names(kInputStates),
    Row(39, "Input 11-12", 0, 2).Names(kInputStates),
    Row(40, "Input 13-14", 0, 2).Names(kInputStates),
    Row(41, "Input 15-16", 0, 2).Names(kInputStates),
    Row(80, "Level In", 0, 4).Names(kLevelIn),
    Row(LEVEL_OUT, "Level Out", 0, 3).Names(kLevelOut).Texts(kLevelOutTexts),
    Row(82, "Filter", 1, 5).Names(kFilters),
    Row(OUTPUT_CONNECTION, "Output Connection", 1, 3).Names(kConnections).Dependants(kOn81),
    Row(84, "Soft Clip", 0, 6).Names(kSoftClip),
    Row(91, "Input Select", 0, 1).Names(kInputSelect),
    Row(112, "Input Select", 0, 1).Names(kInputSelect),
    Row(92, "Input Ch 1-4", 0, 3).Names(kChannelGroups).Ranges(kRange92).Dependants(kOn93),
    Row(93, "Input Ch 5-8", 0, 3).Names(kChannelGroups).Ranges(kRange93).Dependants(kOn92),
    Row(94, "Output Ch 1-4", 0, 3).Names(kChannelGroups).Ranges(kRange94).Dependants(kOn95),
    Row(95, "Output Ch 5-8", 0, 3).Names(kChannelGroups).Ranges(kRange95).Dependants(kOn94),
    Row(113, "Input Ch 9-12", 0, 3).Names(kChannelGroups).Ranges(kRange113).Dependants(kOn114),
    Row(114, "Input Ch 13-16", 0, 3).Names(kChannelGroups).Ranges(kRange114).Dependants(kOn113),
    Row(115, "Output Ch 9-12", 0, 3).Names(kChannelGroups).Ranges(kRange115).Dependants(kOn116),
    Row(116, "Output Ch 13-16", 0, 3).Names(kChannelGroups).Ranges(kRange116).Dependants(kOn115),
    Row(96, nullptr, 0, 1).Discrete(),
    Row(97, nullptr, 0, 1).Discrete(),
    Row(98, nullptr, 0, 1).Discrete(),
    Row(99, nullptr, 0, 1).Discrete(),
    Row(117, nullptr, 0, 1).Discrete(),
    Row(118, nullptr, 0, 1).Discrete(),
    Row(119, nullptr, 0, 1).Discrete(),
    Row(120, nullptr, 0, 1).Discrete(),
    Row(100, "Format", 0, 31).Names(kFormats),
    Row(121, "Format", 0, 31).Names(kFormats),
    Row(101, "Frequency", 0, 7).Names(kFrequencies),
    Row(122, "Frequency", 0, 7).Names(kFrequencies),
};
// No group is passed, unlike in the tables that belong to a single group, since this one serves
// groups 11 to 14.
static_assert(CheckParamTable(kRows));

}  // namespace

// A slot outside 0..3 is clamped to the nearest one: -1 gives group 11 and 9 gives group 14.
ParamGroupSysCard::ParamGroupSysCard(int32_t slot)
    : ParamTableGroup(TYPE, static_cast<uint8_t>(FIRST_GROUP + std::clamp<int32_t>(slot, 0, SLOTS - 1)), kRows)
{
}

std::span<const ParamRow> ParamGroupSysCard::Rows()
{
    return kRows;
}
