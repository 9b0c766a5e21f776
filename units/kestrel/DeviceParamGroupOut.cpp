/*
 * Builds the table of output parameters, in which three speaker sets repeat one block of ids, and
 * supplies names and texts that follow each set's format. At compile time MakeBlock writes the
 * block for set 1, ForSet adapts it to each set, and MakeRows joins the copies with the unit-wide
 * rows and the sweet spots. At run time FoldId turns an id back into a block position and a set,
 * which the naming, text and range methods need before they read that set's format. The
 * channel-labelled names are built on first use and shared by all instances.
 */
#include "units/kestrel/DeviceParamGroupOut.h"

#include "device/DeviceBaseBall.h"
#include "device/eq/EqFilterNames.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "units/kestrel/KestrelChannels.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

using G = DeviceParamGroupOut;

constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
constexpr int32_t HIGH_RATE = 192;   // system: non-zero while the unit runs at 96 kHz
// The Set Format's last value per set, and at 96 kHz.
constexpr int32_t kLastFormat[G::SETS] = {kestrel::SET_7_1, kestrel::SET_7_1, kestrel::SET_2_2};
// Set Format starts at 1, Stereo, so at 96 kHz the second and third sets have a single choice
// left.
constexpr int32_t kLastFormat96k[G::SETS] = {kestrel::SET_5_2, kestrel::SET_STEREO, kestrel::SET_STEREO};
// The last id of the third block. FoldId uses it as its upper bound.
constexpr int32_t BLOCK_LAST = G::SET_FIRST + G::SETS * G::SET_IDS - 1;   // 1600

constexpr const char* const kDimension[] = {"Metric", "Feet"};
constexpr const char* const kLoudnessUnit[] = {"LUFS", "LU", "LKFS"};
constexpr const char* const kFrameRate[] = {"Frames 24", "Frames 25", "Frames 30", "Frames 50", "Frames 60"};
constexpr const char* const kFaderMode[] = {"Relative", "Absolute"};
// Time Period runs from 1 to 2, so the first name is never in range but keeps the other two at
// their values. "Mono" in kSetFormats does the same for Set Format.
constexpr const char* const kPeriod[] = {"12 hours", "24 hours", "1 week"};
constexpr const char* const kSetFormats[] = {"Mono", "Stereo", "2.1", "2.2", "5.1", "5.2", "7.1"};
constexpr const char* const kSpot[] = {"Spot 1"};
constexpr const char* const kBassMode[] = {"Inactive", "Extract", "Distribute"};
constexpr const char* const kOrder[] = {"Off", "2nd", "4th"};
constexpr const char* const kSpeakerSize[] = {"Small", "Medium", "Large"};
constexpr const char* const kSpotNumbers[] = {"1", "2", "3", "4"};
// The units' 23 filter values: the bells, the shelves and the two cuts of the combined list.
constexpr std::span<const char* const> kFilters{kEqCombinedFilterNames + 17, 23};
// The two checks pin the ends of the slice: filter value 0 is entry 17 of the shared list and
// value 22 is entry 39. If either entry moves, the build stops.
static_assert(std::string_view(kEqCombinedFilterNames[17]) == "Param: 0.10 oct");
static_assert(std::string_view(kEqCombinedFilterNames[39]) == "Cut: Butterworth");

// The three size values read alike on a subwoofer channel. The null label ends the list, since 0
// by itself is a real value.
constexpr ParamValueLabel kSubLabels[] = {{0, "Sub"}, {1, "Sub"}, {2, "Sub"}, {0, nullptr}};

// The conditions and cases that read a set's own Set Format, one copy per set. The subwoofer
// channels of the formats (as IsSubChannel tells them): channel 2 in 2.1 and 2.2, channel 3 from
// 2.2 to 7.1, channel 4 in 5.2.
constexpr int32_t kSubFormats[3][2] = {{kestrel::SET_2_1, kestrel::SET_2_2},
                                       {kestrel::SET_2_2, kestrel::SET_7_1},
                                       {kestrel::SET_5_2, kestrel::SET_5_2}};
