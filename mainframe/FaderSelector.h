#pragma once
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <cstdint>
#include <string>

class CondorBall;

// The frame's fader-page selector at the bottom of the device ball's left column: a split button
// whose upper half (1006) steps the selected engine's fader page down and lower half (1007) up,
// one step per press; the device ball answers both. Disabled while the engine overview shows,
// when it reads "E1-4", "Group" and "Local". UI thread only.
class FaderSelector : public PanelBall {
public:
    static constexpr int32_t ID_DOWN = 1006;
    static constexpr int32_t ID_UP = 1007;

    FaderSelector() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                CondorBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The overview's name on this edition: "E1-4", "E1-2" on a Merlin, "E1-3" on a Merlin GEN2.
    static const char* OverviewName(int32_t deviceType);

    SplitButtonBall& GetButton() { return m_button; }

private:
    CondorBall* m_device = nullptr;
    SplitButtonBall m_button;
};
