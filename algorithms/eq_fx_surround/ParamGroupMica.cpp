/*
 * Defines the stereo equaliser's table as three general rows followed by two channel blocks of the
 * same layout. Rows carry plain names plus a decoration class, and the rule given to the base
 * class turns that class into a left or right marking according to the absolute link. The link row
 * also lists the channel parameters as dependants, as their names change with it. The decoration
 * enum, the text tables and the prefix mask must be kept in step.
 */
#include "algorithms/eq_fx_surround/ParamGroupMica.h"

#include "algorithms/eq_fx_surround/FineEqCurveNames.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

using M = ParamGroupMica;

// References, not copies, so the shared arrays keep their type and size under shorter names.
constexpr auto& kBand1Curves = kFineEqBand1Curves;
constexpr auto& kCurves = kFineEqCurves;
constexpr auto& kSwitch = kOffOnNames;

// By the absolute link: unlinked, linked.
enum Decoration : uint8_t { D_NONE, D_LEFT_GAIN, D_RIGHT_GAIN, D_LEFT_BAND, D_RIGHT_BAND };
// The link's value picks the entry: 0 gives " L" and 1 gives the empty text, leaving the plain
// name.
constexpr const char* const kLeftSuffix[] = {" L", ""};
constexpr const char* const kRightSuffix[] = {" R", ""};
constexpr const char* const kLeftPrefix[] = {"L ", ""};
constexpr const char* const kRightPrefix[] = {"R ", ""};
// Ordered by Decoration minus one, since D_NONE has no entry: D_LEFT_GAIN is 1 and uses index 0,
// D_RIGHT_BAND is 4 and uses index 3. Reordering either side alone would put the wrong marking on
// names.
constexpr std::span<const char* const> kDecorations[] = {kLeftSuffix, kRightSuffix, kLeftPrefix, kRightPrefix};
// One bit per decoration, numbered like kDecorations; a set bit means the text goes before the
// name. The two band classes set bits 2 and 3, giving 4 + 8 = 12, so gains keep their text behind
// the name.
constexpr uint32_t PREFIX_CLASSES = 1u << (D_LEFT_BAND - 1) | 1u << (D_RIGHT_BAND - 1);

// Linking copies the left channel to the right one, and the names follow the link.
constexpr auto kChannelIds = [] {
    // Holds 2 * 22 = 44 ids, from the left input gain at 3 to the right band 5 gain at 46. The
    // left channel is included because its names lose their marking too when the link goes on.
    std::array<ParamRef, 2 * M::CHANNEL_SIZE> ids{};
    for (int32_t i = 0; i < 2 * M::CHANNEL_SIZE; ++i)
        ids[static_cast<size_t>(i)] = ParamRef{OWN_GROUP, M::IN_GAIN + i};
    // Built by a lambda run at compile time, so the array is a constant that the constexpr rows
    // can refer to.
    return ids;
}();

// No row is discrete: the device steps every value, names included.
constexpr ParamRow kRows[] = {
    Row(M::RELATIVE_LINK, "", 0, 1),
    Row(M::ABSOLUTE_LINK, "", 0, 1).Dependants(kChannelIds),
    Row(M::ZOOM, "Zoom", 0, 2),
    // Left
    Row(3, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(D_LEFT_GAIN),
    Row(4, "Out Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(D_LEFT_GAIN),
    Row(5, "Band 1", 0, 1).Names(kSwitch).Continuous(),
    Row(6, "Band 1 Curve", 0, 21).Names(kBand1Curves).Continuous().Suffix(D_LEFT_BAND),
    Row(7, "Band 1 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_LEFT_BAND),
    Row(8, "Band 1 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_LEFT_BAND),
    Row(9, "Band 2", 0, 1).Names(kSwitch).Continuous(),
    Row(10, "Band 2 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_LEFT_BAND),
    Row(11, "Band 2 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_LEFT_BAND),
    Row(12, "Band 2 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_LEFT_BAND),
    Row(13, "Band 3", 0, 1).Names(kSwitch).Continuous(),
    Row(14, "Band 3 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_LEFT_BAND),
    Row(15, "Band 3 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_LEFT_BAND),
    Row(16, "Band 3 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_LEFT_BAND),
    Row(17, "Band 4", 0, 1).Names(kSwitch).Continuous(),
    Row(18, "Band 4 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_LEFT_BAND),
    Row(19, "Band 4 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_LEFT_BAND),
    Row(20, "Band 4 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_LEFT_BAND),
    Row(21, "Band 5", 0, 1).Names(kSwitch).Continuous(),
    Row(22, "Band 5 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_LEFT_BAND),
    Row(23, "Band 5 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_LEFT_BAND),
    Row(24, "Band 5 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_LEFT_BAND),
    // Right
    Row(25, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(D_RIGHT_GAIN),
    Row(26, "Out Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(D_RIGHT_GAIN),
    Row(27, "Band 1", 0, 1).Names(kSwitch).Continuous(),
    Row(28, "Band 1 Curve", 0, 21).Names(kBand1Curves).Continuous().Suffix(D_RIGHT_BAND),
    Row(29, "Band 1 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_RIGHT_BAND),
    Row(30, "Band 1 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_RIGHT_BAND),
    Row(31, "Band 2", 0, 1).Names(kSwitch).Continuous(),
    Row(32, "Band 2 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_RIGHT_BAND),
    Row(33, "Band 2 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_RIGHT_BAND),
    Row(34, "Band 2 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_RIGHT_BAND),
    Row(35, "Band 3", 0, 1).Names(kSwitch).Continuous(),
    Row(36, "Band 3 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_RIGHT_BAND),
    Row(37, "Band 3 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_RIGHT_BAND),
    Row(38, "Band 3 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_RIGHT_BAND),
    Row(39, "Band 4", 0, 1).Names(kSwitch).Continuous(),
    Row(40, "Band 4 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_RIGHT_BAND),
    Row(41, "Band 4 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_RIGHT_BAND),
    Row(42, "Band 4 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_RIGHT_BAND),
    Row(43, "Band 5", 0, 1).Names(kSwitch).Continuous(),
    Row(44, "Band 5 Curve", 0, 19).Names(kCurves).Continuous().Suffix(D_RIGHT_BAND),
    Row(45, "Band 5 Freq", 0, 1023, FORMAT_FINE_FREQ).Suffix(D_RIGHT_BAND),
    Row(46, "Band 5 Gain", -127, 128, FORMAT_FIFTH_DB).Suffix(D_RIGHT_BAND),
};
// Three general rows and two blocks of 22 make 47. The literal ids must also agree with BandId:
// channel 1, band 2, GAIN gives 5 + 22 + 8 + 3 = 38, the right "Band 3 Gain". This assertion
// checks only the count, so a swapped pair of ids would pass it.
static_assert(std::size(kRows) == M::PARAM_COUNT);
static_assert(CheckParamTable(kRows));

}  // namespace

// With the link at 0, row 3 reads "In Gain L" and row 7 "L Band 1 Freq"; at 1 both lose the
// marking. Band switches have no decoration class, so "Band 1" reads the same for both channels.
// The rule refers to static tables, which outlive the group.
ParamGroupMica::ParamGroupMica(uint8_t type, uint8_t group)
    : ParamTableGroup(type, group, kRows, ParamSuffixRule{ABSOLUTE_LINK, kDecorations, PREFIX_CLASSES})
{
}

std::span<const ParamRow> ParamGroupMica::Rows()
{
    // Names in these rows are undecorated; the left or right marking comes only through a group
    // object built with the suffix rule.
    return kRows;
}
