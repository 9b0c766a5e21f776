#pragma once
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <cstdint>
#include <string>

class AvocetDevice;

// The fader-group selector of a unit's device ball: a panel with a split button, and the labels of
// the engine and the fader group the faders follow. UI thread only.
class AvocetFaderSelector : public PanelBall {
public:
    static constexpr int32_t FIRST_PICTURE = 1008;
    static constexpr int32_t SECOND_PICTURE = 1009;
    static constexpr int32_t BUTTON_X = 4, BUTTON_Y = 12;   // the split button in the panel

    AvocetFaderSelector() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // "E%d" or, on every family but Ibis, "M%d" for the third and fourth engines.
    static std::string EngineLabel(int32_t deviceType, int32_t engine);
    // The bottom line: "Local" with a sub-table selected, "User" on fader page 0, the page number
    // otherwise; "" when the editor has no fader pages.
    static std::string GroupLabel(bool subTableSelected, int32_t faderPageCount, int32_t faderPage);

    uint8_t GetSelection() const { return m_selection; }
    // Its halves send FIRST_PICTURE (the fader page back) and SECOND_PICTURE (on).
    SplitButtonBall& GetButton() { return m_button; }

private:
    SplitButtonBall m_button;
    uint8_t m_selection = 0;
};
