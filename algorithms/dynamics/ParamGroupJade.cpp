/*
 * Builds the Jade processor's parameter table at compile time and adds what a static row cannot
 * express: value texts computed by formula, and limits that move with another parameter's current
 * value. The constructor hands the rows and the suffix rule to ParamTableGroup. GetValueText
 * handles the special ids and passes the rest to that base, while CoupleRange narrows limits from
 * values read through the device. Ids are computed from strides, 30 per dynamics channel and 32
 * per EQ channel, so the row loops, the dependant lists and the id tests must change together.
 */
#include "algorithms/dynamics/ParamGroupJade.h"

#include "device/DeviceBaseBall.h"
#include "device/eq/EqFilterNames.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// A list is indexed by the raw value, so its length has to be the row's maximum plus one: four
// input modes for 0 to 3.
constexpr const char* const kInputModes[] = {"Stereo", "Dual Mono", "M/S Linked", "M/S Unlinked"};
constexpr const char* const kOutputModes[] = {"Left/Right", "M/S Decode"};
constexpr const char* const kOffOn[] = {"Off", "On"};
// Used by the bypass rows, where 1 means that the section is switched out.
constexpr const char* const kEnable[] = {"Enabled", "Bypassed"};
constexpr auto& kXovers = kCrossoverNames;
// Runs from Peak at 0 to RMS at 8. The Jet's list runs the other way, so raw crest values do not
// carry over between the two.
constexpr const char* const kCrest[] = {"Peak", "6 dB", "10 dB", "12 dB", "14 dB", "16 dB", "20 dB", "24 dB", "RMS"};
constexpr auto& kExpRatios = kExpanderRatioNames;
constexpr auto& kCompRatios = kCompressorRatioNames;
constexpr const char* const kAttack[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms",
                                         "5.0 ms", "7.0 ms", "10 ms", "14 ms", "20 ms", "30 ms", "50 ms",
                                         "70 ms", "100 ms"};
constexpr auto& kRelease = kReleaseTimeNames;
constexpr const char* const kLimSoftClip[] = {"-6 dB", "-5 dB", "-4 dB", "-3 dB", "-2 dB",
                                              "-1 dB", "0 dB", "+3 dB", "Off"};
constexpr const char* const kNormSoftClip[] = {"0 dB", "+1 dB", "+2 dB", "+3 dB", "+4 dB", "+5 dB", "Off"};
constexpr auto& kFilterTypes = kEqFilterTypeNames;
constexpr auto& kBellWidths = kEqBellWidthNames;
constexpr auto& kNotchWidths = kEqNotchWidthNames;
constexpr auto& kSlopes = kEqShelfSlopeNames;
constexpr auto& kCuts = kEqCutNames;

// The mode list, then the band id table's rows (on, type, frequency, gain, bell width).
constexpr std::array<int16_t, ParamGroupJade::MODE_DEPENDANT_COUNT + ParamGroupJade::EQ_ROLE_COUNT * 8> kTables = [] {
    // Room for 140 mode ids plus 5 roles of 8 ids, 180 in all. One id too many stops the
    // compilation, but one too few would leave a zero at the end and shift the band rows against
    // MODE_DEPENDANT_COUNT.
    std::array<int16_t, ParamGroupJade::MODE_DEPENDANT_COUNT + ParamGroupJade::EQ_ROLE_COUNT * 8> t{};
    size_t n = 0;
    const auto span = [&](int first, int last) {
        for (int id = first; id <= last; ++id)
            t[n++] = static_cast<int16_t>(id);
    };
    // These twelve spans add up to exactly 140 ids. In the EQ part each band's first two ids, the
    // switch and the filter type, are left out because their names take no suffix: 84 and 85 are
    // skipped, 86 to 92 are listed.
    span(76, 77);
    span(80, 81);
    span(12, 71);
    span(86, 92);
    span(95, 99);
    span(102, 106);
    span(109, 115);
    span(118, 124);
    span(127, 131);
    span(134, 138);
    span(141, 147);
    span(154, 181);
    constexpr int kBandFirst[] = {84, 93, 100, 107};
    // Offsets inside a band, in EqRole order, which is why frequency at 4 comes before gain at 2.
    // Reordering only this list or only the enum makes EqBandId return another role's id.
    constexpr int kRoleOffset[] = {0, 1, 4, 2, 5};
    for (int role : kRoleOffset)
        for (int channel = 0; channel < 2; ++channel)
            for (int first : kBandFirst)
                t[n++] = static_cast<int16_t>(first + channel * ParamGroupJade::EQ_STRIDE + role);
    return t;
}();

