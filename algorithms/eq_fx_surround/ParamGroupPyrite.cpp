/*
 * Holds the noise reducer's 67 rows, with each row stored at the index equal to its id, and adapts
 * names, texts and ranges to the device's current state. Both channels' rows come from one
 * function, shifted by 28 ids for channel 2. Channel names gain a suffix that depends on the link
 * and mode parameters, so those two rows list the renamed ids as dependants. Composed names are
 * kept in the group's map because callers receive bare character pointers. The trim points and
 * crossovers form pairs that limit each other, through both their dependants and CoupleRange.
 */
#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using P = ParamGroupPyrite;
constexpr int32_t C = P::CHANNEL_STEP;

constexpr const char* const kModels[] = {"Basic", "Multiband", "Multitype"};
constexpr const char* const kModes[] = {"Stereo", "M/S"};
// Indexed by the crossover's value. The ascending order matters: CoupleRange compares indices, not
// frequencies, to keep the low crossover from passing the high one.
constexpr int32_t kXoverHz[P::XOVER_COUNT] = {45,   90,   140,  185,  220,  300,  380,  470,   570,   690,   850,   1000, 1250,
                                              1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The names that follow mode and link, in the order the switches report them.
constexpr auto kRenamed = [] {
    // Two channels of 10 + 14 ids. The gap, 21..23 and 49..51, is the rows with empty names.
    // IsChannelSetting accepts the same ids, so the two must change together.
    std::array<ParamRef, 48> refs{};
    size_t n = 0;
    for (int32_t c = 0; c < 2; ++c) {
        for (int32_t id = 11; id <= 20; ++id)
            refs[n++] = ParamRef{OWN_GROUP, id + C * c};
        for (int32_t id = 24; id <= 37; ++id)
            refs[n++] = ParamRef{OWN_GROUP, id + C * c};
    }
    return refs;
}();
// Each partner names the other, since moving one changes the other's permitted range.
constexpr ParamRef kTrimStart[] = {{OWN_GROUP, P::TRIM_START}};
constexpr ParamRef kTrimEnd[] = {{OWN_GROUP, P::TRIM_END}};
constexpr ParamRef kLoXover[2][1] = {{{OWN_GROUP, P::LO_XOVER_1}}, {{OWN_GROUP, P::LO_XOVER_2}}};
constexpr ParamRef kHiXover[2][1] = {{{OWN_GROUP, P::HI_XOVER_1}}, {{OWN_GROUP, P::HI_XOVER_2}}};

constexpr ParamRow Percent(int32_t id, const char* name)
{
    return Row(id, name, 0, 100).Unit("%");
}

// Channel c's row k (0..26 from id 11).
constexpr ParamRow Channel(int32_t c, int32_t k)
{
    // Channel 1 takes ids 11..37 and channel 2 ids 39..65.
    const int32_t id = P::CHANNEL_1_FIRST + k + C * c;
    switch (k) {
    case 0: return Percent(id, "Aggression");
    case 1: return Row(id, "Max Reduction", 0, 100);
    case 2: return Percent(id, "Basilar Dispersion");
    case 3: return Percent(id, "Transient Recovery").Short("Transient Recov.");
    case 4: return Percent(id, "Buzz Aggress.");
    case 5: return Percent(id, "Room Aggress.");
    case 6: return Percent(id, "Hiss Aggress.");
    case 7: return Row(id, "Max Reduction", 0, 100);
    case 8: return Percent(id, "Basilar Dispers.");
    case 9: return Percent(id, "Transient Recov.");
    case 10: case 11: case 12: return Row(id, "", 0, 1).Discrete();
    case 13: return Row(id, "Lo Xover", 0, 24).Dependants(kHiXover[c]);
    case 14: return Row(id, "Hi Xover", 0, 24).Dependants(kLoXover[c]);
    default: break;
    }
    // The long names repeat across the three bands, so only these short names tell the bands
    // apart.
    constexpr const char* kAggression[] = {"Lo Aggression", "Mid Aggression", "Hi Aggression"};
    constexpr const char* kReduction[] = {"Lo Max Reduction", "Mid Max Reduction", "Hi Max Reduction"};
    constexpr const char* kDispersion[] = {"Lo Bas. Dispers.", "Mid Bas. Dispers.", "Hi Bas. Dispers."};
    constexpr const char* kRecovery[] = {"Lo Trans. Recov.", "Mid Trans. Recov.", "Hi Trans. Recov."};
    // From k = 15 on, each band has four rows: the quotient is the band and the remainder the
    // setting. For k = 20, b = 1 and the remainder is 1: id 31, "Mid Max Reduction".
    const int32_t b = (k - 15) / 4;
    switch ((k - 15) % 4) {
    case 0: return Percent(id, "Aggression").Short(kAggression[b]);
    case 1: return Row(id, "Max Reduction", 0, 100).Short(kReduction[b]);
    case 2: return Percent(id, "Basilar Dispers.").Short(kDispersion[b]);
    default: return Percent(id, "Transient Recov.").Short(kRecovery[b]);
    }
}

constexpr auto kRows = [] {
    std::array<ParamRow, P::PARAM_COUNT> rows{};
    rows[0] = Row(P::MODEL, "Algorithm Model", 0, 2).Names(kModels);
    rows[1] = Row(P::MODE, "Processing Mode", 0, 1).Names(kModes).Dependants(kRenamed);
    rows[2] = Row(P::LINK, "Link", 0, 1).Discrete().Dependants(kRenamed);
    rows[3] = Row(P::LISTEN_REMOVED, "Removed", 0, 1).Discrete();
    rows[4] = Row(P::LISTEN_MS, "M/S", 0, 1).Discrete();
    rows[5] = Row(P::CAPTURE, "Capture", 0, 1).Discrete();
    rows[6] = Row(P::PLAY, "Play", 0, 1).Discrete();
    rows[7] = Percent(P::TRIM_START, "Trim Start").Dependants(kTrimEnd);
    rows[8] = Percent(P::TRIM_END, "Trim End").Dependants(kTrimStart);
    rows[9] = Row(P::CALCULATE, "Calculate", 0, 1).Discrete();
    rows[10] = Row(P::INPUT_1, "Input L", 0, 120, FORMAT_TENTH_DB_MINUS_12);
    // Id 38 lies between the two channel blocks, so the loop below does not reach it.
    rows[38] = Row(P::INPUT_2, "Input R", 0, 120, FORMAT_TENTH_DB_MINUS_12);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t k = 0; k < 27; ++k)
            rows[static_cast<size_t>(P::CHANNEL_1_FIRST + k + C * c)] = Channel(c, k);
    rows[66] = Row(P::STATUS, "", 0, 4).Discrete();
    return rows;
}();
static_assert(CheckParamTable(kRows));

