#include "device/params/ParamGroupBase.h"

#include "device/params/Param.h"
#include "device/params/ParamFormat.h"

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
    return GetParamName(device, param);
}

std::string ParamGroupBase::GetValueText(DeviceBaseBall*, const Param* param, int32_t value)
{
    if (!param)
        return std::string();
    return ParamFormat::FormatValue(*param, value);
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
    return false;
}
