#pragma once
#include "device/avocet/AvocetRoutingPage.h"
#include "device/meters/MeterStrip.h"

#include <array>
#include <cstdint>

// One engine's block of the Heron routing page with its input and output meters and its status
// lamp; the loudness-meter engines (3, 4) show six inputs and no outputs. The block owns its strips.
class HeronRouteEngineBlock : public AvocetRouteEngineBlock {
public:
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t METER_ENGINE_INPUTS = 6;
    static constexpr uint8_t STATUS_MODULE = 10;

    bool Create(int32_t engine, UiBall* parent);

    int32_t GetInputCount() const { return m_inputs; }
    int32_t GetOutputCount() const { return m_outputs; }

private:
    int32_t m_inputs = CHANNELS;
    int32_t m_outputs = CHANNELS;
    std::array<MeterStrip, CHANNELS> m_inputMeters;
    std::array<MeterStrip, CHANNELS> m_outputMeters;
    MeterStrip m_status;
};