// The condition names the id of one set's format, so sets cannot share it. Giving F as both limits
// makes it an exact match.
template <int32_t S, int32_t F>
constexpr ParamCondition kFormatIs[] = {WhenValue(OWN_GROUP, G::SetBase(S), F, F)};
template <int32_t S, int32_t F>
constexpr ParamRangeCase SelectRange()
{
    // Gives the last channel index of format F. Up to 2.2 it equals the format value: Stereo is 1,
    // 2.1 is 2, 2.2 is 3. From 5.1 on it is one more, so 5.1 (value 4) gives 5 and 7.1 (value 6)
    // gives 7.
    return {kFormatIs<S, F>, Fixed(0), Fixed(F == kestrel::SET_MONO ? 0 : F <= kestrel::SET_2_2 ? F : F + 1)};
}
// The last case leaves channel 0 alone when the format is outside 0..6.
template <int32_t S>
constexpr ParamRangeCase kSelectRanges[] = {
    SelectRange<S, 0>(), SelectRange<S, 1>(), SelectRange<S, 2>(), SelectRange<S, 3>(), SelectRange<S, 4>(),
    SelectRange<S, 5>(), SelectRange<S, 6>(), {{}, Fixed(0), Fixed(0)},
};
// C must be 2, 3 or 4; C - 2 picks the pair with the first and last format of a closed range. For
// C = 3 the condition holds from 2.2 to 7.1.
template <int32_t S, int32_t C>
constexpr ParamCondition kSubIs[] = {WhenValue(OWN_GROUP, G::SetBase(S), kSubFormats[C - 2][0], kSubFormats[C - 2][1])};
// On a subwoofer channel the phase is an angle from 0 to 360; otherwise the same id takes 0 or 1.
template <int32_t S, int32_t C>
constexpr ParamRangeCase kPhaseRanges[] = {{kSubIs<S, C>, Fixed(0), Fixed(360)}, {{}, Fixed(0), Fixed(1)}};
template <int32_t S, int32_t C>
constexpr ParamTextCase kSizeTexts[] = {{kSubIs<S, C>, kSubLabels}};
// A new format changes how many channels can be selected, so the same set's Channel Select is the
// dependant.
template <int32_t S>
constexpr ParamRef kOnFormat[] = {{OWN_GROUP, G::SetBase(S) + G::CHANNEL_SELECT}};

// By set, and for the channels that can be a subwoofer (2..4).
constexpr std::span<const ParamRangeCase> kSelectRangesOf[G::SETS] = {kSelectRanges<0>, kSelectRanges<1>,
                                                                      kSelectRanges<2>};
constexpr std::span<const ParamRef> kOnFormatOf[G::SETS] = {kOnFormat<0>, kOnFormat<1>, kOnFormat<2>};
// Function arguments cannot serve as template arguments, so MakeChannel and ForSet pick the right
// instance from these arrays. The second index is the channel minus 2.
constexpr std::span<const ParamRangeCase> kPhaseRangesOf[G::SETS][3] = {
    {kPhaseRanges<0, 2>, kPhaseRanges<0, 3>, kPhaseRanges<0, 4>},
    {kPhaseRanges<1, 2>, kPhaseRanges<1, 3>, kPhaseRanges<1, 4>},
    {kPhaseRanges<2, 2>, kPhaseRanges<2, 3>, kPhaseRanges<2, 4>},
};
constexpr std::span<const ParamTextCase> kSizeTextsOf[G::SETS][3] = {
    {kSizeTexts<0, 2>, kSizeTexts<0, 3>, kSizeTexts<0, 4>},
    {kSizeTexts<1, 2>, kSizeTexts<1, 3>, kSizeTexts<1, 4>},
    {kSizeTexts<2, 2>, kSizeTexts<2, 3>, kSizeTexts<2, 4>},
};
// Also the guard for the arrays above: c - 2 is a valid second index exactly when this holds.
constexpr bool MayBeSub(int32_t channel) { return channel >= 2 && channel <= 4; }

