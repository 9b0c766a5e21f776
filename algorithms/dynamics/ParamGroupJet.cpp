/*
 * Assembles the Jet processor's 123 parameter rows at compile time from its own general, EQ and
 * output rows and from compressor rows generated by shared multiband code. kBlock tells that code
 * where the compressor ids lie, and kLayout names the ids with a special role. Rows, block and
 * layout go to MultibandDynamicsGroup together and have to agree. At run time the code here prints
 * compressor gains, looks up static limits and hands out its tables, leaving other value texts to
 * the base.
 */
#include "algorithms/dynamics/ParamGroupJet.h"

#include "device/eq/EqFilterNames.h"
#include "device/params/Param.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

using SC = MultibandDynamicsGroup::SuffixClass;

constexpr const char* const kConfigurations[] = {"Stereo",   "Dual Mono", "Stereo MS",
                                                 "Sum Mono", "Left Mono", "Right Mono"};
constexpr const char* const kLoCut[] = {"Off", "2.0 Hz", "2.5 Hz", "3.2 Hz", "4.0 Hz", "5.0 Hz", "6.3 Hz", "8.0 Hz",
                                        "10.0 Hz", "12.5 Hz", "16.0 Hz", "20.0 Hz", "25.0 Hz", "32.0 Hz", "40.0 Hz",
                                        "50.0 Hz", "63.0 Hz", "80.0 Hz", "100 Hz", "125 Hz", "160 Hz", "200 Hz"};
// Cut to the choices each crossover has: 20 names for the raw values 0 to 19, and 24 for 0 to 23.
constexpr std::span<const char* const> kXover5{kCrossoverNames, 20};
constexpr std::span<const char* const> kXover6{kCrossoverNames, 24};
constexpr const char* const kDelayUnits[] = {"ms", "Frames 24", "Frames 25", "Frames 30"};
constexpr const char* const kPhase[] = {"0\u00b0", "90\u00b0"};
constexpr const char* const kCrest[] = {"RMS", "24 dB", "20 dB", "16 dB", "14 dB", "12 dB", "10 dB", "6 dB", "Peak"};
constexpr const char* const kEnable[] = {"Enabled", "Bypassed"};
constexpr const char* const kOffOn[] = {"Off", "On"};
constexpr const char* const kCompModes[] = {"Normal", "Parallel", "DXP"};
constexpr const char* const kAttack[] = {
    "0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms", "4.0 ms", "5.0 ms", "7.0 ms", "10 ms",
    "12 ms", "15 ms", "20 ms", "25 ms", "30 ms", "35 ms", "40 ms", "45 ms", "50 ms", "60 ms", "70 ms",
    "80 ms", "90 ms", "100 ms", "125 ms", "150 ms", "175 ms", "200 ms", "225 ms", "250 ms", "300 ms", "350 ms"};
constexpr const char* const kRelease[] = {
    "20 ms", "30 ms", "40 ms", "50 ms", "60 ms", "70 ms", "80 ms", "90 ms", "100 ms", "125 ms",
    "150 ms", "175 ms", "200 ms", "250 ms", "300 ms", "400 ms", "500 ms", "600 ms", "700 ms", "800 ms",
    "900 ms", "1.0 s", "1.4 s", "2.0 s", "3.0 s", "5.0 s", "7.0 s"};
constexpr const char* const kSoftClip[] = {"-3 dB", "0 dB", "+3 dB", "+6 dB", "Off"};

