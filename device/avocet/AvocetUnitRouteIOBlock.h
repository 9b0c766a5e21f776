#pragma once
#include "device/avocet/AvocetRoutingPage.h"
#include "device/meters/MeterStrip.h"
#include "ui/ThemeColors.h"

#include <array>
#include <cstdint>

// The input or output block of a unit's routing page (Heron, Plover, Osprey): a row per channel with its router meter,
// and on the output side a status lamp per channel. The block owns its strips.
class AvocetUnitRouteIOBlock : public AvocetRouteIOBlock {
public:
    static constexpr int32_t CHANNELS_MAX = 16;
    static constexpr uint8_t ROUTER_MODULE = 2;
    static constexpr uint8_t OUTPUT_STATUS_MODULE = 7;   // the four-engine units' output lamps
    static constexpr int16_t UNITS_PER_DB = 10;
    static constexpr UiColor STATUS_COLOR = THEME_AMBER;
    static constexpr int32_t STATUS_FULL_SCALE = 2000;
    static constexpr uint8_t STATUS_MIN_OPACITY = 64;

    // The block at its side of `page`, sized for the device's channel count, with its strips; the
    // output lamps read meter module `lampModule`.
    bool Setup(int32_t blockIndex, uint8_t lampModule, AvocetRoutingPage* page);

    // The router meter of input or output channel c: inputs 1..8 then 17..24, outputs 9..16 then 25..32.
    static uint8_t RouterMeterOf(int32_t blockIndex, int32_t channel);
    int32_t GetChannelCount() const { return m_channels; }
    MeterStrip& GetMeter(int32_t channel) { return m_meters[static_cast<size_t>(channel % CHANNELS_MAX)]; }

private:
    int32_t m_channels = 0;
    std::array<MeterStrip, CHANNELS_MAX> m_meters;
    std::array<MeterStrip, CHANNELS_MAX> m_status;
};
