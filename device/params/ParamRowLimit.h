#pragma once
#include <cstdint>

class DeviceBaseBall;
class ParamTableGroup;

// The minimum (or maximum) of `id` in a table group; 0 with the warning line of `caller`
// ("Class::GetParamMin()") for an id without a row.
int32_t ParamRowLimit(ParamTableGroup& group, DeviceBaseBall* device, int32_t id, bool maximum, const char* caller);
