#pragma once
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>

// The column of preset-type buttons of the frame's library pages: a panel with up to six buttons
// ("Scene", "Routing" and either "E1".."E4" or one "Engine"); the owning page creates the panel and
// the buttons it needs and latches them. The buttons die with the panel. UI thread only.
class SceneElementSelector : public PanelBall {
public:
    static constexpr int BUTTONS = 6;
    static constexpr int32_t BUTTON_X = 4;

    // The panel, then `count` buttons of `ids` and `texts` from y `firstY` on, `step` apart.
    bool CreateButton(int index, int32_t id, const char* text, int32_t y, UiColor color);
    // Latches the button with that id and releases the others; an id of no button releases all.
    void Latch(int32_t id);
    ButtonBall* Find(int32_t id);
    ButtonBall& Button(int index) { return m_buttons[static_cast<size_t>(index < 0 || index >= BUTTONS ? 0 : index)]; }
    bool HasButton(int index) const { return index >= 0 && index < BUTTONS && m_made[static_cast<size_t>(index)]; }

private:
    std::array<ButtonBall, BUTTONS> m_buttons;
    std::array<bool, BUTTONS> m_made{};
};
