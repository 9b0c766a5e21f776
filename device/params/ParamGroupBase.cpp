/*
 * Supplies the answers a family's group gives where it overrides nothing: names from the ParamDef,
 * text from ParamFormat, list positions equal to the values. Shown values combine the device's raw
 * word with the limits from the family's own GetParamMin and GetParamMax, so they follow ranges
 * that depend on other parameters.
 */
#include "device/params/ParamGroupBase.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"

#include <algorithm>

const char* ParamGroupBase::GetParamName(DeviceBaseBall*, const Param* param)
{
    if (!param || !param->GetDef() || !param->GetDef()->name)
        return "";
    return param->GetDef()->name;
}

const char* ParamGroupBase::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    if (param && param->GetDef() && param->GetDef()->shortName)
        return param->GetDef()->shortName;
    // A virtual call, so a family's GetParamName override also supplies the missing short name.
    return GetParamName(device, param);
}

std::string ParamGroupBase::GetValueText(DeviceBaseBall*, const Param* param, int32_t value)
{
    if (!param)
        return std::string();
    return ParamFormat::FormatValue(*param, value);
}

int32_t ParamGroupBase::GetShownValue(DeviceBaseBall* device, int32_t id)
{
    if (!device)
        return 0;
    const int32_t raw = device->GetParamValue(m_type, m_group, id);
    const int32_t lo = GetParamMin(device, id);
    const int32_t hi = GetParamMax(device, id);
    // std::clamp is undefined when lo exceeds hi, hence the test: in 0..100 a raw 130 shows as
    // 100, in 10..5 it stays 130.
    return lo <= hi ? std::clamp(raw, lo, hi) : raw;
}

int32_t ParamGroupBase::ShownValue(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    if (!device)
        return 0;
    ParamGroupBase* owner = device->GetParamGroup(type, group);
    return owner ? owner->GetShownValue(device, id) : device->GetParamValue(type, group, id);
}

std::string ParamGroupBase::GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value)
{
    return GetValueText(device, param, value);
}

int32_t ParamGroupBase::GetValueCount(int32_t)
{
    return -1;
}

int32_t ParamGroupBase::ValueToIndex(int32_t, int32_t value)
{
    return value;
}

int32_t ParamGroupBase::IndexToValue(int32_t, int32_t index)
{
    return index;
}

bool ParamGroupBase::GetRangeDependency(int32_t, int, uint8_t&, int32_t&)
{
    // False at i = 0 ends the caller's walk at once, with group and dependsOnId left unwritten.
    return false;
}
