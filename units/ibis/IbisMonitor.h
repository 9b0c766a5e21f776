#pragma once
#include "device/avocet/AvocetUnitMonitor.h"
#include "device/params/ParamLink.h"

#include <cstdint>
#include <string>

// The Ibis's strip on the device-select page: the scene's and the three engines' names, eight
// output level bars and the clock box; no power box and no lamp. Redrawn for the first 100 ticks,
// while the unit's software conflicts or a log transfer runs, and when the clock follows another
// master. UI thread only.
class IbisMonitor : public AvocetUnitMonitor {
public:
    static constexpr int32_t MUTE = 154;
    static constexpr int32_t CLOCK_MASTER = 156;
    static constexpr int32_t RATE = 157;
    static constexpr int32_t STATUS_WORD = 10012;
    static constexpr int32_t SYNC = 10028;
    static constexpr int32_t FREQUENCY = 10086;
    static constexpr int32_t LOCK = 10087;
    static constexpr uint32_t FIRST_TICKS = 100;

    IbisMonitor();
    ~IbisMonitor() override;

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool Tick(uint32_t count, uint32_t now) override;

    bool IsInitialised() const { return m_initialised; }

private:
    ParamLink m_thirdLink;
    bool m_initialised = false;
    int32_t m_statusWord = 0;   // 10012 when the strip was first drawn after the start-up reading
    int32_t m_clockMaster = 0;  // 156 as last drawn
    uint32_t m_countdown = FIRST_TICKS;
};
