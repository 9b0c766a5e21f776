/*
 * Decides from a parameter's current value whether a two-state button is lit and what a press
 * sends. ReadLit keeps its result in m_lit, which IsLit returns without reading again, while Press
 * reads afresh before it chooses a value.
 */
#include "device/widgets/ParamToggle.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"

#include <cstdlib>

ParamToggle::ParamToggle(UiBall* owner)
{
    m_link.SetOwner(owner);
    m_link.SetNotify(false);
}

bool ParamToggle::IsLitValue(int32_t value, bool singleValue, bool twoValue, int32_t off, int32_t on)
{
    if (singleValue || twoValue)
        return value == on;
    // With values 0 and 127 half the distance is 63, so 64 is the lowest lit value. The 64-bit
    // cast keeps the subtraction from overflowing.
    return value > std::abs(static_cast<int64_t>(on) - off) / 2;
}

// Replaces both values but keeps the mode, so SetOnValue or SetOffOnValues has to follow it for
// their values to hold.
void ParamToggle::Bind(Param* param)
{
    m_link.Bind(param);
    DeviceBaseBall* device = FindDeviceBall(m_link.GetOwner());
    ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    m_offValue = (group && device) ? group->GetParamMin(device, param->GetId()) : 0;
    m_onValue = (group && device) ? group->GetParamMax(device, param->GetId()) : 1;
}

void ParamToggle::SetOnValue(int32_t on)
{
    m_singleValue = true;
    m_twoValue = false;
    m_onValue = on;
}

void ParamToggle::SetOffOnValues(int32_t off, int32_t on)
{
    m_singleValue = false;
    m_twoValue = true;
    m_offValue = off;
    m_onValue = on;
}

bool ParamToggle::ReadLit()
{
    Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(m_link.GetOwner());
    // An unbound toggle counts as value 0, which is unlit with the default values 0 and 1.
    int32_t value = 0;
    if (param && param->GetGroup() && device)
        value = device->GetParamValue(param->GetGroup()->GetPresetType(), param->GetGroup()->GetGroup(), param->GetId());
    m_lit = IsLitValue(value, m_singleValue, m_twoValue, m_offValue, m_onValue);
    return m_lit;
}

bool ParamToggle::Press()
{
    ReadLit();
    if (m_singleValue && m_lit)
        return false;
    Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(m_link.GetOwner());
    if (!param || !param->GetGroup() || !device)
        return false;
    device->ChangeParamValue(param->GetGroup()->GetPresetType(), param->GetGroup()->GetGroup(), param->GetId(),
                             m_lit ? m_offValue : m_onValue);
    return true;
}