constexpr std::array<ParamRef, ParamGroupJade::MODE_DEPENDANT_COUNT> kModeRefs = [] {
    std::array<ParamRef, ParamGroupJade::MODE_DEPENDANT_COUNT> refs{};
    for (size_t i = 0; i < refs.size(); ++i)
        refs[i] = ParamRef{OWN_GROUP, kTables[i]};
    return refs;
}();
// The crossovers name each other because CoupleRange takes the limit of one from the value of the
// other.
constexpr ParamRef kToXoverHi[] = {{OWN_GROUP, 6}};
constexpr ParamRef kToXoverLo[] = {{OWN_GROUP, 5}};
// Compressor thresholds that belong to the expander thresholds 12 to 14 and 42 to 44, each 15 ids
// higher. The index is channel * 3 + band, and kMinus15 leads back the same way.
constexpr ParamRef kPlus15[6][1] = {{{OWN_GROUP, 27}}, {{OWN_GROUP, 28}}, {{OWN_GROUP, 29}},
                                    {{OWN_GROUP, 57}}, {{OWN_GROUP, 58}}, {{OWN_GROUP, 59}}};
constexpr ParamRef kMinus15[6][1] = {{{OWN_GROUP, 12}}, {{OWN_GROUP, 13}}, {{OWN_GROUP, 14}},
                                     {{OWN_GROUP, 42}}, {{OWN_GROUP, 43}}, {{OWN_GROUP, 44}}};
// Indexed by channel * 2, plus 1 for the compressor: 154 names 159 and 159 names 154, then 164 and
// 169 likewise.
constexpr ParamRef kAllPairs[4][1] = {{{OWN_GROUP, 159}}, {{OWN_GROUP, 154}}, {{OWN_GROUP, 169}}, {{OWN_GROUP, 164}}};

// Suffix classes by the input mode 0..3.
enum SuffixClass : uint8_t { S_NONE, S_DYN_1, S_DYN_2, S_TRIM_1, S_TRIM_2, S_EQ_1, S_EQ_2 };
// In Stereo and M/S Linked the dynamics names stay bare, while the trims are told apart in all
// four modes.
constexpr const char* const kDyn1[] = {"", " L", "", " M"};
constexpr const char* const kDyn2[] = {"", " R", "", " S"};
constexpr const char* const kTrim1[] = {" L", " L", " M", " M"};
constexpr const char* const kTrim2[] = {" R", " R", " S", " S"};
constexpr const char* const kEq1[] = {"", " L", " M", " M"};
constexpr const char* const kEq2[] = {"", " R", " S", " S"};
// Follows the order of SuffixClass without S_NONE, so S_DYN_1, whose value is 1, owns entry 0. A
// new class must go to the same place in both.
constexpr std::span<const char* const> kSuffixClasses[] = {kDyn1, kDyn2, kTrim1, kTrim2, kEq1, kEq2};