// The configuration's dependants: the inputs and delays, each channel's compressor rows (row by row,
// each in band order), each EQ band's gain, depth and frequency (A then B), the "All" sets, the
// trims, the limiter pairs, the output faders and the phase switches.
constexpr std::array<ParamRef, ParamGroupJet::MODE_DEPENDANT_COUNT> kModeDependants = [] {
    // Writing past MODE_DEPENDANT_COUNT stops the compilation, while too few ids would leave
    // default entries at the end, so the count must change with the loops.
    std::array<ParamRef, ParamGroupJet::MODE_DEPENDANT_COUNT> t{};
    size_t n = 0;
    const auto add = [&](int32_t id) { t[n++] = ParamRef{OWN_GROUP, id}; };
    for (int32_t id : {0, 1, 9, 10})
        add(id);
    // The ids run band by band, five to a band, but the list runs row by row. For one channel the
    // offsets are 0, 5, 10, 15, 20, then 1, 6, 11 and so on.
    for (int32_t first : {ParamGroupJet::BANDS_A, ParamGroupJet::BANDS_B})
        for (int32_t k = 0; k < 5; ++k)
            for (int32_t band = 0; band < 5; ++band)
                add(first + 5 * band + k);
    for (int32_t channel = 0; channel < 2; ++channel)
        for (int32_t band = 0; band < 4; ++band) {
            const int32_t base = ParamGroupJet::EqBandBase(channel, band);
            // Gain, depth, then frequency, so the offsets do not ascend. The filter row at offset
            // 0 is not listed.
            add(base + 2);
            add(base + 3);
            add(base + 1);
        }
    for (int32_t id = ParamGroupJet::ALL_A; id <= ParamGroupJet::LAST_ID; ++id)
        add(id);
    for (int32_t id : {104, 105, 107, 108, 109, 110, 113, 114, 13, 14})
        add(id);
    return t;
}();
// The crossovers form a chain in which each names the ones directly beside it, so the outer two
// have one entry and the inner two have two.
constexpr ParamRef kXover5Dependants[] = {{OWN_GROUP, 6}};
constexpr ParamRef kXover6Dependants[] = {{OWN_GROUP, 5}, {OWN_GROUP, 7}};
constexpr ParamRef kXover7Dependants[] = {{OWN_GROUP, 6}, {OWN_GROUP, 8}};
constexpr ParamRef kXover8Dependants[] = {{OWN_GROUP, 7}};
// Shared by the delay unit (11) and the look-ahead (12), since either one concerns both channel
// delays.
constexpr ParamRef kDelayDependants[] = {{OWN_GROUP, 9}, {OWN_GROUP, 10}};
// The ratio rows: every fifth id from 23 to 68 for the ten bands, then 117 and 122 for the two All
// sets. They hang on the compressor mode (20).
constexpr ParamRef kModeRatios[] = {{OWN_GROUP, 23}, {OWN_GROUP, 28}, {OWN_GROUP, 33}, {OWN_GROUP, 38},
                                    {OWN_GROUP, 43}, {OWN_GROUP, 48}, {OWN_GROUP, 53}, {OWN_GROUP, 58},
                                    {OWN_GROUP, 63}, {OWN_GROUP, 68}, {OWN_GROUP, 117}, {OWN_GROUP, 122}};
constexpr ParamRef kLinkDependants[] = {{OWN_GROUP, 107}, {OWN_GROUP, 108}, {OWN_GROUP, 109}, {OWN_GROUP, 110}};

// Both the band rows and the All rows are generated from this one description, so a change of the
// attack or release list reaches both.
constexpr MultibandCompBlock kBlock{ParamGroupJet::BANDS_A, ParamGroupJet::BANDS_B, ParamGroupJet::ALL_A,
                                    ParamGroupJet::ALL_B, 361, FORMAT_VALUE, kAttack, kRelease,
                                    SC::S_CHANNEL_A, SC::S_CHANNEL_B};
constexpr MultibandGroupLayout kLayout{ParamGroupJet::CONFIGURATION, ParamGroupJet::COMP_MODE,
                                      ParamGroupJet::COMP_MODE_DXP, ParamGroupJet::LOOK_AHEAD,
                                      ParamGroupJet::DELAY_UNIT, ParamGroupJet::LIMIT_LINK,
                                      ParamGroupJet::LIM_THRESHOLD_A, ParamGroupJet::LIM_THRESHOLD_B,
                                      ParamGroupJet::SOFT_CLIP_A, ParamGroupJet::SOFT_CLIP_B, true, false};

