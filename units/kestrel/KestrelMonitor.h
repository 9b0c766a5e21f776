#pragma once
#include "device/avocet/AvocetUnitMonitor.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"

#include <array>
#include <cstdint>

class KestrelBall;

// The Kestrel's strip on the device-select page: the project's, the first meter's and the second
// meter's names and the monitored source, the eight meters of that source, the clock box and the
// "Log" or "Rem" box. The meters follow the source once the unit's start-up reading is done. Redrawn
// for 100 ticks (or as long as the unit asks, 10032) after a remote change of the scene, the first
// meter's input copy, the second meter or the routing, while the software conflicts or a log
// transfer runs, and when an AES board's clock follows another master. UI thread only.
class KestrelMonitor : public AvocetUnitMonitor {
public:
    static constexpr int32_t REMOTE_STATE = 10034;
    static constexpr int32_t SOURCE = 532;            // input
    static constexpr int32_t SOURCE_FORMAT = 554;     // input, 554 + 2s
    static constexpr int32_t BYPASS = 191;
    static constexpr int32_t CLOCK_MASTER = 193;
    static constexpr int32_t INTERNAL_RATE = 194;
    static constexpr int32_t IO_BOARD = 10012;        // 0 SDI, else AES and MADI
    static constexpr int32_t SYNC = 10028;
    static constexpr int32_t REMOTE_HOLD = 10032;
    static constexpr int32_t FREQUENCY = 10086;
    static constexpr int32_t LOCK = 10087;
    static constexpr uint8_t SOURCE_METER_MODULE = 2;
    static constexpr int32_t FIRST_METER = 62;        // before the reading: the meters of the monitor out
    static constexpr int32_t SOURCE_METERS = 54;      // source s: 54 + 16s .. + 7
    static constexpr int32_t SOURCE_STEP = 16;
    static constexpr int SOURCES = 3;
    static constexpr UiColor REMOTE_ON = THEME_BRIGHT_GREEN;

    // The first of the eight source meters of source `source` (0..2); the monitor out's for any other.
    static int32_t SourceMeterOf(int32_t source);
    // "Src 1".."Src 3", empty for any other source.
    static std::string SourceText(int32_t source);

    KestrelMonitor();
    ~KestrelMonitor() override;

    bool Create(AvocetUnitBall* device, UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // Once the start-up reading is done, the eight meters read the monitored source's.
    void SetupMeters();

    int32_t GetSource() const { return m_source; }

protected:
    // Only an AES and MADI board has an internal clock.
    bool FollowsClockMaster() override;

private:
    int32_t System(int32_t id) const;

    std::array<ParamLink, 6> m_links;   // 10034, 532, 554, 556, 558, then 10087 once bound
    int32_t m_ioBoard = 0;
    int32_t m_source = -1;
    bool m_requestsDone = false;
};