// Offsets 10..12 from a channel's first id are its unnamed switches and get no suffix.
bool IsChannelSetting(int32_t id, int32_t first)
{
    return (id >= first && id <= first + 9) || (id >= first + 13 && id <= first + 26);
}

bool IsReduction(int32_t id)
{
    // Folds channel 2 onto channel 1's ids, so 40 is tested as 12. The five ids are the rows
    // Channel names "Max Reduction".
    const int32_t k = id >= P::CHANNEL_2_FIRST ? id - C : id;
    return k == 12 || k == 18 || k == 27 || k == 31 || k == 35;
}

bool IsXover(int32_t id)
{
    return id == P::LO_XOVER_1 || id == P::HI_XOVER_1 || id == P::LO_XOVER_2 || id == P::HI_XOVER_2;
}

std::string Printed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

ParamGroupPyrite::ParamGroupPyrite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupPyrite::Rows()
{
    return kRows;
}

std::span<const int32_t> ParamGroupPyrite::XoverHz()
{
    return kXoverHz;
}

// Returns a pointer that stays valid as long as the group: map nodes do not move and no entry is
// removed. The text is part of the key, so a mode change adds a second string and leaves the
// first, which a caller may still hold, untouched. Repeated requests reuse the stored entry.
const char* ParamGroupPyrite::Keep(int32_t id, std::string text)
{
    auto [it, added] = m_names.try_emplace({id, text}, text);
    return it->second.c_str();
}

// The link is tested first because linked channels share one unmarked name. Unlinked, id 52 gives
// " R" in stereo and " S" in M/S mode.
std::string ParamGroupPyrite::Suffix(DeviceBaseBall* device, int32_t id)
{
    if (!device || device->GetParamValue(GetPresetType(), GetGroup(), LINK) != 0)
        return {};
    const bool midSide = device->GetParamValue(GetPresetType(), GetGroup(), MODE) != 0;
    if (id >= CHANNEL_2_FIRST)
        return midSide ? " S" : " R";
    return midSide ? " M" : " L";
}

// Only the crossovers carry the suffix in their full name, such as "Lo Xover L"; other settings
// get it in the short name.
const char* ParamGroupPyrite::GetParamName(DeviceBaseBall* device, const Param* param)
{
    const char* name = ParamTableGroup::GetParamName(device, param);
    const int32_t id = param ? param->GetId() : -1;
    if (!IsXover(id))
        return name;
    const std::string suffix = Suffix(device, id);
    return suffix.empty() ? name : Keep(id, name + suffix);
}

const char* ParamGroupPyrite::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    const int32_t id = param ? param->GetId() : -1;
    const ParamDef* def = param ? param->GetDef() : nullptr;
    // A row without a short name falls back to the full name, which for a crossover already
    // includes its suffix.
    const char* base = def && def->shortName ? def->shortName : GetParamName(device, param);
    // Crossovers leave here so that the suffix is not appended twice.
    if (IsXover(id) || !(IsChannelSetting(id, CHANNEL_1_FIRST) || IsChannelSetting(id, CHANNEL_2_FIRST)))
        return base;
    const std::string suffix = Suffix(device, id);
    return suffix.empty() ? base : Keep(id, base + suffix);
}

std::string ParamGroupPyrite::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    // Half-decibel steps up to 80, which is 40.0 dB, then steps of 3 dB: 81 reads 43.0 and 100
    // reads 100.0.
    if (IsReduction(id))
        return Printed("%.1f dB", value <= 80 ? value * 0.5 : (value - 80) * 3.0 + 40.0);
    if (IsXover(id)) {
        // The value indexes the frequency table, so it is checked before the read.
        if (value < 0 || value >= XOVER_COUNT)
            return "<Invalid>";
        const int32_t hz = kXoverHz[value];
        // 850 prints as "850.0 Hz" and 1250 as "1.25 kHz".
        return hz < 1000 ? Printed("%.1f Hz", hz) : Printed("%.2f kHz", hz / 1000.0);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}

// Relies on each upper partner having the id right after its lower one: 7 and 8, 24 and 25, 52 and
// 53. With the low crossover at 5, the high one's minimum becomes 5, so the two may be equal.
// Other ids keep the limits passed in. The device is read directly, so a paired id needs a
// non-null one.
void ParamGroupPyrite::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    for (int32_t low : {TRIM_START, LO_XOVER_1, LO_XOVER_2}) {
        if (id == low)
            maximum = device->GetParamValue(GetPresetType(), GetGroup(), low + 1);
        else if (id == low + 1)
            minimum = device->GetParamValue(GetPresetType(), GetGroup(), low);
    }
}
