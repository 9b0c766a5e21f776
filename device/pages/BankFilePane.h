#pragma once
#include "device/pages/BankFileListBox.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

// A file pane of a bank page: a frame panel filling the pane, the arrow slider down one side and
// the file list beside it; the slider's range follows the rows, its value the selection.
class BankFilePane : public FlipPageBall {
public:
    static constexpr int32_t ID_SLIDER = 1000;

    // Lays the pane out once it has been added; the slider on the left or on the right.
    bool LayoutPane(bool sliderLeft);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void FollowList();

    BankFileListBox& List() { return m_list; }
    ArrowSliderBall& Slider() { return m_slider; }

private:
    PanelBall m_panel;
    ArrowSliderBall m_slider;
    BankFileListBox m_list;
};
