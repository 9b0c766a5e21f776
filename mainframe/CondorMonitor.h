#pragma once
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <array>
#include <cstdint>
#include <string>

class CondorBall;

// The status monitor of a frame in its device slot: eight output level meters with clip lamps,
// the first eight output channels' names, the clock box (source and locked rate) and the lamp of
// the automatic loudness-log retrieval. Made by the device ball, owned by it; UI thread only.
class CondorMonitor : public UiBall {
public:
    static constexpr int ROWS = 8;
    static constexpr UiColor NO_LOCK_COLOR = THEME_RED;
    static constexpr UiColor FALLBACK_COLOR = THEME_AMBER;
    static constexpr UiColor LOG_BUSY_COLOR = 0xFF6450;
    static constexpr UiColor LOG_FAILED_COLOR = THEME_BRIGHT_RED;
    static constexpr UiColor LOG_DONE_COLOR = THEME_BRIGHT_GREEN;
    static constexpr int32_t CLOCK_MASTER_ID = 34;
    static constexpr int32_t LOCKED_RATE_ID = 36;
    static constexpr int32_t POWER_STATUS_ID = 48;
    static constexpr int32_t DISPLAY_POWER_ID = 49;
    static constexpr int MONITOR_POLL_GROUP = 4;

    explicit CondorMonitor(CondorBall* device);
    ~CondorMonitor() override;

    virtual bool Create(UiBall* parent, int32_t slot);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // "Internal", "W.Clock" or "External".
    static const char* ClockSourceText(int32_t master);
    // "No Lock", "32.0" .. "96.0"; a code outside the table reads as its number.
    static std::string RateText(int32_t rate);
    // The clock box's fill: no lock and the 48 kHz fallback are marked; others are not filled.
    static bool ClockBoxColor(int32_t rate, UiColor& color);

    bool IsPolling() const { return m_polling; }
    int32_t GetLogActivity() const { return m_logActivity; }

protected:
    // The log lamp's colour by the engines' retrieval states; false: no colour (dimmed).
    bool LogLampColor(UiColor& color);
    void DrawLamp(int32_t x, int32_t y, ImageView& canvas, const UiRect& box, const char* text, bool lit,
                  UiColor color, int32_t opacity);
    bool LogConditions() const;
    bool HasPath() const { return m_hasPath; }

    CondorBall* m_device;
    int32_t m_slot = 0;

private:
    std::array<MeterStrip, ROWS> m_levels;
    std::array<MeterStrip, ROWS> m_clips;
    ParamLink m_clockMaster;
    ParamLink m_lockedRate;
    ParamLink m_powerStatus;
    int32_t m_logActivity = 0;
    uint32_t m_ioStamp = 0;
    bool m_polling = false;
    bool m_hasPath = false;
};
