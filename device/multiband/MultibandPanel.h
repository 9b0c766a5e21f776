#pragma once
#include "ui/ThemeColors.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <functional>

class ParamGroupBase;
class UiBall;

// A panel of the multiband pages with its bold title at (10, 5), and the pages' shared ways to
// their editor's group. UI thread only.
class MultibandPanel {
public:
    using ParamReader = std::function<int32_t(int32_t id)>;
    static constexpr int32_t PANEL_COLOR = 4;
    static constexpr uint32_t PANEL_BORDERS = 8;
    static constexpr uint32_t LIT_COLOR = THEME_AMBER;   // bypass and link buttons when on

    // A null title makes no title.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                const char* title, UiBall* parent);
    PanelBall& Panel() { return m_panel; }

    // The value of parameter `id` of the editor above `ball`, through its device; 0 without one.
    static int32_t ReadFromEditor(UiBall* ball, int32_t id);
    // The reader a page uses: `reader` when set, else ReadFromEditor from `ball`.
    static int32_t Read(const ParamReader& reader, UiBall* ball, int32_t id);
    // The editor's group above `ball`; null without an editor or device.
    static ParamGroupBase* EditorGroup(UiBall* ball);
    // Asks the device above `ball` to reassign the faders of `mask`.
    static void UpdateFaders(UiBall* ball, uint32_t mask);

private:
    PanelBall m_panel;
    StaticBall m_title;
};
