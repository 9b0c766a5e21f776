/*
 * Describes the embedder's five visible parameters as a compile-time table, and gives ranges to
 * two further ids that have no row. The constructor passes the rows to the base class first and
 * then adds those ranges.
 */
#include "algorithms/eq_fx_surround/ParamGroupFluorite.h"

#include "device/params/ParamTableCheck.h"

namespace {

using F = ParamGroupFluorite;

constexpr const char* const kFrameRates[] = {"24 fps", "25 fps", "30 fps", "29.97 fps"};
constexpr const char* const kStates[] = {
    "No Home Use", "Trusted Source", "Packaged Media", "Electronic Sell Through", "No Internet Redistribution",
};
// Must stay in step with kStates, entry by entry: value 3 is "Electronic Sell Through" there and
// "Electr. Sell Through" here.
constexpr const char* const kShortStates[] = {
    "No Home Use", "Trusted Source", "Packaged Media", "Electr. Sell Through", "No Internet Redist.",
};
constexpr const char* const kFlags[] = {"Non-AACS", "AACS"};

// The device's table allows flags up to 15; only the two named ones can be chosen.
constexpr ParamRow kRows[] = {
    Row(F::IN_GAIN, "In Gain", -720, 0, FORMAT_LEVEL_DB).Unit("dB").Discrete(),
    Row(F::FRAMES_PS, "Frames PS", 0, 3).Names(kFrameRates),
    Row(F::STATE, "State", 0, 4).Names(kStates).AltNames(kShortStates),
    Row(F::FLAG, "Flag", 0, 1).Names(kFlags),
    Row(F::EMBED, "Embed", 0, 1),
};
static_assert(CheckParamTable(kRows));

// Each entry is first id, last id, minimum and maximum, so id 5 takes 0 to 1 and id 6 takes 0 to
// 15.
constexpr ParamIdRange kUnlisted[] = {{5, 5, 0, 1}, {6, 6, 0, 15}};

}  // namespace

ParamGroupFluorite::ParamGroupFluorite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupFluorite::Rows()
{
    return kRows;
}
