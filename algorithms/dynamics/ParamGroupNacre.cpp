/*
 * Describes the parameters of a two-channel sibilance reducer whose channels use identical blocks
 * of nine ids. Block generates a row from channel and offset, kRows lists the results after the
 * four global switches, and the constructor passes the table to ParamTableGroup. The overrides
 * recover the offset from an id with the same arithmetic, so the block layout must stay the same
 * in both directions. GetParamName also reads the link and mid/side switches from the device, and
 * stores the names it composes in m_names so that the returned pointers remain usable.
 */
#include "algorithms/dynamics/ParamGroupNacre.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <iterator>

namespace {

using N = ParamGroupNacre;
// Distance between the same parameter of channel 1 and channel 2.
constexpr int32_t B = N::CHANNEL_BLOCK;

constexpr const char* const kThresholdModes[] = {"Absolute", "Relative"};
constexpr const char* const kRatioNames[] = {
    "Off",      "1 : 1.03", "1 : 1.06", "1 : 1.12", "1 : 1.18", "1 : 1.25", "1 : 1.32", "1 : 1.4",
    "1 : 1.5",  "1 : 1.6",  "1 : 1.7",  "1 : 1.8",  "1 : 1.9",  "1 : 2.0",  "1 : 2.5",  "1 : 3.2",
    "1 : 4.0",  "1 : 5.6",  "1 : 8.0",  "1 : 16",   "1 : 32",   "1 : 64",   "1 : Inf",
};
// From the attack's minimum 3 and the release's minimum 14.
constexpr int32_t ATTACK_FIRST = 3;
// Serves both as the row's minimum and as the origin of the text list, so range and texts cannot
// drift apart.
constexpr int32_t RELEASE_FIRST = 14;
constexpr const char* const kAttackNames[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms",
                                              "3.0 ms", "5.0 ms", "7.0 ms", "10 ms",  "14 ms",  "20 ms",
                                              "30 ms",  "50 ms",  "70 ms",  "100 ms"};
constexpr const char* const kCurveNames[] = {"Lo Shelve", "Hi Shelve", "4.0 oct", "1.6 oct",
                                             "0.63 oct",  "0.25 oct",  "0.1 oct"};

// The link and mid/side switches rename the compressor and phase rows of both channels.
constexpr ParamRef kSwitchDependants[] = {
    {OWN_GROUP, 6},  {OWN_GROUP, 7},  {OWN_GROUP, 8},  {OWN_GROUP, 9},  {OWN_GROUP, 10}, {OWN_GROUP, 11},
    {OWN_GROUP, 12}, {OWN_GROUP, 15}, {OWN_GROUP, 16}, {OWN_GROUP, 17}, {OWN_GROUP, 18}, {OWN_GROUP, 19},
    {OWN_GROUP, 20}, {OWN_GROUP, 21},
};

// Channel c and offset k give the id 4 + 9 * c + k; Block(1, 2) is the second channel's threshold,
// id 15.
constexpr ParamRow Block(int32_t c, int32_t k)
{
    const int32_t id = N::IN_LEVEL_1 + B * c + k;
    switch (k) {
    case 0: return Row(id, c == 0 ? "In Level L" : "In Level R", -720, 120, FORMAT_LEVEL_DB);
    case 1: return Row(id, c == 0 ? "Out Level L" : "Out Level R", -720, 120, FORMAT_LEVEL_DB);
    case 2: return Row(id, "Threshold", 0, 100, FORMAT_HALF_DB_MINUS_50).Short("Thresh.");
    case 3: return Row(id, "Ratio", 0, 22).Short("Ratio").Names(kRatioNames).Continuous();
    // Attack and release get no Names list because their values do not start at 0; GetValueText
    // looks their texts up with the offset instead.
    case 4: return Row(id, "Attack", ATTACK_FIRST, 18).Short("Attack");
    case 5: return Row(id, "Release", RELEASE_FIRST, 29).Short("Release");
    case 6: return Row(id, "Frequency", 56, 240, FORMAT_FREQ).Short("Frequency");
    case 7: return Row(id, "Curve", 0, 6).Short("Curve").Names(kCurveNames).Continuous();
    default: return Row(id, "", 0, 1);
    }
}

constexpr ParamRow kRows[] = {
    Row(N::LINK, "Link", 0, 1).Discrete().Dependants(kSwitchDependants),
    Row(N::MID_SIDE, "", 0, 1).Discrete().Dependants(kSwitchDependants),
    Row(N::SIDE_CHAIN, "", 0, 1).Discrete(),
    Row(N::THRESHOLD_MODE, "Thresh. Mode", 0, 1).Names(kThresholdModes).Discrete(),
    Block(0, 0), Block(0, 1), Block(0, 2), Block(0, 3), Block(0, 4), Block(0, 5), Block(0, 6), Block(0, 7), Block(0, 8),
    Block(1, 0), Block(1, 1), Block(1, 2), Block(1, 3), Block(1, 4), Block(1, 5), Block(1, 6), Block(1, 7), Block(1, 8),
};
static_assert(CheckParamTable(kRows));

// A list entry from the list's first value, or the number for a value outside it.
template <size_t N>
std::string ListText(const char* const (&names)[N], int32_t first, int32_t value)
{
    // Widened to 64 bits first, so that even an extreme value cannot overflow in the subtraction.
    // With the attack list, 12 gives index 9 and "10 ms", while 2 gives -1 and is printed as "2".
    const int64_t at = static_cast<int64_t>(value) - first;
    return at >= 0 && at < static_cast<int64_t>(N) ? names[at] : std::to_string(value);
}

}  // namespace

