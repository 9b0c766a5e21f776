/*
 * Turns the ids and values of a multiband dynamics group into names and value texts, and narrows
 * the crossovers' ranges. A query reads the switches that decide its answer (configuration, DXP
 * mode, limiter link, look-ahead) from the device through Value at the time of the call, so
 * nothing has to be refreshed when they change. What needs no special rule goes on to
 * ParamTableGroup. The names composed here are returned as C strings, so both name methods store
 * them in m_names, which only grows.
 */
#include "device/multiband/MultibandDynamicsGroup.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/SharedValueNames.h"

#include <algorithm>
#include <cstdio>

namespace {

// Indexed by the ratio row's value, 0 to 22: 1 reads "-11", 12 "Normal" and 22 "+10".
constexpr const char* const kSteers[] = {"Off", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1",
                                         "Normal", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10"};
// Both lists word the same stored value, so with unequal lengths a value could have a text in one
// DXP mode and show as a bare number in the other.
static_assert(std::size(kCompressorRatioNames) == std::size(kSteers));
// Each suffix table has six entries, one for each configuration 0 to 5; GetParamName checks that
// range before it indexes kChannelA or kChannelB.
constexpr const char* const kLeft[] = {" L", " A", " L", " A", "", ""};
constexpr const char* const kRight[] = {" R", " B", " R", " B", "", ""};
constexpr const char* const kDelayA[] = {"", " A", "", "", "", ""};
constexpr const char* const kDelayB[] = {"", " B", "", "", "", ""};
constexpr const char* const kChannelA[] = {"", " A", " M", " A", " A", " A"};
constexpr const char* const kChannelB[] = {" R", " B", " S", " B", " B", " B"};
constexpr const char* const kEqB[] = {"", " B", " S", " B", " B", " B"};
constexpr const char* const kTrimA[] = {"", " A", " M", " A", "", ""};
constexpr const char* const kTrimB[] = {"", " B", " S", " B", "", ""};
constexpr const char* const kFaderA[] = {"", " A", "", " A", " A", " A"};
constexpr const char* const kFaderB[] = {"", " B", "", " B", " B", " B"};
constexpr std::span<const char* const> kSuffixClasses[] = {
    kLeft, kRight, kDelayA, kDelayB, kChannelA, kChannelB, kChannelA, kEqB, kTrimA, kTrimB, kFaderA, kFaderB,
};
// S_FADER_B, the last class, has the value 12, which equals the number of tables because S_NONE
// has none. The check sees the count alone; the tables must also stay in the order of the enum.
static_assert(std::size(kSuffixClasses) == MultibandDynamicsGroup::S_FADER_B);

std::string Entry(std::span<const char* const> texts, int32_t v)
{
    if (v >= 0 && v < static_cast<int32_t>(texts.size()))
        return texts[static_cast<size_t>(v)];
    // A value outside the list is shown as its number instead of being read past the end.
    return std::to_string(v);
}

}  // namespace

MultibandDynamicsGroup::MultibandDynamicsGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                               const MultibandCompBlock& block, const MultibandGroupLayout& layout)
    : ParamTableGroup(type, group, rows, ParamSuffixRule{layout.mode, kSuffixClasses}), m_block(block),
      m_layout(layout)
{
}

std::string MultibandDynamicsGroup::Printed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

int32_t MultibandDynamicsGroup::Value(DeviceBaseBall* device, int32_t id)
{
    // Without a device every switch reads 0, which means configuration 0 and unlinked limiters.
    return device ? device->GetParamValue(GetPresetType(), GetGroup(), id) : 0;
}

const char* MultibandDynamicsGroup::Keep(int32_t id, std::string text)
{
    // Map nodes do not move and none is erased here, so a returned pointer stays valid for the
    // group's lifetime. A repeated id and text finds the existing entry, so repainting adds
    // nothing.
    auto [it, added] = m_names.try_emplace({id, text}, text);
    return it->second.c_str();
}

bool MultibandDynamicsGroup::IsLimiterPair(int32_t id) const
{
    // softClipA is tested first because -1 means the group has no soft clips, and -1 is also the
    // id used for a null parameter.
    return id == m_layout.limThresholdA || id == m_layout.limThresholdB
        || (m_layout.softClipA >= 0 && (id == m_layout.softClipA || id == m_layout.softClipB));
}