// One kind of row for three bands. Empty texts mean that the value is printed by the format or by
// a formula in GetValueText.
struct DynRow {
    const char* names[3];
    const char* shorts[3];
    int32_t maximum;
    ParamFormatId format;
    std::span<const char* const> texts;
};
// The order fixes the ids: entry r and band b give 12 + r * 3 + b, so entry 5 starts at 27, the
// compressor thresholds. The first five entries are the expander's, the last five the
// compressor's.
constexpr DynRow kDynRows[10] = {
    {{"Lo Thresh.", "Mid Thresh.", "Hi Thresh."}, {"Exp. Lo Thresh.", "Exp. Mid Thresh.", "Exp. Hi Thresh."},
     100, FORMAT_HALF_DB_MINUS_50, {}},
    {{"Lo Range", "Mid Range", "Hi Range"}, {"Exp. Lo Range", "Exp. Mid Range", "Exp. Hi Range"}, 80, FORMAT_VALUE, {}},
    {{"Lo Ratio", "Mid Ratio", "Hi Ratio"}, {"Exp. Lo Ratio", "Exp. Mid Ratio", "Exp. Hi Ratio"}, 22, FORMAT_VALUE,
     kExpRatios},
    {{"Lo Attack", "Mid Attack", "Hi Attack"}, {"Exp. Lo Attack", "Exp. Mid Attack", "Exp. Hi Attack"}, 15,
     FORMAT_VALUE, kAttack},
    {{"Lo Release", "Mid Release", "Hi Release"}, {"Exp. Lo Release", "Exp. Mid Release", "Exp. Hi Release"}, 15,
     FORMAT_VALUE, kRelease},
    {{"Lo Thresh.", "Mid Thresh.", "Hi Thresh."}, {"Comp. Lo Thresh.", "Comp. Mid Thresh.", "Comp. Hi Thresh."},
     90, FORMAT_HALF_DB_MINUS_25, {}},
    {{"Lo Gain", "Mid Gain", "Hi Gain"}, {"Comp. Lo Gain", "Comp. Mid Gain", "Comp. Hi Gain"}, 61, FORMAT_VALUE, {}},
    {{"Lo Ratio", "Mid Ratio", "Hi Ratio"}, {"Comp. Lo Ratio", "Comp. Mid Ratio", "Comp. Hi Ratio"}, 22,
     FORMAT_VALUE, kCompRatios},
    {{"Lo Attack", "Mid Attack", "Hi Attack"}, {"Comp. Lo Attack", "Comp. Mid Attack", "Comp. Hi Attack"}, 15,
     FORMAT_VALUE, kAttack},
    {{"Lo Release", "Mid Release", "Hi Release"}, {"Comp. Lo Release", "Comp. Mid Release", "Comp. Hi Release"}, 15,
     FORMAT_VALUE, kRelease},
};
constexpr const char* const kAllNames[10] = {"All Thresh.", "All Range", "All Ratio", "All Attack", "All Release",
                                             "All Thresh.", "All Gain", "All Ratio", "All Attack", "All Release"};
constexpr const char* const kAllShorts[10] = {"Exp. All Thresh.", "Exp. All Range", "Exp. All Ratio",
                                              "Exp. All Attack", "Exp. All Release", "Comp. All Thresh.",
                                              "Comp. All Gain", "Comp. All Ratio", "Comp. All Attack",
                                              "Comp. All Release"};

// mid marks the inner bands, which offer two of the four filter types and have no slope or cut
// row, so they take seven ids instead of nine.
struct EqBand {
    int32_t first;
    const char* on;
    const char* filter;
    const char* gain;
    const char* freq;
    const char* width;
    const char* combined;
    bool mid;
};
// Each first id is the previous one plus that band's size: 84 + 9 = 93, 93 + 7 = 100, 100 + 7 =
// 107. Hi ends at 115, and the second channel starts at 84 + 32 = 116.
constexpr EqBand kEqBands[4] = {
    {84, "Lo", "Lo Filter", "Lo Gain", "Lo Freq", "Lo BW", "Lo Filter", false},
    {93, "Mid1", "Mid1 Filter", "Mid1 Gain", "Mid1 Freq", "Mid1 BW", "Mid1 Filter", true},
    {100, "Mid2", "Mid2 Filter", "Mid2 Gain", "Mid2 Freq", "Mid2 BW", "Mid2 Filter", true},
    {107, "Hi", "Hi Filter", "Hi Gain", "Hi Freq", "Hi BW", "Hi Filter", false},
};

constexpr ParamRow WithNames(ParamRow row, std::span<const char* const> names, bool discrete)
{
    row = row.Names(names);
    return discrete ? row : row.Continuous();
}