// Eight rows. The assertions after MakeRows use that number as the index of the first block row,
// so a row added here changes them too.
constexpr ParamRow kUnitRows[] = {
    Row(G::RESET, "Reset", 0, 1),
    Row(G::DIMENSION_UNIT, "Dimension Unit", 0, 1).Names(kDimension),
    Row(G::LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit),
    Row(G::FRAME_RATE, "Frame Rate", 0, 4).Names(kFrameRate),
    Row(G::MASTER_FADER_MODE, "Master Fader", 0, 1).Names(kFaderMode),
    Row(G::TIME_PERIOD, "Time Period", 1, 2).Names(kPeriod),
    Row(G::CRITERION_LEVEL, "Criterion Level", 77, 88).Unit("dB(A)").Discrete(),
    Row(G::RESET_DOSE, "Reset Dose", 0, 1),
};

constexpr ParamRow Cut(int32_t id, const char* name) { return Row(id, name, 24, 80, FORMAT_FREQUENCY_STEP); }
constexpr ParamRow Order(int32_t id, const char* name) { return Row(id, name, 0, 2).Names(kOrder); }

// The header of set 1's block.
constexpr std::array<ParamRow, G::CHANNEL_FIRST> MakeHeader()
{
    constexpr int32_t b = G::SET_FIRST;
    // The rows stand in the order of their offsets, because LabelledNames later uses the index in
    // the block as the position.
    std::array<ParamRow, G::CHANNEL_FIRST> rows = {{
        Row(b + G::SET_FORMAT, "Set Format", 1, kLastFormat[0]).Names(kSetFormats).Dependants(kOnFormatOf[0]),
        Row(b + G::FORMAT_RESET, "Format Reset", 0, 1).Discrete(),
        Row(b + G::READY, "Ready", 0, 1).Discrete(),
        Row(b + G::CHANNEL_SELECT, "Channel Select", 0, G::CHANNELS - 1).Discrete().Ranges(kSelectRangesOf[0]),
        Row(b + G::SET_SWEET_SPOT, "Sweet Spot", 0, 0).Names(kSpot),
        Row(b + G::BASS_MODE, "Mode", 0, 2).Names(kBassMode),
        Cut(b + G::LO_CUT, "Lo Cut"),
        Order(b + G::LO_ORDER, "Lo Order"),
        Cut(b + G::HI_CUT, "Hi Cut"),
        Order(b + G::HI_ORDER, "Hi Order"),
        Cut(b + G::LO_CUT_MAIN, "Lo Cut (Main)"),
        Order(b + G::LO_ORDER_MAIN, "Lo Order (Main)"),
        Cut(b + G::HI_CUT_SUB, "Hi Cut (Sub)"),
        Order(b + G::HI_ORDER_SUB, "Hi Order (Sub)"),
    }};
    // Fills the source levels and the output levels in one run. Both are plain "Level" here;
    // LabelledNames puts the channel in front.
    for (int32_t p = G::SOURCE_LEVEL_FIRST; p < G::CHANNEL_FIRST; ++p)
        rows[static_cast<size_t>(p)] = Row(b + p, "Level", 0, 720, FORMAT_OUTPUT_LEVEL);
    return rows;
}

constexpr const char* const kBandNames[G::BANDS][3] = {
    {"Band 1 Filter", "Band 1 Freq.", "Band 1 Gain"}, {"Band 2 Filter", "Band 2 Freq.", "Band 2 Gain"},
    {"Band 3 Filter", "Band 3 Freq.", "Band 3 Gain"}, {"Band 4 Filter", "Band 4 Freq.", "Band 4 Gain"},
    {"Band 5 Filter", "Band 5 Freq.", "Band 5 Gain"},
};

