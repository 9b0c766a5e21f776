/*
 * Describes one Ibis engine's parameters as a table checked at compile time and answers their
 * ranges and texts. The engine's general rows and the reverb rows below are joined into kRows,
 * whose ids are relative; the base class gets the table together with the module base of the
 * preset type, so the same rows serve three engines. Range queries go first to the shared Chert
 * code, which finds its rows through kChertIds, and fall back to the table. Value texts go the
 * same way: the frequency rows are formatted here, the rest by the table.
 */
#include "units/ibis/IbisParamGroupEng.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/params/FrequencyStepTable.h"
#include "device/params/Param.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using I = IbisParamGroupEng;
using C = ParamGroupChert;

constexpr auto& kPowerCorrectNames = C::POWER_CORRECT_NAMES;
constexpr auto& kResolutionNames = C::RESOLUTION_NAMES;
constexpr auto& kFocusNames = C::FOCUS_NAMES;
constexpr auto& kChannelNames = C::CHANNEL_NAMES;
// One list for the three Assignment rows; each configuration's row uses its own stretch of it.
constexpr const char* const kAssignmentNames[] = {
    "Layer 1 Sur.", "Layer 2 Sur.", "Layer 1 Row", "Layer 2 Row", "Layer 1 Col.", "Layer 2 Col.",
    "Bottom Plane", "Mid Plane", "Top Plane",
    "Layer 1 Row", "Layer 2 Row", "Layer 3 Row", "Layer 1 Col.", "Layer 2 Col.", "Layer 3 Col.",
};

// The rows whose value is a step of the frequency scale from 20 Hz.
constexpr int32_t kFrequencyRows[] = {I::HI_CUT, I::LO_FREQ, I::LO_XOVER, I::MID_XOVER, I::HI_XOVER};

// Lo and Hi each name Mid as dependant, and Mid names both: a move of one crossover changes the
// limits that GetParamMin and GetParamMax answer for its neighbours. A crossover limit that comes
// to depend on another row needs that row's dependants extended too.
constexpr ParamRef kMidXOver[] = {{OWN_GROUP, I::MID_XOVER}};
constexpr ParamRef kOuterXOvers[] = {{OWN_GROUP, I::LO_XOVER}, {OWN_GROUP, I::HI_XOVER}};

// 0 is "Off", 1..119 half-dB steps from -119.5 dB, 120..720 tenths from -60.0 to 0.0 dB: the level
// text of v - 720.
constexpr ParamRow Level(int32_t id, const char* name)
{
    return Row(id, name, 0, 720, FORMAT_OUTPUT_LEVEL);
}
constexpr ParamRow Position(int32_t id, const char* name)
{
    return Row(id, name, -16, 16);
}
constexpr ParamRow Assignment(int32_t id, int32_t first, int32_t last)
{
    // The limits are indices into the shared list, so they are set to the stretch of each
    // configuration: row 67 gets 6..8, "Bottom Plane" to "Top Plane". Inserting a name in the list
    // shifts the stretches after it, and the numbers in the three Assignment rows have to follow.
    ParamRow row = Row(id, "Assignment", 0, 0).Names(kAssignmentNames);
    row.minimum = first;
    row.maximum = last;
    return row;
}

