/*
 * Answers range queries from the group's own rows and logs the id when it has no answer. The
 * GetParamMin and GetParamMax overrides forward to the GetIO pair, which ask the virtual Declares
 * first, so overriding Declares in a subclass changes the result of all four.
 */
#include "device/avocet/AvocetDeclaredRangeGroup.h"

#include "platform/posix/SysLog.h"

#include <algorithm>

AvocetDeclaredRangeGroup::AvocetDeclaredRangeGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                                   const Names& names)
    : ParamTableGroup(type, group, rows), m_names(names)
{
}

bool AvocetDeclaredRangeGroup::Lists(std::span<const int32_t> ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Param* AvocetDeclaredRangeGroup::GetParam(int32_t id)
{
    Param* param = ParamTableGroup::GetParam(id);
    if (!param)
        SysLog::Write("%s::GetParam(): Warning: Returning NULL. paramID: %i", m_names.getParam, id);
    return param;
}

bool AvocetDeclaredRangeGroup::Declares(int32_t id) const
{
    // Until SetUndeclaredIds is called the list is empty and matches nothing, so an id with a row
    // counts as declared.
    return GetRow(id) && !Lists(m_undeclared, id);
}

int32_t AvocetDeclaredRangeGroup::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return GetIOParamMin(device, id);
}

int32_t AvocetDeclaredRangeGroup::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return GetIOParamMax(device, id);
}

int32_t AvocetDeclaredRangeGroup::GetIOParamMin(DeviceBaseBall* device, int32_t id)
{
    if (Declares(id))
        return ParamTableGroup::GetParamMin(device, id);
    // A caller cannot tell this 0 from a declared limit of 0; only the log line separates them.
    SysLog::Write("%s::GetIOParamMin(): Warning: Returning 0. paramID: %i", m_names.ranges, id);
    return 0;
}

int32_t AvocetDeclaredRangeGroup::GetIOParamMax(DeviceBaseBall* device, int32_t id)
{
    if (Declares(id))
        return ParamTableGroup::GetParamMax(device, id);
    SysLog::Write("%s::GetIOParamMax(): Warning: Returning 0. paramID: %i", m_names.ranges, id);
    return 0;
}