const char* MultibandDynamicsGroup::GetParamName(DeviceBaseBall* device, const Param* param)
{
    const int32_t id = param ? param->GetId() : -1;
    const ParamRow* row = GetRow(id);
    if (!row || !row->def.name)
        return ParamTableGroup::GetParamName(device, param);
    const int32_t m = Value(device, m_layout.mode);
    if (IsRatio(id)) {
        if (m < 0 || m > 5)
            return row->def.name;
        const char* const* letters =
            MultibandCompRows::ChannelOfRatio(m_block, id) == 0 ? kChannelA : kChannelB;
        // In configuration 2, channel A's "Lo" row becomes "Lo Steer M" while steering and "Lo
        // Ratio M" otherwise.
        std::string name = row->def.name;
        name += Steering(device) ? " Steer" : " Ratio";
        return Keep(id, name + letters[m]);
    }
    if (IsLimiterPair(id)) {
        if (m < 0 || m > 5 || Value(device, m_layout.limitLink) != 0)
            return row->def.name;
        const bool channelB = id == m_layout.limThresholdB || id == m_layout.softClipB;
        // Configurations 4 and 5 get A and B here, whereas kLeft and kRight leave them plain.
        const char* suffix = (m == 0 || m == 2) ? (channelB ? " R" : " L") : (channelB ? " B" : " A");
        return Keep(id, std::string(row->def.name) + suffix);
    }
    return ParamTableGroup::GetParamName(device, param);
}

// The second threshold keeps its suffix while the limiters are linked; the first loses it.
const char* MultibandDynamicsGroup::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    const int32_t id = param ? param->GetId() : -1;
    const ParamRow* row = GetRow(id);
    const int32_t m = Value(device, m_layout.mode);
    const int32_t first = m_layout.limThresholdA;
    if ((id != first && id != m_layout.limThresholdB) || !row || !row->def.shortName || m < 0 || m > 5)
        return ParamTableGroup::GetParamShortName(device, param);
    if (id == first && Value(device, m_layout.limitLink) != 0)
        return row->def.shortName;
    const bool stereoNames = m == 0 || m == 2;
    const char* suffix = id == first ? (stereoNames ? " L" : " A") : (stereoNames ? " R" : " B");
    // Short names are stored under negative ids, apart from the full names: 108 goes under -109.
    return Keep(-id - 1, std::string(row->def.shortName) + suffix);
}

std::string MultibandDynamicsGroup::GetValueText(DeviceBaseBall* device, const Param* param, int32_t v)
{
    const int32_t id = param ? param->GetId() : -1;
    if (IsRatio(id))
        return Steering(device) ? Entry(kSteers, v) : Entry(kCompressorRatioNames, v);
    if (id == m_layout.limThresholdA || id == m_layout.limThresholdB) {
        if (m_layout.thresholdOffAtMax && v == GetParamMax(device, id))
            return "Off";
        // Tenths of a dB above -12: 0 reads "-12.0 dBFS" and 120 reads "0.0 dBFS".
        return Printed("%.1f dBFS", v / 10.0 - 12.0);
    }
    if (m_layout.loudnessTexts && id == FREEZE_HOLD)
        return Printed("%.2f s", v / 10.0);
    // The rate uses the same scale as the look-ahead, tenths below 20 and halves from there: 2
    // gives 0.2 and 36 gives (36 - 20) * 0.5 + 2 = 10.0.
    if (m_layout.loudnessTexts && id == AVERAGE_RATE)
        return Printed("%.1f dB/s", LookAheadMs(v));
    switch (id) {
    case XOVER_LO + 2:
    case XOVER_HI:
        return v == XOVER_OFF ? "Off" : Entry(kCrossoverNames, v);
    case DELAY_A:
    case DELAY_B: {
        // The text shows the total delay, so it changes with the look-ahead too. A delay of 38
        // with look-ahead value 20 (2.0 ms) makes 40 ms, or "1.0 Frms" in unit 2, at 25 frames a
        // second.
        const double d = v + LookAheadMs(Value(device, m_layout.lookAhead));
        switch (Value(device, m_layout.delayUnit)) {
        case 1: return Printed("%.1f Frms", d * 24.0 / 1000.0);
        case 2: return Printed("%.1f Frms", d * 25.0 / 1000.0);
        case 3: return Printed("%.1f Frms", d * 30.0 / 1000.0);
        default: return Printed("%.1f ms", d);
        }
    }
    default:
        return ParamTableGroup::GetValueText(device, param, v);
    }
}

void MultibandDynamicsGroup::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum)
{
    // The lowest crossover has no lower neighbour and the highest no upper one, so each is bounded
    // on one side only. With 5 at 10 and 7 at 18, crossover 6 may move from 10 to 18, both
    // included.
    if (id > XOVER_LO && id <= XOVER_HI)
        minimum = std::max(minimum, Value(device, id - 1));
    if (id >= XOVER_LO && id < XOVER_HI)
        maximum = std::min(maximum, Value(device, id + 1));
}
