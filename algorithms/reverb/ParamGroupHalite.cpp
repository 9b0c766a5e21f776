/*
 * Steps Early Type and Rev. Type by position in a value/label list, and replaces the text of
 * controls that the current type fixes. The value count, both index conversions and the
 * selectability tests all go through PairsOf, so they agree on one list order. GetValueText reads
 * the current types from the device on each call and caches nothing. A derived group passes its
 * own rows to the protected constructor and keeps this behaviour.
 */
#include "algorithms/reverb/ParamGroupHalite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <iterator>

namespace {

using H = ParamGroupHalite;

constexpr const char* const kRevWidthNames[] = {"Mono", "Center", "Stereo", "Wide"};

// Rev. Type sits here and not in the shared rows because its range differs: 0..5 here, 0..4 in
// Howlite, over the same pairs.
constexpr ParamRow kOwnRows[] = {
    Row(H::REV_LEVEL, "Rev. Level", -100, 0, FORMAT_GAIN_DB),
    Row(H::REV_BALANCE, "Rev. Balance", -127, 127, FORMAT_BALANCE_DB),
    Row(H::REV_TYPE, "Rev. Type", 0, 5).Labels(kRevTypePairs).Discrete().Dependants(kRevTypeDependants),
    Row(H::REV_WIDTH, "Rev. Width", 0, 3).Names(kRevWidthNames),
};
constexpr auto kRows = JoinRows(kHaliteSharedRows, kOwnRows);
static_assert(CheckParamTable(kRows));

// The device's range words of the ids without a parameter.
constexpr ParamIdRange kUnlisted[] = {{1, 1, 0, 10}, {3, 3, 0, 100}, {18, 18, 0, 200}, {34, 34, 0, 5}, {37, 48, 0, 10}};

// The pairs of a listed parameter without their closing pair; empty for any other id.
std::span<const ParamValueLabel> PairsOf(int32_t id)
{
    // The closing pair only ends the list; counted in, it would add a step past the last type.
    if (id == H::EARLY_TYPE)
        return std::span(kEarlyTypePairs, std::size(kEarlyTypePairs) - 1);
    if (id == H::REV_TYPE)
        return std::span(kRevTypePairs, std::size(kRevTypePairs) - 1);
    return {};
}

// The position of the first pair of `id` that holds `value`; -1 when none does.
int32_t PairPosition(int32_t id, int32_t value)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].value == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

// Indexed by list position, not by the stored Early Type. Position 12, Car, has 0 here and 1 in
// the table below: its size is fixed but its position can be chosen. A pair inserted into the list
// shifts the later ones, so both tables need a byte at the same place.
const uint8_t ParamGroupHalite::EarlyPatternSizeTable[24] = {
    1, 1, 1, 1, 1, 1,   // ConcHall .. SoftHall
    0, 0, 0, 0, 0,      // Near, Hard, Spread, Build, Random
    1, 0, 0, 0, 0,      // Slap, Car, PhoneBooth, Bathroom, SmallRoom
    1, 0, 0, 0, 0, 0,   // ConfRoom, CarPark, SwimStadium, Airport, Street, Alley
    0, 1,               // Piazza, Forest
};
const uint8_t ParamGroupHalite::EarlyPatternPosTable[24] = {
    0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    1, 1, 0, 1, 0,
    1, 1, 1, 1, 1, 1,
    0, 1,
};
// Checks the length only; a reordered list would still compile.
static_assert(std::size(kEarlyTypePairs) - 1 == std::size(ParamGroupHalite::EarlyPatternSizeTable));

ParamGroupHalite::ParamGroupHalite(uint8_t type, uint8_t group) : ParamGroupHalite(type, group, kRows, kUnlisted) {}

ParamGroupHalite::ParamGroupHalite(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                   std::span<const ParamIdRange> unlisted)
    : ParamTableGroup(type, group, rows)
{
    SetUnlistedRanges(unlisted);
}

std::span<const ParamRow> ParamGroupHalite::Rows()
{
    return kRows;
}

bool ParamGroupHalite::EarlySizeSelectable(int32_t earlyType)
{
    const int32_t k = PairPosition(EARLY_TYPE, earlyType);
    // The test for -1 must come first, as the cast would turn it into a huge index.
    return k < 0 || EarlyPatternSizeTable[static_cast<size_t>(k)] != 0;
}

bool ParamGroupHalite::EarlyPosSelectable(int32_t earlyType)
{
    const int32_t k = PairPosition(EARLY_TYPE, earlyType);
    return k < 0 || EarlyPatternPosTable[static_cast<size_t>(k)] != 0;
}

std::string ParamGroupHalite::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // m_type and m_group address this group's values, so a parameter of another group, which may
    // carry the same id, gets the plain table text.
    if (device && param && param->GetGroup() == this) {
        const auto current = [&](int32_t id) { return device->GetParamValue(m_type, m_group, id); };
        switch (param->GetId()) {
        case EARLY_SIZE:
            if (!EarlySizeSelectable(current(EARLY_TYPE)))
                return "<Fixed Size>";
            break;
        case EARLY_POS:
            if (!EarlyPosSelectable(current(EARLY_TYPE)))
                return "<Fixed Pos>";
            break;
        case WIDTH_50:
            // Compares the stored value, not the list position.
            if (current(REV_TYPE) > HaliteReverb::LAST_NARROW_REV_TYPE)
                return "<Xtra Wide>";
            break;
        default:
            break;
        }
    }
    return ParamTableGroup::GetValueText(device, param, value);
}

int32_t ParamGroupHalite::GetValueCount(int32_t id)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    return pairs.empty() ? -1 : static_cast<int32_t>(pairs.size());
}

int32_t ParamGroupHalite::ValueToIndex(int32_t id, int32_t value)
{
    const int32_t k = PairPosition(id, value);
    return k < 0 ? value : k;
}

int32_t ParamGroupHalite::IndexToValue(int32_t id, int32_t index)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    if (pairs.empty())
        return index;
    // Held values convert both ways, and other ids pass through unchanged. Early Type has 24
    // pairs, so its index 24 gives 0.
    return index >= 0 && static_cast<size_t>(index) < pairs.size() ? pairs[static_cast<size_t>(index)].value : 0;
}
