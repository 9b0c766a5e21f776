#pragma once
#include "device/avocet/AvocetUnitMonitor.h"
#include "device/params/ParamLink.h"

#include <cstdint>
#include <string>

// The Ibis's strip on the device-select page: the scene's and the three engines' names, eight
// output level bars and the clock box; no power box and no lamp. Redrawn for the first 100 ticks
// (no remote change starts the countdown again), while the unit's software conflicts or a log
// transfer runs, and when an AES board's clock follows another master. UI thread only.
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

protected:
    // On the AES board (10012 = 1 when the links were bound).
    bool FollowsClockMaster() override;

private:
    ParamLink m_thirdLink;
    int32_t m_statusWord = 0;   // 10012 when the strip was first drawn after the start-up reading
};
