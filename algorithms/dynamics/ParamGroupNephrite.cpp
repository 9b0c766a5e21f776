/*
 * Describes the parameters of a surround dynamics processor with three side chains of three bands
 * each, plus an LFE channel and two limiters. A lambda builds the table at compile time, using
 * BandRow for thresholds, gains and steers, and the constructor gives it to ParamTableGroup.
 * IsBandKind reverses the id arithmetic of that lambda, so GetValueText can treat a kind alike for
 * bands, All sets and the LFE. CoupleRange keeps the two crossovers in order by reading the
 * partner's current value from the device.
 */
#include "algorithms/dynamics/ParamGroupNephrite.h"

#include "algorithms/dynamics/SurroundDynamicsRows.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

using N = ParamGroupNephrite;

// Value 0 is "Off", so the steps begin at 1 with "-11" and the neutral "0" sits at value 12; 22 is
// "+10".
constexpr const char* const kSteers[] = {"Off", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1",
                                         "0",   "+1",  "+2",  "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10"};
// The 33 entries match the maximum of 32 in the band, LFE and All attack rows, so adding a time
// means raising the maximum in all of them.
constexpr const char* const kAttack[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms",
                                         "4.0 ms", "5.0 ms", "7.0 ms", "10 ms",  "12 ms",  "15 ms",  "20 ms",
                                         "25 ms",  "30 ms",  "35 ms",  "40 ms",  "45 ms",  "50 ms",  "60 ms",
                                         "70 ms",  "80 ms",  "90 ms",  "100 ms", "125 ms", "150 ms", "175 ms",
                                         "200 ms", "225 ms", "250 ms", "300 ms", "350 ms"};
// The 27 entries belong to the maximum of 26 used by the release rows for the bands, the LFE and
// the All row.
constexpr const char* const kRelease[] = {"20 ms",  "30 ms",  "40 ms",  "50 ms",  "60 ms",  "70 ms",  "80 ms",
                                          "90 ms",  "100 ms", "125 ms", "150 ms", "175 ms", "200 ms", "250 ms",
                                          "300 ms", "400 ms", "500 ms", "600 ms", "700 ms", "800 ms", "900 ms",
                                          "1.0 s",  "1.4 s",  "2.0 s",  "3.0 s",  "5.0 s",  "7.0 s"};

// Indexed by side chain, then kind (threshold, gain, steer), then band (Lo, Mid, Hi), in the same
// nesting as the loops that build the rows.
constexpr const char* const kBandNames[3][3][3] = {
    {{"SC1 Lo Thresh.", "SC1 Mid Thresh.", "SC1 Hi Thresh."},
     {"SC1 Lo Gain", "SC1 Mid Gain", "SC1 Hi Gain"},
     {"SC1 Lo Steer", "SC1 Mid Steer", "SC1 Hi Steer"}},
    {{"SC2 Lo Thresh.", "SC2 Mid Thresh.", "SC2 Hi Thresh."},
     {"SC2 Lo Gain", "SC2 Mid Gain", "SC2 Hi Gain"},
     {"SC2 Lo Steer", "SC2 Mid Steer", "SC2 Hi Steer"}},
    {{"SC3 Lo Thresh.", "SC3 Mid Thresh.", "SC3 Hi Thresh."},
     {"SC3 Lo Gain", "SC3 Mid Gain", "SC3 Hi Gain"},
     {"SC3 Lo Steer", "SC3 Mid Steer", "SC3 Hi Steer"}},
};
constexpr const char* const kAllNames[3][3] = {{"SC1 All Thresh.", "SC1 All Gain", "SC1 All Steer"},
                                               {"SC2 All Thresh.", "SC2 All Gain", "SC2 All Steer"},
                                               {"SC3 All Thresh.", "SC3 All Gain", "SC3 All Steer"}};

// The crossovers name each other because moving one changes the limit that CoupleRange sets for
// the other.
constexpr ParamRef kToXoverHi[] = {{OWN_GROUP, N::XOVER_HI}};
constexpr ParamRef kToXoverLo[] = {{OWN_GROUP, N::XOVER_LO}};

// Threshold, gain or steer (k = 0, 1, 2) of a band or an All set.
constexpr ParamRow BandRow(int32_t id, const char* name, int32_t k)
{
    // Thresholds and gains carry no format or list here, since GetValueText computes their texts;
    // steers read theirs from the list.
    if (k == 0)
        return Row(id, name, 0, 80);
    if (k == 1)
        return Row(id, name, 0, 301);
    return Row(id, name, 0, 22).Names(kSteers).Continuous();
}

