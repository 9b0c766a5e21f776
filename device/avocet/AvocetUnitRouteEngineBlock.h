#pragma once
#include "device/avocet/AvocetRoutingPage.h"
#include "device/meters/MeterStrip.h"

#include <array>
#include <cstdint>

// One engine's block of a unit's routing page (Heron, Plover, Osprey) with its input and output
// meters and its status lamp; the family says how many channels the processing and the
// loudness-meter engines (3, 4) show, and the lamp's meter module. The block owns its strips.
class AvocetUnitRouteEngineBlock : public AvocetRouteEngineBlock {
public:
    static constexpr int32_t CHANNELS = 8;
    static constexpr uint8_t STATUS_MODULE = 10;   // the four-engine units' engine lamps

    // The channels with meters: inputs and outputs of a processing engine, inputs of a meter engine.
    struct Channels {
        int32_t inputs = CHANNELS;
        int32_t outputs = CHANNELS;
        int32_t meterInputs = 6;
    };

    bool Create(int32_t engine, const Channels& channels, uint8_t lampModule, UiBall* parent);

    int32_t GetInputCount() const { return m_inputs; }
    int32_t GetOutputCount() const { return m_outputs; }

private:
    int32_t m_inputs = CHANNELS;
    int32_t m_outputs = CHANNELS;
    std::array<MeterStrip, CHANNELS> m_inputMeters;
    std::array<MeterStrip, CHANNELS> m_outputMeters;
    MeterStrip m_status;
};