constexpr std::array<ParamRow, 180> kJadeRows = [] {
    // The length is the exact number of rows written below. An extra row does not compile, and a
    // missing one would leave a default row at the end.
    std::array<ParamRow, 180> rows{};
    size_t n = 0;
    rows[n++] = Row(0, "In Level L", 0, 100, FORMAT_GAIN_DB_MINUS_100);
    rows[n++] = Row(1, "In Level R", 0, 100, FORMAT_GAIN_DB_MINUS_100);
    rows[n++] = Row(2, "Input Mode", 0, 3).Names(kInputModes).Dependants(kModeRefs);
    rows[n++] = Row(3, "Output Mode", 0, 1).Names(kOutputModes);
    rows[n++] = Row(4, "DC Block", 0, 1).Names(kOffOn);
    rows[n++] = WithNames(Row(5, "Lo Xover", 0, 29), kXovers, false).Dependants(kToXoverHi);
    rows[n++] = WithNames(Row(6, "Hi Xover", 0, 29), kXovers, false).Dependants(kToXoverLo);
    rows[n++] = Row(7, "Crest", 0, 8).Names(kCrest);
    rows[n++] = Row(8, "Nominal Delay", 0, 46, FORMAT_LOOK_AHEAD_MS);
    rows[n++] = Row(9, "Auto Gain", 0, 1).Names(kOffOn);
    rows[n++] = Row(10, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24);
    for (int channel = 0; channel < 2; ++channel) {
        for (int r = 0; r < 10; ++r) {
            for (int band = 0; band < 3; ++band) {
                // For the second channel, r = 5 and the Hi band this gives 12 + 30 + 15 + 2 = 59,
                // a compressor threshold.
                const int32_t id = 12 + channel * ParamGroupJade::CHANNEL_STRIDE + r * 3 + band;
                const DynRow& d = kDynRows[r];
                ParamRow row = Row(id, d.names[band], 0, d.maximum, d.format).Short(d.shorts[band]);
                if (!d.texts.empty())
                    row = WithNames(row, d.texts, false);
                row.suffix = channel == 0 ? S_DYN_1 : S_DYN_2;
                // Only the thresholds are coupled, the expander's at r = 0 and the compressor's at
                // r = 5, so only they point at a partner.
                if (r == 0)
                    row = row.Dependants(kPlus15[channel * 3 + band]);
                if (r == 5)
                    row = row.Dependants(kMinus15[channel * 3 + band]);
                rows[n++] = row;
            }
        }
    }
    rows[n++] = Row(72, "Soft Clip", 0, 8).Names(kLimSoftClip).Short("Limiter Softclip");
    rows[n++] = Row(73, "Threshold", 0, 102).Short("Limiter Thresh.");
    rows[n++] = Row(74, "Release", 0, 99).Short("Limiter Release");
    rows[n++] = Row(75, "Ceiling", 0, 10).Short("Limiter Ceiling");
    rows[n++] = Row(76, "Trim", 0, 120).Suffix(S_TRIM_1);
    rows[n++] = Row(77, "Trim", 0, 120).Suffix(S_TRIM_2);
    rows[n++] = Row(78, "Output Fader", 0, 100, FORMAT_GAIN_DB_MINUS_100);
    rows[n++] = Row(79, "Balance", 0, 120);
    rows[n++] = Row(80, "Trim", 0, 240).Short("Norm. Trim").Suffix(S_TRIM_1);
    rows[n++] = Row(81, "Trim", 0, 240).Short("Norm. Trim").Suffix(S_TRIM_2);
    rows[n++] = Row(82, "Soft Clip", 0, 6).Names(kNormSoftClip).Short("Norm. Softclip");
    for (int channel = 0; channel < 2; ++channel) {
        const uint8_t suffix = channel == 0 ? S_EQ_1 : S_EQ_2;
        for (const EqBand& b : kEqBands) {
            const int32_t id = b.first + channel * ParamGroupJade::EQ_STRIDE;
            rows[n++] = Row(id, b.on, 0, 1);
            rows[n++] = Row(id + 1, b.filter, 0, b.mid ? 1 : 3).Names(std::span(kFilterTypes, b.mid ? 2 : 4));
            // Rows may share a name and differ in range and format: there are two gains here, and
            // the outer bands have four width rows, for bell, notch, slope and cut.
            rows[n++] = Row(id + 2, b.gain, 0, 240, FORMAT_TENTH_DB_MINUS_12).Suffix(suffix);
            rows[n++] = Row(id + 3, b.gain, 0, 100, FORMAT_GAIN_DB_MINUS_100).Suffix(suffix);
            rows[n++] = Row(id + 4, b.freq, 0, b.first == 84 ? 240 : 252, FORMAT_FREQ).Suffix(suffix);
            rows[n++] = WithNames(Row(id + 5, b.width, 0, 16), kBellWidths, false).Suffix(suffix);
            rows[n++] = WithNames(Row(id + 6, b.width, 0, 16), kNotchWidths, false).Suffix(suffix);
            if (!b.mid) {
                rows[n++] = Row(id + 7, b.width, 0, 3).Names(kSlopes).Suffix(suffix);
                rows[n++] = Row(id + 8, b.width, 0, 1).Names(kCuts).Suffix(suffix);
            }
        }
    }
    rows[n++] = Row(148, "Bypass Exp.", 0, 1).Names(kEnable);
    rows[n++] = Row(149, "Bypass Comp.", 0, 1).Names(kEnable);
    rows[n++] = Row(150, "Bypass Lim.", 0, 1).Names(kEnable);
    rows[n++] = Row(151, "Bypass EQ", 0, 1).Names(kEnable);
    rows[n++] = Row(152, "Compare", 0, 1).Names(kOffOn);
    rows[n++] = Row(153, "Compare Level", 0, 200);
    for (int channel = 0; channel < 2; ++channel) {
        for (int r = 0; r < 10; ++r) {
            const int32_t id = 154 + channel * 10 + r;
            // Takes maximum, format and texts from the bands' entry, so an All row has the same
            // raw range as the bands it stands for.
            ParamRow row = Row(id, kAllNames[r], 0, kDynRows[r].maximum, kDynRows[r].format).Short(kAllShorts[r]);
            if (!kDynRows[r].texts.empty())
                row = WithNames(row, kDynRows[r].texts, false);
            row.suffix = channel == 0 ? S_DYN_1 : S_DYN_2;
            // For the second channel's compressor the index is 1 * 2 + 1 = 3, which names 164.
            if (r == 0 || r == 5)
                row = row.Dependants(kAllPairs[channel * 2 + (r == 0 ? 0 : 1)]);
            rows[n++] = row;
        }
    }
    for (int channel = 0; channel < 2; ++channel) {
        for (int band = 0; band < 4; ++band) {
            const bool mid = kEqBands[band].mid;
            // The inner bands have 34 combined choices and the outer ones 40, so the same raw
            // value need not mean the same filter in both.
            rows[n++] = Row(174 + channel * 4 + band, kEqBands[band].combined, 0, mid ? 33 : 39)
                            .Names(mid ? kEqMidFilterNames : std::span<const char* const>(kEqCombinedFilterNames))
                            .Suffix(channel == 0 ? S_EQ_1 : S_EQ_2);
        }
    }
    return rows;
}();
static_assert(CheckParamTable(std::span<const ParamRow>(kJadeRows)));

