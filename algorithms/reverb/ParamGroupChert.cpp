/*
 * Declares the Chert reverb's 83 parameters as one compile-time table and narrows its three
 * crossovers at run time. The constructor hands the table to ParamTableGroup. CoupleRange then
 * takes a range by reference and replaces the ends that depend on a neighbouring crossover's
 * current value in the device. A family with other numbering gets the same result from
 * CrossoverMin and CrossoverMax, whose IdMap turns Chert ids into that family's before a value is
 * read. The tables are constant and each call reads the device anew, so no state is kept between
 * calls.
 */
#include "algorithms/reverb/ParamGroupChert.h"

#include "device/DeviceBaseBall.h"
#include "device/params/ParamTableCheck.h"

#include <algorithm>

namespace {

using C = ParamGroupChert;

// The reference keeps the array type and with it the number of names; a plain auto would decay to
// a pointer.
constexpr auto& kPowerCorrectNames = C::POWER_CORRECT_NAMES;
constexpr auto& kResolutionNames = C::RESOLUTION_NAMES;
constexpr auto& kFocusNames = C::FOCUS_NAMES;
constexpr auto& kChannelNames = C::CHANNEL_NAMES;
// The same stored number means something else in each configuration: 2 is "Layer 1 Row" here, "Top
// Plane" in the 22.2 list and "Layer 3 Row" in the 16-32 list. A value can't be carried from one
// Assignment row to another.
constexpr const char* const kAssignment516Names[] = {"Layer 1 Sur.", "Layer 2 Sur.", "Layer 1 Row",
                                                     "Layer 2 Row",  "Layer 1 Col.", "Layer 2 Col."};
constexpr const char* const kAssignment222Names[] = {"Bottom Plane", "Mid Plane", "Top Plane"};
constexpr const char* const kAssignment1632Names[] = {"Layer 1 Row", "Layer 2 Row", "Layer 3 Row",
                                                      "Layer 1 Col.", "Layer 2 Col.", "Layer 3 Col."};
// The reserved Assignment rows name only 0; their other values read as the number.
constexpr ParamValueLabel kReservedLabels[] = {{0, "res"}, {0, nullptr}};
constexpr ParamTextCase kReservedTexts[] = {{{}, kReservedLabels}};

// In the order of the CHANNELS values: 0 goes with id 32, 1 with 33, 2 with 34. A change from 0 to
// 2 concerns both the row left and the row entered, so all three are listed.
constexpr ParamRef kAssignments[] = {{OWN_GROUP, 32}, {OWN_GROUP, 33}, {OWN_GROUP, 34}};
// These links mirror kFloors and kCeilings: Lo and Hi each take an end from Mid, and Mid takes one
// from each of them. A new entry there needs its link here as well.
constexpr ParamRef kMidXOver[] = {{OWN_GROUP, C::MID_XOVER}};
constexpr ParamRef kOuterXOvers[] = {{OWN_GROUP, C::LO_XOVER}, {OWN_GROUP, C::HI_XOVER}};

constexpr ParamRow Level(int32_t id, const char* name)
{
    return Row(id, name, -720, 0, FORMAT_LEVEL_DB);
}
constexpr ParamRow Position(int32_t id, const char* name)
{
    return Row(id, name, -16, 16);
}

// One row for each id from 0 to 82, in id order. Ids 32 to 47 all carry the name "Assignment", so
// only the id tells them apart. The static crossover ranges overlap: Lo goes up to 112 while Mid
// starts at 80, so the table alone would admit Lo above Mid, and CoupleRange has to prevent it. Lo
// and Hi just meet at 112 and need no link to each other.
constexpr ParamRow kRows[] = {
    Level(C::IN_LEVEL, "In Level"),
    Level(C::DRY_LEVEL, "Dry Level"),
    Level(C::OUT_LEVEL_1, "Out Level Grp. 1"),
    Level(C::OUT_LEVEL_2, "Out Level Grp. 2"),
    Row(C::MUTE_1, "", 0, 1).Discrete(),
    Row(C::MUTE_2, "", 0, 1).Discrete(),
    Row(C::PRE_DELAY_1, "Pre Delay Grp. 1", 0, 150).Unit("ms"),
    Row(C::PRE_DELAY_2, "Pre Delay Grp. 2", 0, 150).Unit("ms"),
    Row(C::ZERO_1, "", 0, 1),
    Row(C::ZERO_2, "", 0, 1),
    Row(C::POWER_CORRECT, "Power Correct", 0, 2).Names(kPowerCorrectNames),
    Row(C::DECAY, "Decay", 10, 290, FORMAT_DECAY_S),
    Position(C::DECAY_X, "Decay X"),
    Position(C::DECAY_Y, "Decay Y"),
    Row(C::LO_DECAY, "Lo Decay", 50, 200, FORMAT_HUNDREDTHS),
    Position(C::LO_DECAY_X, "Lo Decay X"),
    Position(C::LO_DECAY_Y, "Lo Decay Y"),
    Row(C::HI_DECAY, "Hi Decay", 50, 200, FORMAT_HUNDREDTHS),
    Position(C::HI_DECAY_X, "Hi Decay X"),
    Position(C::HI_DECAY_Y, "Hi Decay Y"),
    Row(C::HI_CUT, "Hi Cut", 0, 240, FORMAT_FREQ),
    Position(C::HI_CUT_X, "Hi Cut X"),
    Position(C::HI_CUT_Y, "Hi Cut Y"),
    Row(C::DECAY_RES, "Decay Res.", 0, 6).Names(kResolutionNames),
    Row(C::DECAY_FOCUS, "Decay Focus", 0, 4).Names(kFocusNames),
    Row(C::LO_DECAY_RES, "Lo Decay Res.", 0, 6).Names(kResolutionNames),
    Row(C::LO_DECAY_FOCUS, "Lo Decay Focus", 0, 4).Names(kFocusNames),
    Row(C::HI_DECAY_RES, "Hi Decay Res", 0, 6).Names(kResolutionNames),
    Row(C::HI_DECAY_FOCUS, "Hi Decay Focus", 0, 4).Names(kFocusNames),
    Row(C::HI_CUT_RES, "Hi Cut Res", 0, 6).Names(kResolutionNames),
    Row(C::HI_CUT_FOCUS, "Hi Cut Focus", 0, 4).Names(kFocusNames),
    Row(C::CHANNELS, "No of Channels", 0, 2).Names(kChannelNames).Dependants(kAssignments),
    Row(32, "Assignment", 0, 5).Names(kAssignment516Names),
    Row(33, "Assignment", 0, 2).Names(kAssignment222Names),
    Row(34, "Assignment", 0, 5).Names(kAssignment1632Names),
    Row(35, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(36, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(37, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(38, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(39, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(40, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(41, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(42, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(43, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(44, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(45, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(46, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(47, "Assignment", 0, 15).Texts(kReservedTexts).Discrete(),
    Row(C::DIFFUSE, "Diffuse", -16, 16),
    Row(C::LO_DAMP, "Lo Damp", -36, 0, FORMAT_GAIN_DB),
    Row(C::LO_FREQ, "Lo Freq.", 0, 80, FORMAT_FREQ),
    Row(C::HI_SOFTEN, "Hi Soften", -50, 50, FORMAT_OFFSET),
    Row(52, "Lo Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(53, "Lo Mid Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(54, "Hi Mid Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(55, "Hi Mult.", 1, 250, FORMAT_TIMES_HUNDREDTHS),
    Row(C::LO_XOVER, "Lo X Over", 0, 112, FORMAT_FREQ).Dependants(kMidXOver),
    Row(C::MID_XOVER, "Mid X Over", 80, 160, FORMAT_FREQ).Dependants(kOuterXOvers),
    Row(C::HI_XOVER, "Hi XOver", 112, 240, FORMAT_FREQ).Dependants(kMidXOver),
    Row(59, "Delay Ch. 1", 0, 120).Unit("ms"),
    Row(60, "Delay Ch. 2", 0, 120).Unit("ms"),
    Row(61, "Delay Ch. 3", 0, 120).Unit("ms"),
    Row(62, "Delay Ch. 4", 0, 120).Unit("ms"),
    Row(63, "Delay Ch. 5", 0, 120).Unit("ms"),
    Row(64, "Delay Ch. 6", 0, 120).Unit("ms"),
    Row(65, "Delay Ch. 7", 0, 120).Unit("ms"),
    Row(66, "Delay Ch. 8", 0, 120).Unit("ms"),
    Level(67, "Gain Ch. 1"),
    Level(68, "Gain Ch. 2"),
    Level(69, "Gain Ch. 3"),
    Level(70, "Gain Ch. 4"),
    Level(71, "Gain Ch. 5"),
    Level(72, "Gain Ch. 6"),
    Level(73, "Gain Ch. 7"),
    Level(74, "Gain Ch. 8"),
    Row(75, "Ch. 1", 0, 1).Discrete(),
    Row(76, "Ch. 2", 0, 1).Discrete(),
    Row(77, "Ch. 3", 0, 1).Discrete(),
    Row(78, "Ch. 4", 0, 1).Discrete(),
    Row(79, "Ch. 5", 0, 1).Discrete(),
    Row(80, "Ch. 6", 0, 1).Discrete(),
    Row(81, "Ch. 7", 0, 1).Discrete(),
    Row(82, "Ch. 8", 0, 1).Discrete(),
};
static_assert(CheckParamTable(kRows));
// Stops a row from being added or dropped without PARAM_COUNT following.
static_assert(std::size(kRows) == C::PARAM_COUNT);

// A crossover end that follows its neighbour's current value past a fixed end: the floors of Mid
// and Hi, the ceilings of Lo and Mid.
struct Follow {
    // All in Chert's own numbering; ids are mapped only when compared or read. `fixed` repeats the
    // static end of that row in kRows, so the two must change together.
    int32_t id, neighbour, fixed;
};
// Lo has no floor here and Hi no ceiling below, as their outer ends don't move. While Lo stays at
// or below 112 and Hi at or above it, Mid can reach 112, so its range can't become empty.
constexpr Follow kFloors[] = {{C::MID_XOVER, C::LO_XOVER, 80}, {C::HI_XOVER, C::MID_XOVER, 112}};
constexpr Follow kCeilings[] = {{C::LO_XOVER, C::MID_XOVER, 112}, {C::MID_XOVER, C::HI_XOVER, 160}};

const Follow* FollowOf(std::span<const Follow> ends, const C::IdMap& ids, int32_t id)
{
    for (const Follow& end : ends) {
        // Maps the table's id forward and compares, which spares an inverse of the IdMap. The
        // result points into a static array and needs no release.
        if (ids(end.id) == id)
            return &end;
    }
    return nullptr;
}

}  // namespace

ParamGroupChert::ParamGroupChert(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupChert::Rows()
{
    return kRows;
}

bool ParamGroupChert::CrossoverMin(DeviceBaseBall* device, uint8_t type, uint8_t group, const IdMap& ids, int32_t id,
                                   int32_t& minimum)
{
    const Follow* floor = device ? FollowOf(kFloors, ids, id) : nullptr;
    if (!floor)
        return false;
    // The neighbour's id is mapped too, since the value is read in the caller's group. For Mid, Lo
    // at 100 gives a floor of 100, while Lo at 40 leaves it at 80.
    minimum = std::max(device->GetParamValue(type, group, ids(floor->neighbour)), floor->fixed);
    return true;
}

bool ParamGroupChert::CrossoverMax(DeviceBaseBall* device, uint8_t type, uint8_t group, const IdMap& ids, int32_t id,
                                   int32_t& maximum)
{
    const Follow* ceiling = device ? FollowOf(kCeilings, ids, id) : nullptr;
    if (!ceiling)
        return false;
    // For Lo, Mid at 90 lowers the ceiling to 90; with Mid at 130 the fixed 112 wins.
    maximum = std::min(device->GetParamValue(type, group, ids(ceiling->neighbour)), ceiling->fixed);
    return true;
}

void ParamGroupChert::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    // An empty IdMap leaves the ids as they are. Mid has both a floor and a ceiling, so both calls
    // are needed, and their results can be dropped because false leaves the passed end untouched.
    // With Lo at 100 and Hi at 140, Mid's 80..160 becomes 100..140.
    CrossoverMin(device, m_type, m_group, IdMap{}, id, minimum);
    CrossoverMax(device, m_type, m_group, IdMap{}, id, maximum);
}
