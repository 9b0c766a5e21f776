#pragma once
#include "device/loudness/DipperScaleBall.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"

#include <array>
#include <cstdint>

// The short-term bars of a loudness-control stage between the wings of its DipperGraph: the
// input bar at the left edge and the output bar at the right, each with the range bracket of its
// loudness range, on the graph's scale. Redrawn when the left bar's stamp moves. UI thread only.
class DipperShortTermMeter : public DipperScaleBall {
public:
    static constexpr UiColor BAR_COLOR = 0xDC8C8C;
    static constexpr int32_t BAR_OPACITY = 112;
    static constexpr UiColor BRACKET_COLOR = 0xC89614;   // the Heron's; a family may give its own
    static constexpr int32_t BRACKET_OPACITY = 176;
    static constexpr int32_t SCALE_WIDTH = 12;
    static constexpr UiColor SCALE_COLOR = 0x808080;

    // The meters: the bars, and the two ends of each range; and the brackets' colour.
    struct Meters {
        int leftBar = 34, leftLow = 32, leftHigh = 33;
        int rightBar = 38, rightLow = 36, rightHigh = 37;
        UiColor bracketColor = BRACKET_COLOR;
    };

    // The arithmetic of a meter w x h, for the widget and for references outside it.
    static int32_t LevelY(int32_t height, int32_t division, double topLevel, int32_t meter);
    static UiRect LeftBar(int32_t width, int32_t height, int32_t y);
    static UiRect RightBar(int32_t width, int32_t height, int32_t y);
    // The three rectangles of the left (or right) bracket between rows ya and yb.
    static std::array<UiRect, 3> Bracket(bool left, int32_t width, int32_t ya, int32_t yb);

    DipperShortTermMeter();
    ~DipperShortTermMeter() override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent,
                const Meters& meters);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

private:
    void DrawScale(int32_t x, int32_t y, ImageView& canvas, int32_t left);

    Meters m_meters;
    uint32_t m_stamp = 0;
};