// Id 4 has no row, so a position in the table is not an id. Rows 7 and 8 begin at 7 and 11, which
// puts a raw 0 outside their range.
constexpr ParamRow kGeneralRows[] = {
    Row(0, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_LEFT),
    Row(1, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_RIGHT),
    Row(2, "Configuration", 0, 5).Names(kConfigurations).Dependants(kModeDependants),
    Row(3, "Lo Cut", 0, 21).Names(kLoCut).Continuous(),
    Row(5, "Lo Xover", 0, 19).Names(kXover5).Continuous().Dependants(kXover5Dependants),
    Row(6, "LoMid Xover", 0, 23).Names(kXover6).Continuous().Dependants(kXover6Dependants),
    Row(7, "HiMid Xover", 7, 30).Dependants(kXover7Dependants),
    Row(8, "Hi Xover", 11, 30).Dependants(kXover8Dependants),
    Row(9, "Delay", 0, 2000).Suffix(SC::S_DELAY_A),
    Row(10, "Delay", 0, 2000).Suffix(SC::S_DELAY_B),
    Row(11, "Delay Unit", 0, 3).Names(kDelayUnits).Dependants(kDelayDependants),
    Row(12, "Look-ahead Dly", 0, 46, FORMAT_LOOK_AHEAD_MS).Dependants(kDelayDependants),
    Row(13, "Phase Inv.", 0, 1).Names(kPhase),
    Row(14, "Phase Inv.", 0, 1).Names(kPhase),
    Row(15, "Defeat Thresh.", 40, 94, FORMAT_HALF_DB_MINUS_50),
    Row(16, "Defeat Ratio", 0, 22).Names(kExpanderRatioNames).Continuous(),
    Row(17, "Crest", 0, 8).Names(kCrest),
    Row(18, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24),
    Row(19, "Bypass Comp.", 0, 1).Names(kEnable),
    Row(20, "Mode", 0, 2).Names(kCompModes).Dependants(kModeRatios),
};

// 33 is the bypass row plus two channels of four bands with four rows each.
constexpr std::array<ParamRow, 33> kEqRows = [] {
    constexpr const char* kFilter[] = {"Lo Filter", "Mid1 Filter", "Mid2 Filter", "Hi Filter"};
    constexpr const char* kFreq[] = {"Lo Freq", "Mid1 Freq", "Mid2 Freq", "Hi Freq"};
    constexpr const char* kGain[] = {"Lo Gain", "Mid1 Gain", "Mid2 Gain", "Hi Gain"};
    std::array<ParamRow, 33> rows{};
    size_t n = 0;
    rows[n++] = Row(ParamGroupJet::EQ_BYPASS, "Bypass EQ", 0, 1).Names(kEnable);
    for (int32_t channel = 0; channel < 2; ++channel) {
        const SC suffix = channel == 0 ? SC::S_EQ_A : SC::S_EQ_B;
        for (int32_t band = 0; band < 4; ++band) {
            // The base is the band's filter id; frequency, gain and depth follow at 1, 2 and 3.
            // kModeDependants uses the same offsets, so the two must change together.
            const int32_t base = ParamGroupJet::EqBandBase(channel, band);
            const bool mid = band == 1 || band == 2;
            rows[n++] = Row(base, kFilter[band], 0, mid ? 33 : 39)
                            .Names(mid ? kEqMidFilterNames : std::span<const char* const>(kEqCombinedFilterNames))
                            .Suffix(suffix);
            // The Lo band's frequency stops at 240, the other three go on to 252.
            rows[n++] = Row(base + 1, kFreq[band], 0, band == 0 ? 240 : 252, FORMAT_FREQ).Suffix(suffix);
            rows[n++] = Row(base + 2, kGain[band], 0, 240, FORMAT_TENTH_DB_MINUS_12).Suffix(suffix);
            rows[n++] = Row(base + 3, kGain[band], 0, 100, FORMAT_GAIN_DB_MINUS_100).Suffix(suffix);
        }
    }
    return rows;
}();

