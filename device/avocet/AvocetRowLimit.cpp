/*
 * Hands a row limit query on unchanged, so the shared ParamRowLimit decides.
 */
#include "device/avocet/AvocetRowLimit.h"

#include "device/params/ParamRowLimit.h"

int32_t AvocetRowLimit(ParamTableGroup& group, DeviceBaseBall* device, int32_t id, bool maximum, const char* caller)
{
    return ParamRowLimit(group, device, id, maximum, caller);
}
