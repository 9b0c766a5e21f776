#pragma once
#include "mainframe/CondorMonitor.h"
#include "ui/ThemeColors.h"

#include <array>
#include <cstdint>

// The monitor of Kite and Merlin frames: the engines' preset names instead of channel names, one
// clock line, and a lamp that shows power trouble, the log retrieval or, fading over 100 ticks,
// that the frame's presets or routing changed. UI thread only.
class KiteMonitor : public CondorMonitor {
public:
    static constexpr int32_t COUNTDOWN = 100;
    static constexpr UiColor REMOTE_COLOR = THEME_BLUE;

    explicit KiteMonitor(CondorBall* device) : CondorMonitor(device) {}

    bool Create(UiBall* parent, int32_t slot) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The Kite's clock line: source and rate, with the rules of an SDI card in the first slot.
    static std::string ClockLine(int32_t master, int32_t rate, bool pergolaFirst);

    int32_t GetCountdown() const { return m_countdown; }

private:
    bool TakeStamps();

    std::array<uint32_t, 6> m_stamps{};   // modules 0, 1..4 and 5
    uint32_t m_routingStamp = 0;
    int32_t m_countdown = 0;
};
