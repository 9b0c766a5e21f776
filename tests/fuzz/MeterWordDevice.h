#pragma once
#include "device/DeviceBaseBall.h"

#include <cstdint>
#include <map>

namespace fuzzwords {

// A device whose one meter module holds the words a fuzz input sets, each with its stamp; every
// other module reads 0.
class MeterWordDevice : public DeviceBaseBall {
public:
    MeterWordDevice(int32_t deviceType, int module) : DeviceBaseBall(deviceType, 0, "Hv_Fuzz"), m_module(module) {}
    uint32_t GetMeterStamp(int module, int meter) override { return module == m_module ? stamps[meter] : 0; }
    int32_t GetMeterValue(int module, int meter) override { return module == m_module ? values[meter] : 0; }
    std::map<int, uint32_t> stamps;
    std::map<int, int32_t> values;

private:
    int m_module;
};

}  // namespace fuzzwords
