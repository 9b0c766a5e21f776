#pragma once
#include <cstdint>

class AlgoBall;
class MeterSection;
class PanelBall;
class StaticBall;
class UiBall;

// What the multiband editors lay out alike: the tab column at their left, the meter column at their
// right (band-gain strip with its title, limiter lamps, input and output levels). UI thread only.
class MultibandColumn {
public:
    static constexpr int32_t TAB_COLUMN_WIDTH = 70;
    static constexpr int32_t PAGE_LEFT = 72;
    static constexpr int32_t PAGE_WIDTH = 380;
    static constexpr int32_t METER_COLUMN = 125;

    // The tab column, and the inset tab colour of the engine page above `parent`.
    static bool CreateTabs(AlgoBall& editor, PanelBall& column, UiBall* parent);
    // The strip title (the stereo title), the ten band-gain strips (meters 1..10 of the editor's
    // processing module, offsets left to the editor) and the limiter's two lamps (13, 14).
    static bool CreateStripAndLimiter(AlgoBall& editor, StaticBall& title, MeterSection& strip, MeterSection& limiter);
    // The input and output levels, the first two channels of each.
    static bool CreateInOut(AlgoBall& editor, MeterSection& inOut);
};
