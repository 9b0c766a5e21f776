#pragma once
#include "ui/ImageBuffer.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/PixButtonBall.h"
#include "units/kestrel/KestrelViewLinks.h"
#include "units/kestrel/main_page/SweetSpotGeometry.h"

#include <array>
#include <cstdint>

// The four sweet spots of the selected speaker set as picture buttons over the speaker view's room
// drawing: a press selects a spot (input 643); with editing on (system parameter 1 above 0) a press
// inside the circle drags the selected spot, writing its X and Y. UI thread only.
class SweetSpotView : public PanelBall {
public:
    static constexpr int32_t SPOTS = 4;
    static constexpr int32_t FIRST_BUTTON_ID = 1000;
    static constexpr int32_t EDITING_SWITCH = 1;   // system group: "Enable"

    SweetSpotView();

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnCaptureLost() override;

    void UpdatePositions();
    // Writes the selected spot's position for a pointer at (px, py).
    void DragTo(int32_t px, int32_t py);

    const PixButtonBall& Button(int k) const { return m_buttons[static_cast<size_t>(k)]; }
    kestrel::ViewPoint Centre(int k) const { return m_centres[static_cast<size_t>(k)]; }
    bool IsEditing() const { return m_editing; }
    bool IsDragging() const { return m_dragging; }

private:
    int32_t SelectedSpot();
    bool InUse(int32_t spot, int32_t set);
    void SetOpacities(int32_t selected);
    void ShowButtons(int32_t set);

    KestrelViewLinks m_links;
    std::array<ImageBuffer, SPOTS> m_images;
    std::array<PixButtonBall, SPOTS> m_buttons;
    std::array<kestrel::ViewPoint, SPOTS> m_centres{};
    bool m_editing = false;
    bool m_dragging = false;
    kestrel::ViewPoint m_dragOffset;
};
