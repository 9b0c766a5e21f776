/*
 * Lays rules per device type over a parameter table. Each name or range query asks RuleOf for the
 * rule of the device's type and the id, and takes the ParamTableGroup answer where no rule is
 * found or the rule leaves that item unset.
 */
#include "device/params/ParamFamilyTableGroup.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"

#include <algorithm>

ParamFamilyTableGroup::ParamFamilyTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                             std::span<const ParamFamilyRule> rules)
    : ParamTableGroup(type, group, rows), m_rules(rules)
{
}

const ParamFamilyRule* ParamFamilyTableGroup::RuleOf(DeviceBaseBall* device, int32_t id) const
{
    if (!device || !GetRow(id))
        return nullptr;
    const int32_t type = device->GetDeviceType();
    // The first match ends the search, so one rule must carry both the names and the minimum of an
    // id; a second rule for the same type and id is not reached.
    for (const ParamFamilyRule& rule : m_rules) {
        if (rule.deviceType == type && rule.id == id)
            return &rule;
    }
    return nullptr;
}

const char* ParamFamilyTableGroup::GetParamName(DeviceBaseBall* device, const Param* param)
{
    // Ids are only unique within a group, so another group's Param must not pick up a rule here.
    if (param && param->GetGroup() == this) {
        if (const ParamFamilyRule* rule = RuleOf(device, param->GetId()); rule && rule->name)
            return rule->name;
    }
    return ParamTableGroup::GetParamName(device, param);
}

const char* ParamFamilyTableGroup::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    if (param && param->GetGroup() == this) {
        if (const ParamFamilyRule* rule = RuleOf(device, param->GetId()); rule && rule->shortName)
            return rule->shortName;
    }
    // A row without a short name falls back on GetParamName, which follows the rule.
    return ParamTableGroup::GetParamShortName(device, param);
}

int32_t ParamFamilyTableGroup::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    if (const ParamFamilyRule* rule = RuleOf(device, id); rule && rule->hasMinimum)
        return rule->minimum;
    return ParamTableGroup::GetParamMin(device, id);
}

int32_t ParamFamilyTableGroup::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    const int32_t maximum = ParamTableGroup::GetParamMax(device, id);
    // Keeps the range from turning over: a row maximum of 10 with a family minimum of 20 answers
    // 20.
    if (const ParamFamilyRule* rule = RuleOf(device, id); rule && rule->hasMinimum)
        return std::max(maximum, rule->minimum);
    return maximum;
}
