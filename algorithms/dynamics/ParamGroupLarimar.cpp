/*
 * Builds the parameter table of a 5.1 dynamics processor at compile time and adds the behaviour a
 * fixed table cannot hold. The expander and compressor rows come from kDynRows, and a lambda
 * merges them with single rows and the shared side-chain and output rows into the table that the
 * constructor hands to ParamTableGroup. At run time GetValueText computes some texts itself and
 * leaves the rest to the base, while CoupleRange narrows crossover and threshold ranges from the
 * partner's current value on the device. The Dependants lists name those same partners, so a
 * change to one coupling has to be made in both places.
 */
#include "algorithms/dynamics/ParamGroupLarimar.h"

#include "algorithms/dynamics/SurroundDynamicsRows.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

using L = ParamGroupLarimar;

// In these lists the position is the parameter value, so a list needs one entry more than its
// row's maximum: five modes here for the range 0 to 4.
constexpr const char* const kProcessModes[] = {"Normal 5.1", "Front + LFE", "Surr. + LFE", "Front Only", "Surr. Only"};
constexpr const char* const kCenterLinks[] = {"Unlinked", "Front", "Surround"};
constexpr const char* const kSurroundLinks[] = {"Unlinked", "Front"};
constexpr const char* const kFrontSteers[] = {"Normal", "Center", "Extern", "Max Center", "Max Extern"};
constexpr const char* const kAttack[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms", "5.0 ms",
                                         "7.0 ms", "10 ms",  "14 ms",  "20 ms",  "30 ms",  "50 ms",  "70 ms",  "100 ms"};


// One row of the expander or compressor block: four bands from `base`, then the All row.
struct DynRow {
    // Id of the LFE row; Lo, Mid and Hi follow at base + 1 to base + 3.
    int32_t base;
    const char* names[4];
    const char* shorts[4];
    // Largest value for the four bands and the All row alike; the minimum is 0 for all of them.
    int32_t maximum;
    ParamFormatId format;
    // Empty when the value is shown as a number; otherwise one text per value from 0 to maximum.
    std::span<const char* const> texts;
    const char* allName;
    const char* allShort;
};
// The order matters: the first five entries are the expander's and the last five the compressor's,
// in the same order of kinds as the All ids, because the All loop derives its ids from the
// position in this array.
constexpr DynRow kDynRows[10] = {
    {30, {"LFE Threshold", "Lo Threshold", "Mid Threshold", "Hi Threshold"},
     {"Exp. LFE Thresh.", "Exp. Lo Thresh.", "Exp. Mid Thresh.", "Exp. Hi Thresh."}, 100, FORMAT_HALF_DB_MINUS_50, {},
     "All Thresh.", "Exp. All Thresh."},
    {34, {"LFE Range", "Lo Range", "Mid Range", "Hi Range"},
     {"Exp. LFE Range", "Exp. Lo Range", "Exp. Mid Range", "Exp. Hi Range"}, 80, FORMAT_VALUE, {}, "All Range",
     "Exp. All Range"},
    {38, {"LFE Ratio", "Lo Ratio", "Mid Ratio", "Hi Ratio"},
     {"Exp. LFE Ratio", "Exp. Lo Ratio", "Exp. Mid Ratio", "Exp. Hi Ratio"}, 22, FORMAT_VALUE, kExpanderRatioNames,
     "All Ratio", "Exp. All Ratio"},
    {42, {"LFE Attack", "Lo Attack", "Mid Attack", "Hi Attack"},
     {"Exp. LFE Attack", "Exp. Lo Attack", "Exp. Mid Attack", "Exp. Hi Attack"}, 15, FORMAT_VALUE, kAttack,
     "All Attack", "Exp. All Attack"},
    {46, {"LFE Release", "Lo Release", "Mid Release", "Hi Release"},
     {"Exp. LFE Release", "Exp. Lo Release", "Exp. Mid Release", "Exp. Hi Release"}, 15, FORMAT_VALUE,
     kReleaseTimeNames, "All Release", "Exp. All Release"},
    {50, {"LFE Threshold", "Lo Threshold", "Mid Threshold", "Hi Threshold"},
     {"Comp. LFE Thresh.", "Comp. Lo Thresh.", "Comp. Mid Thresh.", "Comp. Hi Thresh."}, 90, FORMAT_HALF_DB_MINUS_25,
     {}, "All Thresh.", "Comp. All Thresh."},
    {54, {"LFE Gain", "Lo Gain", "Mid Gain", "Hi Gain"},
     {"Comp. LFE Gain", "Comp. Lo Gain", "Comp. Mid Gain", "Comp. Hi Gain"}, 61, FORMAT_VALUE, {}, "All Gain",
     "Comp. All Gain"},
    {58, {"LFE Ratio", "Lo Ratio", "Mid Ratio", "Hi Ratio"},
     {"Comp. LFE Ratio", "Comp. Lo Ratio", "Comp. Mid Ratio", "Comp. Hi Ratio"}, 22, FORMAT_VALUE,
     kCompressorRatioNames, "All Ratio", "Comp. All Ratio"},
    {62, {"LFE Attack", "Lo Attack", "Mid Attack", "Hi Attack"},
     {"Comp. LFE Attack", "Comp. Lo Attack", "Comp. Mid Attack", "Comp. Hi Attack"}, 15, FORMAT_VALUE, kAttack,
     "All Attack", "Comp. All Attack"},
    {66, {"LFE Release", "Lo Release", "Mid Release", "Hi Release"},
     {"Comp. LFE Release", "Comp. Lo Release", "Comp. Mid Release", "Comp. Hi Release"}, 15, FORMAT_VALUE,
     kReleaseTimeNames, "All Release", "Comp. All Release"},
};

