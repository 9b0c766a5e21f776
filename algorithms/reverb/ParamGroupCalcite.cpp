/*
 * Builds a parameter table in which the Reverb Type decides the ranges of Decay, Pre Delay and
 * Mod. Type. One record per type feeds compile-time range cases, each tied to a condition on the
 * type's value. At run time TypeOf finds the record and Available tells from it whether a
 * parameter can be used with that type.
 */
#include "algorithms/reverb/ParamGroupCalcite.h"

#include "device/params/ParamTableCheck.h"

#include <array>
#include <cstddef>

namespace {

using C = ParamGroupCalcite;
using Record = ParamGroupCalcite::TypeRecord;

// The index is the Reverb Type value, so the order must match kReverbTypeNames. HvPlate, value 9,
// allows decays from 10 to 190 and modulation types 0 to 2.
constexpr Record kTypes[C::TYPE_COUNT] = {
    // Decay, Pre Delay, Mod Type, Early Level, Mod Speed, Mod Depth
    {20, 150, 0, 100, 1, 1, 0, 1, 1, 0},    // Hall1
    {20, 150, 0, 100, 1, 1, 1, 1, 1, 0},    // Hall2
    {100, 190, 0, 150, 1, 1, 0, 1, 1, 0},   // Cathdrl
    {100, 170, 0, 150, 1, 1, 0, 1, 1, 0},   // Church
    {5, 107, 0, 25, 1, 1, 1, 1, 1, 0},      // Club
    {5, 102, 0, 35, 1, 1, 0, 1, 1, 0},      // Room
    {5, 102, 0, 25, 1, 1, 1, 1, 1, 0},      // SmlRoom
    {5, 102, 0, 25, 1, 1, 0, 1, 1, 0},      // Box
    {10, 100, 0, 100, 1, 1, 0, 0, 0, 0},    // Ambient
    {10, 190, 0, 100, 0, 2, 1, 1, 1, 0},    // HvPlate
    {10, 120, 0, 100, 0, 1, 1, 1, 1, 0},    // Live 1
    {10, 120, 0, 100, 0, 1, 1, 1, 1, 0},    // Live 2
    {10, 130, 0, 100, 0, 1, 1, 1, 1, 0},    // Live 3
    {10, 210, 0, 100, 1, 1, 1, 0, 0, 0},    // Spring
};
// Stops the build if a change to the record's fields alters its size.
static_assert(sizeof(Record) == 14);

constexpr const char* const kModTypeNames[] = {"Off", "Type 1", "Type 2"};
constexpr const char* const kReverbTypeNames[] = {"Hall1", "Hall2", "Cathdrl", "Church", "Club", "Room", "SmlRoom",
                                                  "Box", "Ambient", "HvPlate", "Live 1", "Live 2", "Live 3", "Spring"};

// "The Reverb Type is t", one condition per type.
constexpr std::array<ParamCondition, C::TYPE_COUNT> TypeConditions()
{
    // The same t is both lower and upper bound, so each condition holds for exactly one type.
    std::array<ParamCondition, C::TYPE_COUNT> out{};
    for (int32_t t = 0; t < C::TYPE_COUNT; ++t)
        out[static_cast<size_t>(t)] = WhenValue(OWN_GROUP, C::REVERB_TYPE, t, t);
    return out;
}
constexpr auto kTypeIs = TypeConditions();

// A parameter's range under each type, from two fields of the records.
template <typename Field>
constexpr std::array<ParamRangeCase, C::TYPE_COUNT> TypeRanges(Field Record::*low, Field Record::*high)
{
    std::array<ParamRangeCase, C::TYPE_COUNT> out{};
    // The span points into kTypeIs, which must therefore be a lasting array and not a temporary.
    // Condition, low and high all use index t: case 4 limits Decay to 5 to 107 while the type is
    // Club.
    for (size_t t = 0; t < out.size(); ++t)
        out[t] = ParamRangeCase{std::span(&kTypeIs[t], 1), Fixed(kTypes[t].*low), Fixed(kTypes[t].*high)};
    return out;
}
constexpr auto kDecayRanges = TypeRanges(&Record::decayMin, &Record::decayMax);
constexpr auto kPreDelayRanges = TypeRanges(&Record::preDelayMin, &Record::preDelayMax);
constexpr auto kModTypeRanges = TypeRanges(&Record::modTypeMin, &Record::modTypeMax);

// The same three parameters that have ranges per type. A further row with such ranges belongs in
// this list too.
constexpr ParamRef kTypeDependants[] = {{OWN_GROUP, C::DECAY}, {OWN_GROUP, C::PRE_DELAY}, {OWN_GROUP, C::MOD_TYPE}};

// Without a record the rows' own ranges hold.
constexpr ParamRow kRows[] = {
    Row(C::DECAY, "Decay", 1, 290, FORMAT_DECAY_S).Ranges(kDecayRanges),
    Row(C::PRE_DELAY, "Pre Delay", 0, 150).Unit("ms").Ranges(kPreDelayRanges),
    Row(C::DIFFUSE, "Diffuse", -50, 50, FORMAT_OFFSET),
    Row(C::LO_COLOR, "Lo Color", -50, 50, FORMAT_OFFSET),
    Row(C::HI_COLOR, "Hi Color", -50, 50, FORMAT_OFFSET),
    Row(C::HI_FACTOR, "Hi Factor", -25, 25, FORMAT_OFFSET),
    Row(C::TWEAK, "Tweak", -25, 25, FORMAT_OFFSET),
    Row(C::MOD_TYPE, "Type", 0, 2).Short("Mod. Type").Names(kModTypeNames).Ranges(kModTypeRanges),
    Row(C::MOD_SPEED, "Speed", -25, 25, FORMAT_OFFSET).Short("Mod. Speed"),
    Row(C::MOD_DEPTH, "Depth", -25, 25, FORMAT_OFFSET).Short("Mod. Depth"),
    Row(C::EARLY_LEVEL, "Early Level", -100, 0, FORMAT_GAIN_DB),
    Row(C::REVERB_LEVEL, "Reverb Level", -100, 0, FORMAT_GAIN_DB),
    Row(C::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(C::REVERB_TYPE, "Reverb Type", 0, 13).Names(kReverbTypeNames).Dependants(kTypeDependants),
};
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupCalcite::ParamGroupCalcite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupCalcite::Rows()
{
    return kRows;
}

const ParamGroupCalcite::TypeRecord* ParamGroupCalcite::TypeOf(int32_t reverbType)
{
    // A value outside the table gives null, so callers must test the result before passing the
    // record to Available.
    return reverbType >= 0 && reverbType < TYPE_COUNT ? &kTypes[reverbType] : nullptr;
}

bool ParamGroupCalcite::Available(const TypeRecord& record, int32_t id)
{
    switch (id) {
    case EARLY_LEVEL:
        return record.earlyLevel != 0;
    case MOD_SPEED:
        return record.modSpeed != 0;
    case MOD_DEPTH:
        return record.modDepth != 0;
    case MOD_TYPE:
        // Equal bounds leave nothing to choose: Hall1 has 1 and 1, so its modulation type is
        // fixed, while Live 1 offers 0 and 1.
        return record.modTypeMin != record.modTypeMax;
    default:
        // Parameters without a field in the record's tests above are available under every type.
        return true;
    }
}