// The rows written out or looped here come to 70, so SideChainRows and OutputRows together must
// supply 30. A surplus row would index past the array and fail to compile, while a missing one
// would leave a value-initialised row at the end.
constexpr std::array<ParamRow, 100> kNephriteRows = [] {
    std::array<ParamRow, 100> rows{};
    size_t n = 0;
    rows[n++] = Row(N::NORM_MAIN, "Main Channels", 0, 360);
    rows[n++] = Row(N::NORM_LFE, "LFE Channel", 0, 360);
    rows[n++] = Row(N::REFERENCE, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24);
    rows[n++] = Row(N::DEFEAT, "DXP Defeat Level", 0, 55);
    rows[n++] = Row(N::DELAY, "Nominal Delay", 0, 46, FORMAT_LOOK_AHEAD_MS);
    rows[n++] = Row(N::XOVER_LO, "Lo Xover", 0, 29).Names(kCrossoverNames).Continuous().Dependants(kToXoverHi);
    rows[n++] = Row(N::XOVER_HI, "Hi Xover", 0, 29).Names(kCrossoverNames).Continuous().Dependants(kToXoverLo);
    rows[n++] = Row(N::CREST, "Crest", 0, 8).Names(kSurroundCrestNames);
    for (const ParamRow& row : SideChainRows(N::SIDE_CHAIN_FIRST))
        rows[n++] = row;
    // The id offset inside a side chain is 3 * k + b, from 0 to 8, so SC_STRIDE must be at least 9
    // to keep the chains apart. The second chain's Mid Steer has s = 1, k = 2, b = 1 and therefore
    // lies at SC_THRESH + SC_STRIDE + 7.
    for (int32_t s = 0; s < 3; ++s)
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t b = 0; b < 3; ++b)
                rows[n++] = BandRow(N::SC_THRESH + N::SC_STRIDE * s + 3 * k + b, kBandNames[s][k][b], k);
    // Attack and release exist once per band and are shared by the three side chains, unlike
    // threshold, gain and steer.
    rows[n++] = Row(N::SC_ATTACK, "SC Lo Attack", 0, 32).Names(kAttack).Continuous();
    rows[n++] = Row(N::SC_ATTACK + 1, "SC Mid Attack", 0, 32).Names(kAttack).Continuous();
    rows[n++] = Row(N::SC_ATTACK + 2, "SC Hi Attack", 0, 32).Names(kAttack).Continuous();
    rows[n++] = Row(N::SC_RELEASE, "SC Lo Release", 0, 26).Names(kRelease).Continuous();
    rows[n++] = Row(N::SC_RELEASE + 1, "SC Mid Release", 0, 26).Names(kRelease).Continuous();
    rows[n++] = Row(N::SC_RELEASE + 2, "SC Hi Release", 0, 26).Names(kRelease).Continuous();
    rows[n++] = BandRow(N::LFE_THRESH, "LFE Thresh.", 0);
    rows[n++] = BandRow(N::LFE_GAIN, "LFE Gain", 1);
    rows[n++] = BandRow(N::LFE_STEER, "LFE Steer", 2);
    rows[n++] = Row(N::LFE_ATTACK, "LFE Attack", 0, 32).Names(kAttack).Continuous();
    rows[n++] = Row(N::LFE_RELEASE, "LFE Release", 0, 26).Names(kRelease).Continuous();
    rows[n++] = Row(N::FULL_SOFT_CLIP, "FullRng. Softclip", 0, 8).Names(kSurroundSoftClipNames);
    rows[n++] = Row(N::FULL_THRESH, "Threshold", 0, 102).Short("FullRng. Thresh.");
    rows[n++] = Row(N::FULL_RELEASE, "Release", 0, 99).Short("FullRng. Release");
    rows[n++] = Row(N::FULL_CEILING, "Ceiling", 0, 10).Short("FullRng. Ceiling");
    rows[n++] = Row(N::LIMIT_LFE_SOFT_CLIP, "LFE Softclip", 0, 8).Names(kSurroundSoftClipNames);
    // The visible name equals that of the full-range limiter's row; the short name tells the two
    // apart.
    rows[n++] = Row(N::LIMIT_LFE_THRESH, "Threshold", 0, 102).Short("Limit LFE Thresh.");
    rows[n++] = Row(N::LIMIT_LFE_RELEASE, "Release", 0, 99).Short("Limit LFE Release");
    rows[n++] = Row(N::LIMIT_LFE_CEILING, "Ceiling", 0, 10).Short("Limit LFE Ceiling");
    rows[n++] = Row(N::OUTPUT_FADER, "Output Fader", 0, 100, FORMAT_GAIN_DB_MINUS_100);
    for (const ParamRow& row : OutputRows(N::OUTPUT_SWITCH))
        rows[n++] = row;
    rows[n++] = Row(N::BYPASS_COMP, "Bypass Comp.", 0, 1).Names(kSurroundEnableNames);
    rows[n++] = Row(N::BYPASS_LIM, "Bypass Lim.", 0, 1).Names(kSurroundEnableNames);
    rows[n++] = Row(N::COMPARE, "Compare", 0, 1).Names(kOffOnNames);
    rows[n++] = Row(N::COMPARE_LEVEL, "Compare Level", 0, 200);
    // An All set has one row per kind and no band index, so k alone is the offset within
    // ALL_STRIDE.
    for (int32_t s = 0; s < 3; ++s)
        for (int32_t k = 0; k < 3; ++k)
            rows[n++] = BandRow(N::ALL_THRESH + N::ALL_STRIDE * s + k, kAllNames[s][k], k);
    rows[n++] = Row(N::ALL_ATTACK, "SC All Attack", 0, 32).Names(kAttack).Continuous();
    rows[n++] = Row(N::ALL_RELEASE, "SC All Release", 0, 26).Names(kRelease).Continuous();
    return rows;
}();
// Evaluated by the compiler, so a table that fails the check cannot be built.
static_assert(CheckParamTable(std::span<const ParamRow>(kNephriteRows)));