constexpr ParamRef kToXoverHi[] = {{OWN_GROUP, L::XOVER_HI}};
constexpr ParamRef kToXoverLo[] = {{OWN_GROUP, L::XOVER_LO}};
// Indexed by band, so that a band's expander threshold refers only to the compressor threshold of
// the same band. The literal ids must follow COMP_THRESH, and those of kToExp must follow
// EXP_THRESH.
constexpr ParamRef kToComp[4][1] = {{{OWN_GROUP, 50}}, {{OWN_GROUP, 51}}, {{OWN_GROUP, 52}}, {{OWN_GROUP, 53}}};
constexpr ParamRef kToExp[4][1] = {{{OWN_GROUP, 30}}, {{OWN_GROUP, 31}}, {{OWN_GROUP, 32}}, {{OWN_GROUP, 33}}};
constexpr ParamRef kToCompAll[] = {{OWN_GROUP, L::COMP_ALL}};
constexpr ParamRef kToExpAll[] = {{OWN_GROUP, L::EXP_ALL}};

// Shared by the band rows and the All rows, so both get the same range, format and texts. Only a
// row with a text list is also marked Continuous here.
constexpr ParamRow DynamicsRow(const DynRow& d, int32_t id, const char* name, const char* shortName)
{
    ParamRow row = Row(id, name, 0, d.maximum, d.format).Short(shortName);
    return d.texts.empty() ? row : row.Names(d.texts).Continuous();
}

