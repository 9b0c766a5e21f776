#pragma once
#include "device/events/Timecode.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

class TimecodeSource;

// The time-code display: the time of its source as "H:MM:SS FF" (frames optional), right-aligned,
// with a status box at its left that shows whether code is arriving ("CODE") and whether the
// automation runs ("RUNNING"). It refreshes on every tick and when shown. UI thread only.
class ClockDisplay : public StaticBall {
public:
    static constexpr uint32_t LIVE_MS = 300;   // code younger than this counts as arriving
    static constexpr int32_t TALL_HEIGHT = 50; // above this: the large font and the wide box

    ClockDisplay();

    bool Tick(uint32_t count, uint32_t now) override;
    void OnShow(bool visible) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    void SetSource(TimecodeSource* source);   // not owned; null: shows 0:00:00 00
    TimecodeSource* GetSource() const { return m_source; }
    void SetShowFrames(bool on);
    void Refresh();

    bool IsLive() const { return m_live; }
    bool IsRunning() const { return m_running; }

private:
    TimecodeSource* m_source = nullptr;
    bool m_showFrames = true;
    Timecode m_shown{-1};    // -1: nothing shown yet
    bool m_live = false;
    bool m_running = false;
};
