/*
 * Supplies the Howlite rows, with separate front and rear levels, decays and delays, to the
 * protected Halite constructor, so Halite's list stepping and fixed texts work on them without an
 * override here.
 */
#include "algorithms/reverb/ParamGroupHowlite.h"

#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

using W = ParamGroupHowlite;

// Rev. Depth starts at Center: "Mono" is never shown.
constexpr const char* const kRevDepthNames[] = {"Mono", "Center", "Stereo", "Deep"};

// The unused "Mono" keeps the names aligned with the values: 1 is "Center", 3 is "Deep".
constexpr ParamRow kOwnRows[] = {
    Row(W::FRONT_LEVEL, "Front Level", -100, 0, FORMAT_GAIN_DB),
    Row(W::REAR_LEVEL, "Rear Level", -100, 0, FORMAT_GAIN_DB),
    Row(W::REV_TYPE, "Rev. Type", 0, 4).Labels(kRevTypePairs).Discrete().Dependants(kRevTypeDependants),
    Row(W::FRONT_DECAY, "Front Decay", 10, 290, FORMAT_DECAY_S),
    Row(W::REAR_DECAY, "Rear Decay", 10, 290, FORMAT_DECAY_S),
    Row(W::FRONT_DELAY, "Front Delay", 0, 200).Unit("ms"),
    Row(W::REAR_DELAY, "Rear Delay", 0, 200).Unit("ms"),
    Row(W::REV_DEPTH, "Rev. Depth", 1, 3).Names(kRevDepthNames),
};
constexpr auto kRows = JoinRows(kHaliteSharedRows, kOwnRows);
static_assert(CheckParamTable(kRows));

// The device's range words of the ids without a parameter.
constexpr ParamIdRange kUnlisted[] = {{1, 1, 0, 10}, {3, 3, 0, 100}, {18, 18, 0, 200}, {34, 34, 0, 5}, {37, 44, 0, 10}};

}  // namespace

// Ids 45 to 48 are rows here but not in Halite, so the last unlisted range ends at 44 instead of
// 48.
ParamGroupHowlite::ParamGroupHowlite(uint8_t type, uint8_t group) : ParamGroupHalite(type, group, kRows, kUnlisted) {}

std::span<const ParamRow> ParamGroupHowlite::Rows()
{
    return kRows;
}
