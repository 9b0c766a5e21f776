/*
 * Describes the 174 parameters of an eight-channel equaliser as a compile-time table and gives
 * them names that depend on link switches. Ids 0 to 5 are the switches; from id 6 on, ChannelRow
 * works out a row from the id's place in its 21-id block, so the eight channels share the same
 * ranges and plain names. GetParamName tells the channels apart at run time: it reads the switches
 * through SardLinkState and puts the resulting prefix before the table's name.
 */
#include "algorithms/eq_fx_surround/ParamGroupSard.h"

#include "algorithms/eq_fx_surround/SardLinkState.h"
#include "device/eq/EqFilterNames.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using G = ParamGroupSard;
using S = SardLinkState;

// Ids go from this table straight into SardLinkState, which splits them into channel and offset
// with its own constants; if the two sets drifted apart, prefixes would land on the wrong
// parameters.
static_assert(G::PARAM_COUNT == S::PARAM_COUNT && G::CHANNEL_SIZE == S::CHANNEL_SIZE
              && G::FIRST_CHANNEL_ID == S::FIRST_CHANNEL_ID);

constexpr const char* const kLinkModes[] = {"4 Stereo", "5.1, 7 & 8"};
constexpr const char* kLinkNames[S::LINK_COUNT] = {"Link Mode", "Link Channels", "Link 1 & 2",
                                                   "Link 3 & 4", "Link 5 & 6", "Link 7 & 8"};

struct Range {
    int32_t minimum, maximum;
};
// The channel's own ids: bypass (1 normal, 2 bypassed), levels, delay in ms, delay in samples.
struct OwnRow {
    const char* name;
    Range range;
    ParamFormatId format;
};
// Indexed by the offset in the channel block, so the entries must follow G::Offset up to
// FIRST_BAND.
constexpr OwnRow kOwnRows[] = {
    {"", {0, 2}, FORMAT_VALUE},
    {"In Level", {-720, 0}, FORMAT_LEVEL_DB},
    {"Out Level", {-720, 0}, FORMAT_LEVEL_DB},
    {"Delay", {0, 1000}, FORMAT_WHOLE_MS},
    {"Smpls", {0, 100}, FORMAT_VALUE},
};
// A band's filter, frequency, gain and notch depth, by band kind.
constexpr Range kLoBand[] = {{0, 39}, {0, 240}, {-120, 120}, {-100, 0}};
constexpr Range kMidBand[] = {{0, 33}, {0, 252}, {-120, 120}, {-100, 0}};
constexpr Range kHiBand[] = {{0, 39}, {0, 252}, {-120, 120}, {-100, 0}};
constexpr const Range* kBandRanges[G::BAND_COUNT] = {kLoBand, kMidBand, kMidBand, kHiBand};
constexpr const char* kBandNames[G::BAND_COUNT][4] = {
    {"Lo Filter", "Lo Freq.", "Lo Gain", "Lo Gain"},
    {"Mid1 Filter", "Mid1 Freq.", "Mid1 Gain", "Mid1 Gain"},
    {"Mid2 Filter", "Mid2 Freq.", "Mid2 Gain", "Mid2 Gain"},
    {"Hi Filter", "Hi Freq.", "Hi Gain", "Hi Gain"},
};
constexpr ParamFormatId kBandFormats[] = {FORMAT_VALUE, FORMAT_FREQ, FORMAT_TENTH_DB, FORMAT_GAIN_DB};

// Every link switch renames (and re-routes) the rest: ids 1..173 are its dependants.
constexpr auto kRenamed = [] {
    std::array<ParamRef, G::PARAM_COUNT - 1> ids{};
    for (int32_t i = 0; i < G::PARAM_COUNT - 1; ++i)
        ids[static_cast<size_t>(i)] = ParamRef{OWN_GROUP, i + 1};
    return ids;
}();

constexpr ParamRow ChannelRow(int32_t id)
{
    // Id 40 gives 34 % 21 = 13, past the own ids; 13 - 5 = 8 then yields band 2, role 0, the Mid2
    // filter.
    const int32_t offset = (id - G::FIRST_CHANNEL_ID) % G::CHANNEL_SIZE;
    if (offset < G::FIRST_BAND) {
        const OwnRow& own = kOwnRows[offset];
        return Row(id, own.name, own.range.minimum, own.range.maximum, own.format);
    }
    const int32_t band = (offset - G::FIRST_BAND) / 4, role = (offset - G::FIRST_BAND) % 4;
    const Range range = kBandRanges[band][role];
    ParamRow row = Row(id, kBandNames[band][role], range.minimum, range.maximum, kBandFormats[role]);
    if (role == G::FILTER)
        row = row.Names(band == 0 || band == 3 ? std::span<const char* const>(kEqCombinedFilterNames)
                                               : kEqMidFilterNames).Continuous();
    return row;
}

// No row is discrete: the device steps every value, names included.
constexpr auto kRows = [] {
    std::array<ParamRow, G::PARAM_COUNT> rows{};
    for (int32_t id = 0; id < S::LINK_COUNT; ++id) {
        rows[static_cast<size_t>(id)] = Row(id, kLinkNames[id], 0, 1).Dependants(kRenamed);
        if (id == S::LINK_MODE)
            rows[static_cast<size_t>(id)] = rows[static_cast<size_t>(id)].Names(kLinkModes).Continuous();
    }
    for (int32_t id = G::FIRST_CHANNEL_ID; id < G::PARAM_COUNT; ++id)
        rows[static_cast<size_t>(id)] = ChannelRow(id);
    return rows;
}();
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupSard::ParamGroupSard(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

const char* ParamGroupSard::GetParamName(DeviceBaseBall* device, const Param* param)
{
    const char* name = ParamTableGroup::GetParamName(device, param);
    // The switches are read anew for each name, so it follows the current link state; a null param
    // gets no prefix.
    const char* prefix = param ? S::Read(device, m_type, m_group).NamePrefix(param->GetId()) : "";
    if (!*prefix)
        return name;
    std::string joined = std::string(prefix) + name;
    // The key is the joined text itself, so ids with equal names share one entry and a repeated
    // call adds nothing. An unordered_map keeps its nodes in place when it rehashes, so the
    // returned pointer holds as long as the group does.
    auto [at, added] = m_names.try_emplace(joined, joined);
    return at->second.c_str();
}

const char* ParamGroupSard::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    return GetParamName(device, param);
}

std::span<const ParamRow> ParamGroupSard::Rows()
{
    return kRows;
}