// The ids without a row keep the device's records.
constexpr ParamIdRange kUnlisted[] = {{4, 4, 0, 0}, {88, 88, 0, 0}};

// Threshold (k 0), gain (1) or steer (2) of a side chain's band, of an All set or of the LFE.
bool IsBandKind(int32_t id, int32_t k)
{
    // The remainder drops the side chain and the division by 3 drops the band: offset 7 gives 7 /
    // 3 = 2, a steer. SC_ATTACK is the exclusive end, so the attack rows are not taken for bands.
    if (id >= N::SC_THRESH && id < N::SC_ATTACK)
        return (id - N::SC_THRESH) % N::SC_STRIDE / 3 == k;
    if (id >= N::ALL_THRESH && id < N::ALL_ATTACK)
        return (id - N::ALL_THRESH) % N::ALL_STRIDE == k;
    // Relies on the LFE's gain and steer ids following its threshold directly.
    return id == N::LFE_THRESH + k;
}

}  // namespace

ParamGroupNephrite::ParamGroupNephrite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kNephriteRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupNephrite::Rows()
{
    return kNephriteRows;
}

// True for the side chains' bands, the All sets and the LFE, but not for the limiters' thresholds,
// which have their own text in GetValueText.
bool ParamGroupNephrite::IsThreshold(int32_t id)
{
    return IsBandKind(id, 0);
}

bool ParamGroupNephrite::IsGain(int32_t id)
{
    return IsBandKind(id, 1);
}

std::string ParamGroupNephrite::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    const int32_t id = param ? param->GetId() : -1;
    // Half-dB steps centred on 40: 0 gives -20.0 dB and 80 gives 20.0 dB.
    if (IsThreshold(id))
        return SurroundPrinted("%.1f dB", (v - 40) * 0.5);
    // Tenths of a dB, with 0 reserved for "Off": 1 gives -18.0 dB, 181 gives 0.0 dB and 301 gives
    // 12.0 dB. The divisor is a double so that the tenths survive.
    if (IsGain(id))
        return v == 0 ? "Off" : SurroundPrinted("%.1f dB", (v - 181) / 10.0);
    switch (id) {
    case NORM_MAIN:
    case NORM_LFE:
        // Unlike the gains there is no "Off", so the zero point is 180 and the range 0 to 360 is
        // symmetric, from -18.0 dB to 18.0 dB.
        return SurroundPrinted("%.1f dB", (v - 180) / 10.0);
    case DEFEAT:
        // The lowest level is at 1, not 0: 1 gives -30.0 dB and the maximum 55 gives -3.0 dB.
        return v == 0 ? "Off" : SurroundPrinted("%.1f dB", (v - 61) * 0.5);
    case FULL_THRESH:
    case LIMIT_LFE_THRESH:
        return LimiterThresholdText(v, LimiterTop::MARKED);
    case FULL_RELEASE:
    case LIMIT_LFE_RELEASE:
        return LimiterReleaseText(v);
    case FULL_CEILING:
    case LIMIT_LFE_CEILING:
        return LimiterCeilingText(v);
    case COMPARE_LEVEL:
        return CompareLevelText(v);
    default:
        // Also reached with a null param, whose id of -1 matches none of the cases above; the base
        // gets the pointer unchanged.
        return ParamTableGroup::GetValueText(device, param, v);
    }
}

// Replaces one limit of a crossover and leaves the limits passed in for other ids alone. With the
// low crossover at 12, the high one may go down to 12 but not below, so equal values are allowed.
// The device must not be null for either crossover, and its words are narrowed to signed 16 bits
// before use.
void ParamGroupNephrite::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    if (id == XOVER_HI)
        minimum = static_cast<int16_t>(device->GetParamValue(m_type, m_group, XOVER_LO));
    if (id == XOVER_LO)
        maximum = static_cast<int16_t>(device->GetParamValue(m_type, m_group, XOVER_HI));
}
