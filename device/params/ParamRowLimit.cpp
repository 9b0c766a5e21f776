/*
 * Answers one end of a parameter's range, treating an id without a row as a logged error.
 */
#include "device/params/ParamRowLimit.h"

#include "device/params/ParamTableGroup.h"
#include "platform/posix/SysLog.h"

int32_t ParamRowLimit(ParamTableGroup& group, DeviceBaseBall* device, int32_t id, bool maximum, const char* caller)
{
    if (!group.GetRow(id)) {
        SysLog::Write("%s: Warning: Returning 0. paramID: %i", caller, id);
        return 0;
    }
    // The qualified calls bypass overrides in derived groups, while CoupleRange is still
    // dispatched virtually.
    return maximum ? group.ParamTableGroup::GetParamMax(device, id) : group.ParamTableGroup::GetParamMin(device, id);
}