// Ids 104 to 114 without 111, which has no row.
constexpr ParamRow kOutputRows[] = {
    Row(104, "Trim", -180, 180, FORMAT_TENTH_DB).Suffix(SC::S_TRIM_A),
    Row(105, "Trim", -180, 180, FORMAT_TENTH_DB).Suffix(SC::S_TRIM_B),
    Row(106, "Profile", -3, 3, FORMAT_PROFILE).Discrete(),
    Row(107, "Threshold", 0, 121).Short("Lim. Thresh."),
    Row(108, "Threshold", 0, 121).Short("Lim. Thresh."),
    Row(109, "Soft Clip", 0, 4).Names(kSoftClip).Continuous(),
    Row(110, "Soft Clip", 0, 4).Names(kSoftClip).Continuous(),
    Row(112, "Link Lim.", 0, 1).Names(kOffOn).Continuous().Dependants(kLinkDependants),
    Row(113, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_A),
    Row(114, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_B),
};

// to_array turns the plain arrays into std::array, the type kEqRows already has. The All rows come
// last, behind the output rows, and not beside the band rows.
constexpr auto kJetRows = JoinRowArrays(std::to_array(kGeneralRows), MultibandCompRows::Bands(kBlock), kEqRows,
                                        std::to_array(kOutputRows), MultibandCompRows::All(kBlock));
// The 20 general, 33 EQ and 10 output rows leave 60 for the compressor's band and All rows.
static_assert(kJetRows.size() == 123);
static_assert(CheckParamTable(std::span<const ParamRow>(kJetRows)));

bool IsCompGain(int32_t id)
{
    // Gain is the second of a band's five rows, so the offsets 1, 6, 11 up to 46 match. One
    // remainder test serves both channels only as long as BANDS_B is BANDS_A + 25.
    return (id >= ParamGroupJet::BANDS_A && id < ParamGroupJet::BANDS_B + 25 && (id - ParamGroupJet::BANDS_A) % 5 == 1)
        || id == ParamGroupJet::ALL_A + 1 || id == ParamGroupJet::ALL_B + 1;
}

}  // namespace

ParamGroupJet::ParamGroupJet(uint8_t type, uint8_t group) : MultibandDynamicsGroup(type, group, kJetRows, kBlock, kLayout)
{
}

std::span<const ParamRow> ParamGroupJet::Rows()
{
    return kJetRows;
}

std::span<const ParamRef> ParamGroupJet::JetModeDependents()
{
    return kModeDependants;
}

int32_t ParamGroupJet::GetStaticRange(int32_t id, int which)
{
    // Searches the rows one by one and returns the limits written in the table, whatever the
    // current values are. A which of 0 asks for the minimum, any other value for the maximum: id 7
    // gives 7 or 30.
    for (const ParamRow& row : kJetRows)
        if (row.def.id == id)
            return which == 0 ? row.minimum : row.maximum;
    // An id without a row gets 0, which a caller cannot tell from a real limit of 0.
    return 0;
}

std::string ParamGroupJet::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    const int32_t id = param ? param->GetId() : -1;
    // A null param has become -1, which is no gain id, and so goes on to the base class.
    if (IsCompGain(id)) {
        // The lowest value is reserved for Off. It is asked of the group instead of being written
        // here a second time.
        if (v == GetParamMin(device, id))
            return "Off";
        // Tenths of a dB around 181: raw 1 gives -18.0 dB, 181 gives 0.0 dB and 361 gives 18.0 dB.
        return Printed("%.1f dB", (v - 181) / 10.0);
    }
    return MultibandDynamicsGroup::GetValueText(device, param, v);
}