// Ids run from 34 to 103 without a gap and are relative to the engine's base: "Hi Cut" (54) of
// preset type 5 is 489 + 54 = 543. The crossover ranges given here overlap (Lo up to 112, Mid from
// 80), so the table alone would let Lo stand at 100 with Mid at 90; the overrides of GetParamMin
// and GetParamMax narrow them.
constexpr ParamRow kChertRows[] = {
    Level(34, "In Level"),
    Level(35, "Dry Level"),
    Level(36, "Out Level Grp. 1"),
    Level(37, "Out Level Grp. 2"),
    Row(38, "", 0, 1).Discrete(),
    Row(39, "", 0, 1).Discrete(),
    Row(40, "Pre Delay Grp. 1", 0, 150).Unit("ms"),
    Row(41, "Pre Delay Grp. 2", 0, 150).Unit("ms"),
    Row(42, "", 0, 1),
    Row(43, "", 0, 1),
    Row(44, "Power Correct", 0, 2).Names(kPowerCorrectNames),
    Row(45, "Decay", 10, 290, FORMAT_DECAY_S),
    Position(46, "Decay X"),
    Position(47, "Decay Y"),
    Row(48, "Lo Decay", 50, 200, FORMAT_HUNDREDTHS),
    Position(49, "Lo Decay X"),
    Position(50, "Lo Decay Y"),
    Row(51, "Hi Decay", 50, 200, FORMAT_HUNDREDTHS),
    Position(52, "Hi Decay X"),
    Position(53, "Hi Decay Y"),
    Row(54, "Hi Cut", 0, 240, FORMAT_VALUE),
    Position(55, "Hi Cut X"),
    Position(56, "Hi Cut Y"),
    Row(57, "Decay Res.", 0, 6).Names(kResolutionNames),
    Row(58, "Decay Focus", 0, 4).Names(kFocusNames),
    Row(59, "Lo Decay Res.", 0, 6).Names(kResolutionNames),
    Row(60, "Lo Decay Focus", 0, 4).Names(kFocusNames),
    Row(61, "Hi Decay Res", 0, 6).Names(kResolutionNames),
    Row(62, "Hi Decay Focus", 0, 4).Names(kFocusNames),
    Row(63, "Hi Cut Res", 0, 6).Names(kResolutionNames),
    Row(64, "Hi Cut Focus", 0, 4).Names(kFocusNames),
    Row(65, "No of Channels", 0, 2).Names(kChannelNames),
    Assignment(66, 0, 5),
    Assignment(67, 6, 8),
    Assignment(68, 9, 14),
    Row(69, "Diffuse", -16, 16),
    Row(70, "Lo Damp", -36, 0, FORMAT_GAIN_DB),
    Row(71, "Lo Freq.", 0, 80, FORMAT_VALUE),
    Row(72, "Hi Soften", -50, 50, FORMAT_OFFSET),
    Row(73, "Lo Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(74, "Lo Mid Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(75, "Hi Mid Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(76, "Hi Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(I::LO_XOVER, "Lo X Over", 0, 112, FORMAT_VALUE).Dependants(kMidXOver),
    Row(I::MID_XOVER, "Mid X Over", 80, 160, FORMAT_VALUE).Dependants(kOuterXOvers),
    Row(I::HI_XOVER, "Hi X Over", 112, 240, FORMAT_VALUE).Dependants(kMidXOver),
    Row(80, "Delay Ch. 1", 0, 120).Unit("ms"),
    Row(81, "Delay Ch. 2", 0, 120).Unit("ms"),
    Row(82, "Delay Ch. 3", 0, 120).Unit("ms"),
    Row(83, "Delay Ch. 4", 0, 120).Unit("ms"),
    Row(84, "Delay Ch. 5", 0, 120).Unit("ms"),
    Row(85, "Delay Ch. 6", 0, 120).Unit("ms"),
    Row(86, "Delay Ch. 7", 0, 120).Unit("ms"),
    Row(87, "Delay Ch. 8", 0, 120).Unit("ms"),
    Level(88, "Gain Ch. 1"),
    Level(89, "Gain Ch. 2"),
    Level(90, "Gain Ch. 3"),
    Level(91, "Gain Ch. 4"),
    Level(92, "Gain Ch. 5"),
    Level(93, "Gain Ch. 6"),
    Level(94, "Gain Ch. 7"),
    Level(95, "Gain Ch. 8"),
    Row(96, "Ch. 1", 0, 1).Discrete(),
    Row(97, "Ch. 2", 0, 1).Discrete(),
    Row(98, "Ch. 3", 0, 1).Discrete(),
    Row(99, "Ch. 4", 0, 1).Discrete(),
    Row(100, "Ch. 5", 0, 1).Discrete(),
    Row(101, "Ch. 6", 0, 1).Discrete(),
    Row(102, "Ch. 7", 0, 1).Discrete(),
    Row(103, "Ch. 8", 0, 1).Discrete(),
};
// 103 - 34 + 1 = 70 rows, so a forgotten or doubled row stops the build.
static_assert(std::size(kChertRows) == I::LAST - I::FIRST + 1);

// Has static storage, so the span that Rows() returns stays valid for the whole run.
constexpr auto kRows = JoinRows(AvocetParamGroupEngGeneral::ROWS, kChertRows);
static_assert(CheckParamTable(kRows, I::GROUP));

// The frame's rows in the same order: its 0..34 are 34..68 here, its reserved Assignments 35..47
// have no row, its 48..82 are 69..103.
constexpr auto kChertIds = [] {
    // The index is the frame's row, the result the relative id here or -1 for no row. Past the
    // reserved rows the shift shrinks from 34 to 34 + 35 - 48 = 21: frame row 48 gives 69 and row
    // 82 gives 103.
    std::array<int32_t, C::PARAM_COUNT> ids{};
    for (int32_t k = 0; k < C::PARAM_COUNT; ++k)
        ids[static_cast<size_t>(k)] = k < C::ASSIGNMENT_RESERVED ? k + I::FIRST
                                      : k <= C::ASSIGNMENT_RESERVED_LAST ? -1
                                                                         : k + I::FIRST + C::ASSIGNMENT_RESERVED - C::DIFFUSE;
    return ids;
}();
// Pins rows on both sides of the reserved stretch and the last one, so that a change of the
// frame's numbering is caught at compile time.
static_assert(kChertIds[C::CHANNELS] == I::NO_OF_CHANNELS && kChertIds[C::DIFFUSE] == 69 &&
              kChertIds[C::HI_XOVER] == I::HI_XOVER && kChertIds[C::PARAM_COUNT - 1] == I::LAST);

uint8_t EngineType(uint8_t type)
{
    // Types 3, 4 and 5 pass; 0 or 7, for example, become 3, so an index or base derived from the
    // result stays within the three engines.
    return type >= 3 && type < 3 + I::ENGINES ? type : 3;
}

}  // namespace

// The group is 9 whatever the second argument says. BaseOfType brings the type into range itself,
// so it can take the raw argument.
IbisParamGroupEng::IbisParamGroupEng(uint8_t type, uint8_t unused)
    : ParamTableGroup(EngineType(type), GROUP, kRows, ParamSuffixRule{}, BaseOfType(type))
{
    (void)unused;
    SetUnlistedRanges(AvocetParamGroupEngGeneral::UNNAMED);
}

int32_t IbisParamGroupEng::BaseOfType(uint8_t type)
{
    // Type 4 gives 261 + 114 * 1 = 375.
    return FIRST_BASE + MODULE_IDS * (EngineType(type) - 3);
}

std::span<const ParamRow> IbisParamGroupEng::Rows()
{
    return kRows;
}

ParamGroupChert::IdMap IbisParamGroupEng::ChertIds(uint8_t type)
{
    return ParamGroupChert::IdMap{BaseOfType(type), kChertIds};
}

int32_t IbisParamGroupEng::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    int32_t minimum = 0;
    // A true result means that the id is a crossover and `minimum` holds its limit, worked out
    // from the current values read through `device`. For other ids the table's own minimum holds.
    return ParamGroupChert::CrossoverMin(device, m_type, m_group, ChertIds(m_type), id, minimum)
               ? minimum
               : ParamTableGroup::GetParamMin(device, id);
}

int32_t IbisParamGroupEng::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    int32_t maximum = 0;
    return ParamGroupChert::CrossoverMax(device, m_type, m_group, ChertIds(m_type), id, maximum)
               ? maximum
               : ParamTableGroup::GetParamMax(device, id);
}

std::string IbisParamGroupEng::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // The row list holds relative ids while a Param carries the absolute one: 429 on the engine
    // with base 375 is 54, "Hi Cut". Without a param the result is -1, which matches no frequency
    // row, and the base class answers.
    const int32_t relative = param ? param->GetId() - GetIdBase() : -1;
    for (int32_t id : kFrequencyRows) {
        if (relative == id)
            return FrequencyStepTable::FormatFrequencyStep(value);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