// Channel c's block of set 1.
constexpr std::array<ParamRow, G::CHANNEL_IDS> MakeChannel(int32_t c)
{
    // The ids are those of set 1; ForSet moves them for the others.
    const int32_t first = G::ChannelId(0, c, 0);
    std::array<ParamRow, G::CHANNEL_IDS> rows{};
    rows[G::CH_BYPASS] = Row(first + G::CH_BYPASS, "Bypass", 0, 1);
    // Delay, Level and Phase repeat four times, three ids apart. In the units of their formats,
    // 10000 is 100.00 ms and -800 is -800 / 20 = -40 dB.
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t p = G::CH_DELAY + 3 * k;
        rows[static_cast<size_t>(p)] = Row(first + p, "Delay", 0, 10000, FORMAT_HUNDREDTH_MS);
        rows[static_cast<size_t>(p + 1)] = Row(first + p + 1, "Level", -800, 0, FORMAT_TWENTIETH_DB);
        // Channels 2 to 4 get the widest range, and their cases narrow it to 0..1 while the format
        // does not make them a subwoofer. The other channels need no cases.
        rows[static_cast<size_t>(p + 2)] = MayBeSub(c)
            ? Row(first + p + 2, "Phase", 0, 360, FORMAT_DEGREES).Ranges(kPhaseRangesOf[0][c - 2])
            : Row(first + p + 2, "Phase", 0, 1);
    }
    rows[G::CH_SPEAKER_SIZE] = Row(first + G::CH_SPEAKER_SIZE, "Speaker Size", 0, 2).Names(kSpeakerSize);
    // The size names stay on the row; the added texts apply while the set's format makes this
    // channel a subwoofer.
    if (MayBeSub(c))
        rows[G::CH_SPEAKER_SIZE] = rows[G::CH_SPEAKER_SIZE].Texts(kSizeTextsOf[0][c - 2]);
    for (int32_t n = 0; n < G::BANDS; ++n) {
        const int32_t p = G::CH_BAND_FIRST + G::BAND_IDS * n;
        // The first and last bands offer the whole filter list. The three between them stop at 16
        // and so lack its last six values, 17 to 22.
        const int32_t lastFilter = n == 0 || n == G::BANDS - 1 ? 22 : 16;
        rows[static_cast<size_t>(p)] = Row(first + p, kBandNames[n][0], 0, lastFilter).Names(kFilters).Continuous();
        rows[static_cast<size_t>(p + 1)] = Row(first + p + 1, kBandNames[n][1], 0, 240, FORMAT_FREQUENCY_STEP);
        rows[static_cast<size_t>(p + 2)] = Row(first + p + 2, kBandNames[n][2], -120, 120, FORMAT_TENTH_DB);
        rows[static_cast<size_t>(p + 3)] = Row(first + p + 3, "Bypass", 0, 1);
    }
    return rows;
}

// Set 1's block, written once.
constexpr std::array<ParamRow, G::SET_IDS> MakeBlock()
{
    std::array<ParamRow, G::SET_IDS> rows{};
    // Header first, then the channels in order, so that the index of a row equals its id minus
    // SET_FIRST.
    size_t n = 0;
    for (const ParamRow& row : MakeHeader())
        rows[n++] = row;
    for (int32_t c = 0; c < G::CHANNELS; ++c)
        for (const ParamRow& row : MakeChannel(c))
            rows[n++] = row;
    return rows;
}
constexpr auto kBlock = MakeBlock();

// Set s's copy of a block row: its id moved to the set, and what reads the set's format reading
// the set's own.
constexpr ParamRow ForSet(ParamRow row, int32_t s)
{
    // Taken before the id moves, because the tests below compare positions in set 1's block.
    const int32_t p = row.def.id - G::SET_FIRST;
    row.def.id += G::SET_IDS * s;
    // Without this step the third set would offer formats up to 7.1 instead of 2.2, and the second
    // and third would name set 1's Channel Select as their dependant.
    if (p == G::SET_FORMAT) {
        row.maximum = kLastFormat[s];
        row.dependants = kOnFormatOf[s];
    } else if (p == G::CHANNEL_SELECT) {
        row.rangeCases = kSelectRangesOf[s];
    } else if (p >= G::CHANNEL_FIRST) {
        // c is the channel and q the place inside its block.
        const int32_t c = (p - G::CHANNEL_FIRST) / G::CHANNEL_IDS;
        const int32_t q = (p - G::CHANNEL_FIRST) % G::CHANNEL_IDS;
        // The phases start at CH_PHASE and repeat every three ids up to Speaker Size. These are
        // the rows to which MakeChannel gave cases on set 1's format. A new block row with such
        // cases needs a branch here, or its copies go on reading set 1.
        if (MayBeSub(c) && q >= G::CH_PHASE && q <= G::CH_SPEAKER_SIZE - 1 && (q - G::CH_PHASE) % 3 == 0)
            row.rangeCases = kPhaseRangesOf[s][c - 2];
        else if (MayBeSub(c) && q == G::CH_SPEAKER_SIZE)
            row.textCases = kSizeTextsOf[s][c - 2];
    }
    return row;
}

