#pragma once
// The shared reading of the parameter-group expectation files (tools/algo_param_expect.py): a
// line's tab-separated cells, and a device whose mirrored values a line's context names.
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace expectedgroups {

inline std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    return cells;
}

// A device of any type whose mirrored values are a map; everything unset reads 0.
class ValueDevice : public DeviceBaseBall {
public:
    explicit ValueDevice(int32_t type) : DeviceBaseBall(type, 0, "Hv_Frame") {}
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        const auto it = values.find({type, g, id});
        return it == values.end() ? 0 : it->second;
    }
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
};

// "-" or "dt=TYPE,o/ID=VALUE,TYPE/GROUP/ID=VALUE,...".
inline std::unique_ptr<ValueDevice> DeviceFor(const std::string& context, const ParamGroupBase& group)
{
    int32_t deviceType = 2;
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    if (context != "-") {
        std::stringstream in(context);
        std::string item;
        while (std::getline(in, item, ',')) {
            int type = 0, g = 0, id = 0, value = 0;
            if (std::sscanf(item.c_str(), "dt=%d", &value) == 1)
                deviceType = value;
            else if (std::sscanf(item.c_str(), "o/%d=%d", &id, &value) == 2)
                values[{group.GetPresetType(), group.GetGroup(), id}] = value;
            else if (std::sscanf(item.c_str(), "%d/%d/%d=%d", &type, &g, &id, &value) == 4)
                values[{static_cast<uint8_t>(type), static_cast<uint8_t>(g), id}] = value;
            else
                ADD_FAILURE() << "context " << item;
        }
    }
    auto device = std::make_unique<ValueDevice>(deviceType);
    device->values = values;
    return device;
}

// An R line {R, context, id, minimum, maximum} with `device` the context's.
inline void CheckRange(const std::vector<std::string>& c, ParamGroupBase& group, DeviceBaseBall* device)
{
    ASSERT_EQ(c.size(), 5u);
    const int32_t id = std::stoi(c[2]);
    EXPECT_EQ(group.GetParamMin(device, id), std::stoi(c[3]));
    EXPECT_EQ(group.GetParamMax(device, id), std::stoi(c[4]));
}

// A T line {T, context, id, value, text} with `device` the context's; no text cell: empty.
inline void CheckText(const std::vector<std::string>& c, ParamGroupBase& group, DeviceBaseBall* device)
{
    ASSERT_GE(c.size(), 4u);
    Param* param = group.GetParam(std::stoi(c[2]));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(group.GetValueText(device, param, std::stoi(c[3])), c.size() > 4 ? c[4] : "");
}

// A D line {D, id, index, dependant or "-"}: the group's own dependants.
inline void CheckDependency(const std::vector<std::string>& c, ParamGroupBase& group)
{
    ASSERT_EQ(c.size(), 4u);
    uint8_t dependantGroup = 0;
    int32_t dependant = 0;
    const bool has = group.GetRangeDependency(std::stoi(c[1]), std::stoi(c[2]), dependantGroup, dependant);
    EXPECT_EQ(has, c[3] != "-");
    if (has && c[3] != "-") {
        EXPECT_EQ(dependantGroup, group.GetGroup());
        EXPECT_EQ(dependant, std::stoi(c[3]));
    }
}

// The devices of a group's line contexts, each made on first use.
class ContextDevices {
public:
    DeviceBaseBall* For(const std::string& context, const ParamGroupBase& group)
    {
        auto& d = m_devices[context];
        if (!d)
            d = DeviceFor(context, group);
        return d.get();
    }
    void Clear() { m_devices.clear(); }

private:
    std::map<std::string, std::unique_ptr<ValueDevice>> m_devices;
};

// An N, R, T or D line of `group`, R and T with their context's device; false for another kind.
inline bool CheckContextLine(const std::vector<std::string>& c, ParamGroupBase& group, ContextDevices& devices)
{
    const std::string& kind = c.at(0);
    if (kind == "N")
        EXPECT_EQ(group.GetParam(std::stoi(c.at(1))), nullptr);
    else if (kind == "R")
        CheckRange(c, group, devices.For(c.at(1), group));
    else if (kind == "T")
        CheckText(c, group, devices.For(c.at(1), group));
    else if (kind == "D")
        CheckDependency(c, group);
    else
        return false;
    return true;
}

}  // namespace expectedgroups
