#pragma once
#include "device/DeviceBaseBall.h"

#include <cstdint>
#include <map>

// A device ball with one parameter group of engine 1 whose values are a plain map (0 where unset):
// the benches draw an editor's widgets without a task.
template <class Group>
class GroupValueDevice : public DeviceBaseBall {
public:
    GroupValueDevice() : DeviceBaseBall(2, 0, "Hv_Frame"), group(1, Group::ALGORITHM) {}
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        return type == 1 && g == Group::ALGORITHM ? &group : nullptr;
    }
    const char* GetAlgorithmName(int32_t) override { return "Bench"; }
    int32_t GetParamValue(uint8_t, uint8_t, int32_t id) override
    {
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    Group group;
    std::map<int32_t, int32_t> values;
};