constexpr std::array<ParamRow, G::SPOT_LAST - G::SPOT_FIRST + 1> MakeSpots()
{
    std::array<ParamRow, G::SPOT_LAST - G::SPOT_FIRST + 1> rows{};
    // A spot holds one switch per set, then X and Y. The three switches of a spot carry the same
    // name, its number.
    for (int32_t k = 0; k < G::SWEET_SPOTS; ++k) {
        const int32_t first = G::SPOT_FIRST + G::SPOT_IDS * k;
        for (int32_t s = 0; s < G::SETS; ++s)
            rows[static_cast<size_t>(G::SPOT_IDS * k + s)] = Row(first + s, kSpotNumbers[k], 0, 1);
        rows[static_cast<size_t>(G::SPOT_IDS * k + G::SPOT_X)] = Row(first + G::SPOT_X, "X", -1000, 1000);
        rows[static_cast<size_t>(G::SPOT_IDS * k + G::SPOT_Y)] = Row(first + G::SPOT_Y, "Y", -1000, 1000);
    }
    return rows;
}

// The unit-wide rows, the three sets' blocks and the sweet spots: one constant table for every
// Kestrel.
constexpr std::array<ParamRow, G::ROWS> MakeRows()
{
    std::array<ParamRow, G::ROWS> rows{};
    // Position p of set s, counted from 0, lands at index 8 + SET_IDS * s + p.
    size_t n = 0;
    for (const ParamRow& row : kUnitRows)
        rows[n++] = row;
    for (int32_t s = 0; s < G::SETS; ++s)
        for (const ParamRow& row : kBlock)
            rows[n++] = ForSet(row, s);
    for (const ParamRow& row : MakeSpots())
        rows[n++] = row;
    return rows;
}
constexpr auto kRows = MakeRows();
static_assert(CheckParamTable(kRows, G::GROUP));
// Checks that the second block starts, and the third ends, at the ids FoldId counts with. A wrong
// number of unit-wide rows shows up here as well.
static_assert(kRows[8 + G::SET_IDS].def.id == G::SetBase(1) && kRows[8 + 3 * G::SET_IDS - 1].def.id == BLOCK_LAST);

// The kind of channel name a block position carries, if any.
enum class Label { NONE, SOURCE, SET, SET_SHORT };

Label LabelOf(int32_t p, int32_t& channel)
{
    // The channel is written for the levels and for positions inside a channel block, even where
    // the result is NONE. For the other header positions it is left untouched.
    if (p >= G::SOURCE_LEVEL_FIRST && p < G::OUTPUT_LEVEL_FIRST) {
        channel = p - G::SOURCE_LEVEL_FIRST;
        return Label::SOURCE;
    }
    if (p >= G::OUTPUT_LEVEL_FIRST && p < G::CHANNEL_FIRST) {
        channel = p - G::OUTPUT_LEVEL_FIRST;
        return Label::SET;
    }
    if (p < G::CHANNEL_FIRST)
        return Label::NONE;
    channel = (p - G::CHANNEL_FIRST) / G::CHANNEL_IDS;
    const int32_t q = (p - G::CHANNEL_FIRST) % G::CHANNEL_IDS;
    // Takes Delay and Level but not Phase. Before the first Phase the difference is negative, yet
    // its remainder is still non-zero, so the first Delay and Level pass.
    if (q >= G::CH_DELAY && q < G::CH_SPEAKER_SIZE && (q - G::CH_PHASE) % 3 != 0)
        return Label::SET;
    // A band holds filter, frequency, gain and bypass. Remainder 3 is the bypass, which keeps its
    // plain name.
    if (q >= G::CH_BAND_FIRST && (q - G::CH_BAND_FIRST) % G::BAND_IDS != 3)
        return Label::SET_SHORT;
    return Label::NONE;
}

// The channel-labelled names of every block position, by format (place 7: a format below 0); empty
// for a position without one. Built once; the texts stay put for the program's life.
constexpr size_t FORMAT_PLACES = kestrel::SET_FORMATS + 1;
using NameTable = std::array<std::array<std::string, FORMAT_PLACES>, G::SET_IDS>;