// The two ids without a row keep the device's records.
constexpr ParamIdRange kUnlisted[] = {{11, 11, 0, 5}, {83, 83, 0, 0}};

std::string Printed(const char* format, double value)
{
    // snprintf cuts text after 31 characters, so a new format has to stay short.
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// Ids base..base+2 of either channel's dynamics block.
bool InBlock(int32_t id, int32_t base)
{
    // The second range is the same row of the second channel: base 15 accepts 15 to 17 and 45 to
    // 47.
    return (id >= base && id < base + 3) ||
           (id >= base + ParamGroupJade::CHANNEL_STRIDE && id < base + ParamGroupJade::CHANNEL_STRIDE + 3);
}

}  // namespace

ParamGroupJade::ParamGroupJade(uint8_t type, uint8_t group)
    : ParamTableGroup(type, group, kJadeRows, ParamSuffixRule{INPUT_MODE, kSuffixClasses})
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupJade::Rows()
{
    return kJadeRows;
}

std::span<const int16_t> ParamGroupJade::JadeModeDependents()
{
    return std::span<const int16_t>(kTables).first(MODE_DEPENDANT_COUNT);
}

std::span<const int16_t> ParamGroupJade::JadeEqBandIds()
{
    return std::span<const int16_t>(kTables).subspan(MODE_DEPENDANT_COUNT);
}

