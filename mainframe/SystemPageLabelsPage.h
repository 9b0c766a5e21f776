#pragma once
#include "device/pages/ChannelLabelGrid.h"
#include "mainframe/FrameChannelNames.h"
#include "mainframe/SystemPage.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <cstdint>
#include <string>

class CondorBall;

// The "Labels" page of the "I/O" tab: the frame's 16 input and 16 output channels in two columns
// with their labels (or default names), and the selected channel's label edited on the on-screen
// keyboard and written to the frame as a parameter string. UI thread only.
class SystemPage::IOPage::LabelsPage : public FlipPageBall {
public:
    enum : int32_t { ID_PREVIOUS = 1000, ID_NEXT = 1001, ID_FIELD = 1002 };
    static constexpr int32_t ROWS = 16;
    static constexpr int32_t ROW_HEIGHT = 18;
    static constexpr int32_t LABEL_LAST_ID = FrameChannelNames::LABEL_LAST_ID;   // 20 characters
    static constexpr uint8_t FIRST_INPUT_GROUP = FrameChannelNames::FIRST_INPUT_LABEL_GROUP;
    static constexpr uint8_t FIRST_OUTPUT_GROUP = FrameChannelNames::FIRST_OUTPUT_LABEL_GROUP;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void ShowSelected();
    // Previous (-1) or next (+1) across both columns; false at either end.
    bool Step(int32_t step);
    // The text a row shows: the label, else "<default name>", else "<None>".
    std::string RowText(int32_t column, int32_t row);

    int32_t SelectedColumn() const { return m_grid.Column(); }
    int32_t SelectedRow() const { return m_grid.Row(); }
    EditTextBall& Field() { return m_field; }
    SplitButtonBall& UpDown() { return m_updown; }
    PanelBall& Column(int32_t column) { return column == 1 ? m_right : m_left; }

private:
    CondorBall* Frame();
    uint32_t IoStamp();

    SplitButtonBall m_updown;
    EditTextBall m_field;
    PanelBall m_left;
    PanelBall m_right;
    ChannelLabelGrid m_grid;
    uint32_t m_ioStamp = 0;
};
