/*
 * Builds the equaliser's 139 rows at compile time and passes them to the ParamTableGroup base; no
 * table is assembled at run time. Two loops over the channels do the work: the first lists the
 * band ids that a link change affects, the second writes each channel's gains, link and five
 * bands. Rows are stored at the index equal to their id, so the id arithmetic of ChannelId and
 * BandId also decides where a row lands.
 */
#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"

#include "algorithms/eq_fx_surround/FineEqCurveNames.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

using M = ParamGroupMoonstone;

constexpr const char* const kInGain[] = {"Ch.1 In Gain", "Ch.2 In Gain", "Ch.3 In Gain",
                                         "Ch.4 In Gain", "Ch.5 In Gain", "Ch.6 In Gain"};
constexpr const char* const kOutGain[] = {"Ch.1 Out Gain", "Ch.2 Out Gain", "Ch.3 Out Gain",
                                          "Ch.4 Out Gain", "Ch.5 Out Gain", "Ch.6 Out Gain"};
constexpr const char* const kLink[] = {"Ch.1 Link", "Ch.2 Link", "Ch.3 Link", "Ch.4 Link", "Ch.5 Link", "Ch.6 Link"};
// Every channel's bands carry the same names.
constexpr const char* const kBandNames[M::BAND_COUNT][4] = {
    {"Band 1", "Band 1 Curve", "Band 1 Freq", "Band 1 Gain"},
    {"Band 2", "Band 2 Curve", "Band 2 Freq", "Band 2 Gain"},
    {"Band 3", "Band 3 Curve", "Band 3 Freq", "Band 3 Gain"},
    {"Band 4", "Band 4 Curve", "Band 4 Freq", "Band 4 Gain"},
    {"Band 5", "Band 5 Curve", "Band 5 Freq", "Band 5 Gain"},
};
// The row builder indexes these arrays by channel, so each needs exactly one name per channel.
static_assert(std::size(kInGain) == M::CHANNEL_COUNT && std::size(kOutGain) == M::CHANNEL_COUNT
              && std::size(kLink) == M::CHANNEL_COUNT);

// A change of any channel's link group is a change of every band: the device copies the group's
// settings to its members.
constexpr auto kBandIds = [] {
    std::array<ParamRef, M::BAND_PARAMS> ids{};
    size_t n = 0;
    for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
        // For channel 2 (c = 1) this yields ids 27..46; its gains and link, 24..26, are left out.
        // Six channels of 20 ids fill all 120 slots.
        for (int32_t i = 0; i < 4 * M::BAND_COUNT; ++i)
            ids[n++] = ParamRef{OWN_GROUP, M::FIRST_BAND + M::CHANNEL_SIZE * c + i};
    }
    return ids;
}();

// No row is discrete: the device steps every value, names included.
constexpr auto kRows = [] {
    std::array<ParamRow, M::PARAM_COUNT> rows{};
    rows[M::SCALE] = Row(M::SCALE, "Scale", 0, 2);
    for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
        const auto at = [&rows](int32_t id) -> ParamRow& { return rows[static_cast<size_t>(id)]; };
        const size_t ch = static_cast<size_t>(c);
        const int32_t in = M::ChannelId(M::IN_GAIN, c);
        const int32_t out = M::ChannelId(M::OUT_GAIN, c);
        const int32_t link = M::ChannelId(M::LINK, c);
        at(in) = Row(in, kInGain[ch], -720, 0, FORMAT_LEVEL_DB);
        at(out) = Row(out, kOutGain[ch], -720, 0, FORMAT_LEVEL_DB);
        at(link) = Row(link, kLink[ch], 0, M::LINK_GROUPS).Dependants(kBandIds);
        for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
            const auto& names = kBandNames[static_cast<size_t>(k)];
            // The last band's gain, BandId(5, 4, GAIN), is 4 + 115 + 16 + 3 = 138, the final index
            // of the table.
            const int32_t sw = M::BandId(c, k, M::SWITCH);
            at(sw) = Row(sw, names[0], 0, 1).Names(kOffOnNames).Continuous();
            const int32_t curve = M::BandId(c, k, M::CURVE);
            // Band 1 has its own curve list with 22 values; the other bands share one with 20.
            at(curve) = k == 0 ? Row(curve, names[1], 0, 21).Names(kFineEqBand1Curves).Continuous()
                               : Row(curve, names[1], 0, 19).Names(kFineEqCurves).Continuous();
            const int32_t freq = M::BandId(c, k, M::FREQ);
            at(freq) = Row(freq, names[2], 0, 1023, FORMAT_FINE_FREQ);
            const int32_t gain = M::BandId(c, k, M::GAIN);
            at(gain) = Row(gain, names[3], -127, 128, FORMAT_FIFTH_DB);
        }
    }
    return rows;
}();
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupMoonstone::ParamGroupMoonstone(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupMoonstone::Rows()
{
    return kRows;
}