int32_t ParamGroupJade::EqBandId(EqRole role, int32_t channel, int32_t band)
{
    // Checked before the index is formed, since the span does not check it.
    if (role < 0 || role >= EQ_ROLE_COUNT || channel < 0 || channel > 1 || band < 0 || band > 3)
        return -1;
    // The frequency of the second channel's Mid2 is at 2 * 8 + 1 * 4 + 2 = 22, which holds 100 +
    // 32 + 4 = 136.
    return JadeEqBandIds()[static_cast<size_t>(role * 8 + channel * 4 + band)];
}

// Reads another parameter of this same group for CoupleRange; device must not be null.
int32_t ParamGroupJade::Value(DeviceBaseBall* device, int32_t id)
{
    // The device's words are 16-bit and signed.
    return static_cast<int16_t>(device->GetParamValue(GetPresetType(), GetGroup(), id));
}

std::string ParamGroupJade::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    // A null param becomes -1, which matches no special id and so ends in the base class.
    const int32_t id = param ? param->GetId() : -1;
    // 155 and 165 are the two channels' All rows. Raw 0 gives -40.0 dB and the maximum of 80 gives
    // 0.0 dB.
    if (InBlock(id, EXP_RANGE) || id == 155 || id == 165)
        return Printed("%.1f dB", v * 0.5 - 40.0);
    // Raw 0 is kept for Off, so the scale starts at 1 with -18.0 dB and ends at 61 with 12.0 dB.
    if (InBlock(id, COMP_GAIN) || id == 160 || id == 170)
        return v == 0 ? "Off" : Printed("%.1f dB", (v - 1) * 0.5 - 18.0);
    switch (id) {
    case LIM_THRESH:
        if (v > 72)
            return "Off";
        // Half-dB steps up to raw 12, tenths above it: 11 gives -6.5 dB, 12 gives -6.0 dB, 13
        // gives -5.9 dB and 72 gives 0.0 dB. The remaining values, 73 to 102, are all Off.
        return Printed("%.1f dB", v >= 12 ? (v - 12) / 10.0 - 6.0 : v * 0.5 - 12.0);
    case LIM_RELEASE:
        return Printed("%.2f s", (v + 1) / 100.0);
    case LIM_CEILING:
        return Printed("%.2f dB", (v - 10) / 100.0);
    case TRIM_1:
    case TRIM_2:
        return Printed("%.1f dB", v / 10.0 - 12.0);
    case BALANCE:
        if (v == 60)
            return "Center";
        // Counted from the centre as a reduction: 50 gives "-1.0 dB L" and 70 gives "-1.0 dB R".
        return v < 60 ? Printed("%.1f dB L", (60 - v) / -10.0) : Printed("%.1f dB R", (v - 60) / -10.0);
    case NORM_TRIM_1:
    case NORM_TRIM_2:
        // The offset is 6 dB and not the 12 of the other trims, so 0.0 dB lies at raw 60 instead
        // of 120.
        return Printed("%.1f dB", v / 10.0 - 6.0);
    case COMPARE_LEVEL:
        return Printed("%.1f dB", (v - 200) / 10.0);
    default:
        return ParamTableGroup::GetValueText(device, param, v);
    }
}

// minimum and maximum must already hold the limits to narrow; an id or a bound without a rule here
// is left as it came in.
void ParamGroupJade::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    if (id == XOVER_LO) {
        maximum = Value(device, XOVER_HI);
    } else if (id == XOVER_HI) {
        minimum = Value(device, XOVER_LO);
    } else if (InBlock(id, EXP_THRESH) || id == ALL_1 || id == ALL_2) {
        // A band finds its partner 15 ids up, an All row 5 ids up: 12 reads 27 and 154 reads 159.
        const int32_t w = Value(device, id + (id >= ALL_1 ? 5 : 15));
        // With the compressor at 30 the expander may go up to 80. From 50 on, the sum would reach
        // or pass the row's own maximum of 100, so that limit stays.
        if (w < 50)
            maximum = w + 50;
    } else if (InBlock(id, COMP_THRESH) || id == ALL_1 + 5 || id == ALL_2 + 5) {
        const int32_t v = Value(device, id - (id >= ALL_1 ? 5 : 15));
        // The same rule from the other side: an expander at 80 lifts the compressor's minimum to
        // 30. Up to 50 the result would not rise above the row's own minimum of 0.
        if (v > 50)
            minimum = v - 50;
    }
}