ParamGroupNacre::ParamGroupNacre(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupNacre::Rows()
{
    return kRows;
}

// Callers receive a bare pointer, so the text has to outlive the call. Map nodes do not move when
// others are inserted and nothing here erases them, so an earlier name stays valid after the
// switches change. Asking again for the same id and text returns the stored entry, which keeps the
// map from growing with repeated calls.
const char* ParamGroupNacre::Keep(int32_t id, std::string text)
{
    auto [it, added] = m_names.try_emplace({id, text}, text);
    return it->second.c_str();
}

const char* ParamGroupNacre::GetParamName(DeviceBaseBall* device, const Param* param)
{
    const char* name = ParamTableGroup::GetParamName(device, param);
    const int32_t id = param ? param->GetId() : -1;
    // Offset within the channel block; 2 to 7 are threshold to curve. An id below the first block
    // can give a negative remainder, and the next test turns it away.
    const int32_t k = (id - IN_LEVEL_1) % B;
    if (!device || id < IN_LEVEL_1 || k < 2 || k > 7)
        return name;
    const int32_t link = device->GetParamValue(GetPresetType(), GetGroup(), LINK);
    if (link != 0)
        return name;
    // Read only when unlinked, as a linked pair keeps the plain name. Id 17 has offset 4 and lies
    // in the second block, so it ends in " S" with mid/side on and in " R" with it off.
    const bool midSide = device->GetParamValue(GetPresetType(), GetGroup(), MID_SIDE) != 0;
    const bool second = id >= IN_LEVEL_2;
    return Keep(id, std::string(name) + (second ? (midSide ? " S" : " R") : (midSide ? " M" : " L")));
}

// Takes the full name, so the channel suffix appears here under the same conditions.
const char* ParamGroupNacre::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    return GetParamName(device, param);
}

std::string ParamGroupNacre::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    if (id >= IN_LEVEL_1) {
        // Offsets 4 and 5 are attack and release in both channels: ids 8 and 17, and ids 9 and 18.
        const int32_t k = (id - IN_LEVEL_1) % B;
        if (k == 4)
            return ListText(kAttackNames, ATTACK_FIRST, value);
        if (k == 5)
            return ListText(kReleaseTimeNames, RELEASE_FIRST, value);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