// Rows are appended in ascending id order. Those written out here and those from kDynRows come to
// 75, so SideChainRows and OutputRows together must supply the other 30. One row too many would
// index past the array, which constant evaluation refuses to compile; one too few would leave a
// value-initialised row at the end.
constexpr std::array<ParamRow, 105> kLarimarRows = [] {
    std::array<ParamRow, 105> rows{};
    size_t n = 0;
    rows[n++] = Row(L::XOVER_LO, "Lo Xover", 0, 29).Names(kCrossoverNames).Continuous().Dependants(kToXoverHi);
    rows[n++] = Row(L::XOVER_HI, "Hi Xover", 0, 29).Names(kCrossoverNames).Continuous().Dependants(kToXoverLo);
    rows[n++] = Row(L::CREST, "Crest", 0, 8).Names(kSurroundCrestNames);
    rows[n++] = Row(L::DELAY, "Nominal Delay", 0, 46, FORMAT_LOOK_AHEAD_MS);
    rows[n++] = Row(L::AUTO_GAIN, "Auto Gain", 0, 1).Names(kOffOnNames);
    rows[n++] = Row(L::REFERENCE, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24);
    rows[n++] = Row(7, "Setup Mode", 0, 1).Discrete();
    rows[n++] = Row(8, "Process Mode", 0, 4).Names(kProcessModes);
    rows[n++] = Row(9, "Center Link", 0, 2).Names(kCenterLinks);
    rows[n++] = Row(10, "Surround Link", 0, 1).Names(kSurroundLinks);
    rows[n++] = Row(11, "Front Steer", 0, 4).Names(kFrontSteers);
    for (const ParamRow& row : SideChainRows(L::SIDE_CHAIN_FIRST))
        rows[n++] = row;
    // Fills ids 30 to 69 without a gap, since the bases are four apart. The compressor's Mid
    // Ratio, for example, is 58 + 2 = 60.
    for (const DynRow& d : kDynRows) {
        for (int32_t band = 0; band < 4; ++band) {
            ParamRow row = DynamicsRow(d, d.base + band, d.names[band], d.shorts[band]);
            // Moving either threshold of a band shifts the limit of the other in CoupleRange, so
            // the two rows name each other.
            if (d.base == L::EXP_THRESH)
                row = row.Dependants(kToComp[band]);
            if (d.base == L::COMP_THRESH)
                row = row.Dependants(kToExp[band]);
            rows[n++] = row;
        }
    }
    rows[n++] = Row(L::FULL_SOFT_CLIP, "FullRng. Softclip", 0, 8).Names(kSurroundSoftClipNames);
    rows[n++] = Row(L::FULL_THRESH, "Threshold", 0, 102).Short("FullRng. Thresh.");
    rows[n++] = Row(L::FULL_RELEASE, "Release", 0, 99).Short("FullRng. Release");
    rows[n++] = Row(L::FULL_CEILING, "Ceiling", 0, 10).Short("FullRng. Ceiling");
    rows[n++] = Row(L::LFE_SOFT_CLIP, "LFE Softclip", 0, 8).Names(kSurroundSoftClipNames);
    rows[n++] = Row(L::LFE_THRESH, "Threshold", 0, 102).Short("LFE Thresh.");
    rows[n++] = Row(L::LFE_RELEASE, "Release", 0, 99).Short("LFE Release");
    rows[n++] = Row(L::LFE_CEILING, "Ceiling", 0, 10).Short("LFE Ceiling");
    rows[n++] = Row(L::OUTPUT_FADER, "Output Fader", 0, 100, FORMAT_GAIN_DB_MINUS_100);
    for (const ParamRow& row : OutputRows(L::OUTPUT_SWITCH))
        rows[n++] = row;
    rows[n++] = Row(L::BYPASS_EXP, "Bypass Exp.", 0, 1).Names(kSurroundEnableNames);
    rows[n++] = Row(L::BYPASS_COMP, "Bypass Comp.", 0, 1).Names(kSurroundEnableNames);
    rows[n++] = Row(L::BYPASS_LIM, "Bypass Lim.", 0, 1).Names(kSurroundEnableNames);
    rows[n++] = Row(L::COMPARE, "Compare", 0, 1).Names(kOffOnNames);
    rows[n++] = Row(L::COMPARE_LEVEL, "Compare Level", 0, 200);
    for (int32_t k = 0; k < 10; ++k) {
        const DynRow& d = kDynRows[k];
        // Both branches give 96 + k with the present ids: k = 1 is the expander's All Range at 97,
        // and k = 5 is the compressor's All Thresh. at 101. Writing them separately keeps each
        // block tied to its own first id.
        ParamRow row = DynamicsRow(d, (k < 5 ? L::EXP_ALL : L::COMP_ALL - 5) + k, d.allName, d.allShort);
        if (d.base == L::EXP_THRESH)
            row = row.Dependants(kToCompAll);
        if (d.base == L::COMP_THRESH)
            row = row.Dependants(kToExpAll);
        rows[n++] = row;
    }
    return rows;
}();
// A table that CheckParamTable rejects stops the build, so a mistake it detects never reaches run
// time.
static_assert(CheckParamTable(std::span<const ParamRow>(kLarimarRows)));