const NameTable& LabelledNames()
{
    // C++ runs this initialiser on the first call and makes concurrent first calls wait until the
    // table is complete.
    static const NameTable names = [] {
        NameTable table;
        for (int32_t p = 0; p < G::SET_IDS; ++p) {
            int32_t channel = 0;
            const Label label = LabelOf(p, channel);
            if (label == Label::NONE)
                continue;
            for (size_t f = 0; f < FORMAT_PLACES; ++f) {
                // Places 0 to 6 stand for the formats themselves; the extra last place asks for
                // the names with format -1.
                const int32_t format = f < static_cast<size_t>(kestrel::SET_FORMATS) ? static_cast<int32_t>(f) : -1;
                const char* channelName = label == Label::SOURCE
                    ? kestrel::GetChannelName(kestrel::CHANNEL_KIND_SOURCE, format, channel)
                    : label == Label::SET ? kestrel::GetChannelName(kestrel::CHANNEL_KIND_SET, format, channel)
                                          : kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SET, format, channel);
                // Set 1's row name serves the other sets too, since ForSet leaves names alone. The
                // space between the parts means a labelled entry is never empty, which
                // GetParamName relies on.
                table[static_cast<size_t>(p)][f] = std::string(channelName) + " " + kBlock[static_cast<size_t>(p)].def.name;
            }
        }
        return table;
    }();
    return names;
}

}  // namespace

namespace kestrel {

const std::span<const ParamRow> kOutTable = kRows;

}  // namespace kestrel

bool DeviceParamGroupOut::FoldId(int32_t id, int32_t& position, int32_t& set)
{
    // On failure both outputs keep their values. SET_FIRST + SET_IDS + 3 gives position 3 and set
    // 1, the second set, since sets count from 0 here.
    if (id < SET_FIRST || id > BLOCK_LAST)
        return false;
    position = (id - SET_FIRST) % SET_IDS;
    set = (id - SET_FIRST) / SET_IDS;
    return true;
}

DeviceParamGroupOut::DeviceParamGroupOut() : ParamTableGroup(TYPE, GROUP, kRows) {}

const char* DeviceParamGroupOut::GetParamName(DeviceBaseBall* device, const Param* param)
{
    int32_t position = 0, set = 0;
    // FoldId looks at the number alone, so the group check keeps another group's parameter with
    // the same id from getting one of these names.
    if (!device || !param || param->GetGroup() != this || !FoldId(param->GetId(), position, set))
        return ParamTableGroup::GetParamName(device, param);
    const auto& byFormat = LabelledNames()[static_cast<size_t>(position)];
    // One format is enough to test: a position is labelled in every format or in none.
    if (byFormat[0].empty())
        return ParamTableGroup::GetParamName(device, param);
    const int32_t format = device->GetParamValue(TYPE, GROUP, SetBase(set) + SET_FORMAT);
    // A format past the end uses the last one's names: 9 gives place 6, while -1 gives place 7.
    const size_t place = format < 0 ? FORMAT_PLACES - 1 : static_cast<size_t>(std::min(format, kestrel::SET_FORMATS - 1));
    // The pointer leads into the static table, so it stays valid after the return.
    return byFormat[place].c_str();
}

const char* DeviceParamGroupOut::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    // The short name is the full one, so it carries the same channel label and follows the format
    // too.
    return GetParamName(device, param);
}

std::string DeviceParamGroupOut::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    int32_t position = 0, set = 0;
    // The value is a channel index whose name depends on the set's current format, so a fixed list
    // of names on the row could not serve. The position means something once FoldId has succeeded,
    // hence the order of the tests.
    if (device && param && FoldId(param->GetId(), position, set) && position == CHANNEL_SELECT) {
        const int32_t format = device->GetParamValue(TYPE, GROUP, SetBase(set) + SET_FORMAT);
        return kestrel::GetChannelLongName(kestrel::CHANNEL_KIND_SET, format, value);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}

void DeviceParamGroupOut::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t&, int32_t& maximum)
{
    int32_t position = 0, set = 0;
    // The rate flag is read for Set Format alone. When it is set, the first set's maximum drops
    // from 7.1 to 5.2 and that of the other two to Stereo. The device must not be null.
    if (FoldId(id, position, set) && position == SET_FORMAT
        && device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, HIGH_RATE) != 0)
        maximum = kLastFormat96k[set];
}
