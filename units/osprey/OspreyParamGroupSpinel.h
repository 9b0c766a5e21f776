#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>

// The parameters of Spinel, the stereo-to-surround up-mix on each of the Osprey's two engines
// (the engine's preset type, group 1): offsets 34..78 of the engine's block of ids, beside the
// engine-general words at 0..33.
class OspreyParamGroupSpinel : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t FIRST_OFFSET = 34;
    static constexpr int32_t LAST_OFFSET = 78;

    // Engine 0 or 1; another index is engine 0.
    explicit OspreyParamGroupSpinel(int engine);

    int GetEngine() const { return m_engine; }
    int32_t Base() const { return GetIdBase(); }

    // The table's limits; 0, with a warning, for an id without a row.
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

private:
    int m_engine;
};