// The id without a row keeps the device's record.
constexpr ParamIdRange kUnlisted[] = {{6, 6, 0, 0}};

// The upper end is exclusive: base 30 covers 30 to 33, and 34 already belongs to the next kind.
bool InBand(int32_t id, int32_t base)
{
    return id >= base && id < base + 4;
}

}  // namespace

ParamGroupLarimar::ParamGroupLarimar(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kLarimarRows)
{
    SetUnlistedRanges(kUnlisted);
}

// The span refers to a constant with static storage, so it stays valid without a group object.
std::span<const ParamRow> ParamGroupLarimar::Rows()
{
    return kLarimarRows;
}

// The device is dereferenced unchecked, so callers must pass a real one. The narrowing makes a
// word of 0xFFFF read as -1 instead of 65535, which matters where CoupleRange compares and offsets
// the result.
int32_t ParamGroupLarimar::Value(DeviceBaseBall* device, int32_t id)
{
    // The device's words are 16-bit and signed.
    return static_cast<int16_t>(device->GetParamValue(GetPresetType(), GetGroup(), id));
}

std::string ParamGroupLarimar::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    // Without a parameter the id becomes -1, which matches no band or case and ends in the base
    // class.
    const int32_t id = param ? param->GetId() : -1;
    // The + 1 picks the second All row, which is the range. Half-dB steps run from -40.0 dB at 0
    // to 0.0 dB at 80.
    if (InBand(id, EXP_RANGE) || id == EXP_ALL + 1)
        return SurroundPrinted("%.1f dB", v * 0.5 - 40.0);
    // Value 0 is reserved for "Off", so the scale starts at 1: 1 gives -18.0 dB, 37 gives 0.0 dB
    // and the maximum 61 gives 12.0 dB.
    if (InBand(id, COMP_GAIN) || id == COMP_ALL + 1)
        return v == 0 ? "Off" : SurroundPrinted("%.1f dB", (v - 1) * 0.5 - 18.0);
    switch (id) {
    // The two limiters differ in the LimiterTop they pass, so their threshold cases cannot be
    // merged as the release and ceiling cases are.
    case FULL_THRESH:
        return LimiterThresholdText(v, LimiterTop::OFF);
    case LFE_THRESH:
        return LimiterThresholdText(v, LimiterTop::PLAIN);
    case FULL_RELEASE:
    case LFE_RELEASE:
        return LimiterReleaseText(v);
    case FULL_CEILING:
    case LFE_CEILING:
        return LimiterCeilingText(v);
    case COMPARE_LEVEL:
        return CompareLevelText(v);
    default:
        return ParamTableGroup::GetValueText(device, param, v);
    }
}

// The limits arrive already set and are only overwritten where a partner restricts them; ids not
// tested here, including the All thresholds, leave unchanged. The partner's own value is an
// allowed limit, so both crossovers may be equal.
void ParamGroupLarimar::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    if (id == XOVER_HI)
        minimum = Value(device, XOVER_LO);
    if (id == XOVER_LO)
        maximum = Value(device, XOVER_HI);
    // The two threshold scales start 25 dB apart according to their formats, which is 50 half-dB
    // steps. With the expander at 80 the compressor's minimum becomes 30, and both stand for -10
    // dB. At 50 or below the difference would not be positive, so the minimum passed in stays.
    if (InBand(id, COMP_THRESH)) {
        const int32_t e = Value(device, id - COMP_SHIFT);
        if (e > 50)
            minimum = e - 50;
    }
    // The mirror image of the rule above: a compressor threshold of 20 limits the expander to 70.
    // From 50 upwards the sum would reach or pass the row's maximum of 100, so nothing is
    // narrowed.
    if (InBand(id, EXP_THRESH)) {
        const int32_t c = Value(device, id + COMP_SHIFT);
        if (c < 50)
            maximum = c + 50;
    }
}
