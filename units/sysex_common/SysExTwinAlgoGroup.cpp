/*
 * Narrows the ranges and adapts the texts of a multiband dynamics group to the unit's current
 * state. The range queries read the level at 0 dBFS or the software version from the device at the
 * time of the call, so their answers change with those values; ids without a special rule go to
 * the base class.
 */
#include "units/sysex_common/SysExTwinAlgoGroup.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "units/sysex_common/SysExTwinParams.h"

#include <algorithm>
#include <cstdio>

namespace {

// Two pairs indexed by the parameter's value: entries 0 and 1 for older versions, 2 and 3 for
// newer ones.
constexpr const char* const kMeasures[] = {"Hv Grid", "ITU BS.1770", "ITU BS.1770-3", "ITU BS.1770"};

}  // namespace

SysExTwinAlgoGroup::SysExTwinAlgoGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                       const MultibandCompBlock& block, const MultibandGroupLayout& layout,
                                       const Rules& rules)
    : MultibandDynamicsGroup(type, group, rows, block, layout), m_rules(rules)
{
}

// The window moves up with the level and is cut to -20..20: level -3 gives -20..2, level 24 gives
// -3..20.
std::array<int32_t, 2> SysExTwinAlgoGroup::InOffsetRange(int32_t level)
{
    return {std::max(level - 27, -20), std::min(level + 5, 20)};
}

// The mirror image, moving down as the level rises: level -3 gives -4..20, level 24 gives -20..1.
std::array<int32_t, 2> SysExTwinAlgoGroup::OutOffsetRange(int32_t level)
{
    return {std::max(-level - 7, -20), std::min(25 - level, 20)};
}

int32_t SysExTwinAlgoGroup::Version(DeviceBaseBall* device) const
{
    using W = SysExTwinParams;
    // Without a device the version counts as 0, so a Freeze Hold rule, where there is one, applies
    // its short top.
    return device ? device->GetParamValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_VERSION) : 0;
}

int32_t SysExTwinAlgoGroup::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    if (device && id == IN_OFFSET)
        return InOffsetRange(Value(device, LEVEL_AT_0DBFS))[0];
    if (device && id == OUT_OFFSET)
        return OutOffsetRange(Value(device, LEVEL_AT_0DBFS))[0];
    return MultibandDynamicsGroup::GetParamMin(device, id);
}

int32_t SysExTwinAlgoGroup::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    if (device && id == IN_OFFSET)
        return InOffsetRange(Value(device, LEVEL_AT_0DBFS))[1];
    if (device && id == OUT_OFFSET)
        return OutOffsetRange(Value(device, LEVEL_AT_0DBFS))[1];
    // The limits below can only lower the base's maximum, never raise it.
    const int32_t maximum = MultibandDynamicsGroup::GetParamMax(device, id);
    if (id == DELAY_A || id == DELAY_B)
        return std::min(maximum, DELAY_TOP);
    if (id == FREEZE_HOLD && m_rules.fullFreezeHoldFrom > 0 && Version(device) < m_rules.fullFreezeHoldFrom)
        return std::min(maximum, FREEZE_HOLD_SHORT_TOP);
    return maximum;
}

std::string SysExTwinAlgoGroup::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    if (id == LEVEL_AT_0DBFS) {
        char text[24];
        std::snprintf(text, sizeof(text), value < 1 ? "%d dBu" : "+%d dBu", value);
        return text;
    }
    // A version equal to the threshold still uses the first pair. For a newer one, value 0 picks
    // entry 2, "ITU BS.1770-3". Values outside 0 and 1 go to the base, which keeps the index
    // inside the table.
    if (id == MEASURE && value >= 0 && value <= 1)
        return kMeasures[value + (Version(device) > m_rules.newMeasureAbove ? 2 : 0)];
    return MultibandDynamicsGroup::GetValueText(device, param, value);
}
