#pragma once
#include "device/avocet/AvocetChannelLabels.h"
#include "device/pages/ChannelLabelGrid.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

// The names of a four-engine unit's input and output channels: two columns of rows and the
// "I/O Name" field that edits the selected channel's label. The lists redraw when the unit's labels
// change and are laid out again for a new channel count. UI thread only.
class AvocetLabelsPage : public FlipPageBall {
public:
    enum : int32_t { ID_UP = 1000, ID_DOWN = 1001, ID_FIELD = 1002 };
    static constexpr int32_t LABEL_CHARS = 15;
    // The labels' ids start at the family's `firstId`.
    // The selected channel in the text colour, the others in the face's label colour.
    explicit AvocetLabelsPage(int32_t firstId = AvocetChannelLabels::FIRST_ID) : m_firstId(firstId)
    {
        m_grid.SetColors(COLOR_TEXT, COLOR_FACE_TEXT);
    }
    // Another pair of colour-scheme entries for the selected channel and the others.
    void SetColors(int32_t selected, int32_t other) { m_grid.SetColors(selected, other); }
    const ChannelLabelGrid& Grid() const { return m_grid; }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The lists laid out again for the device's channel count, input 1 selected.
    void Relayout();
    void UpdateLabelText();
    // The first of the four label ids of `channel` (from 0) of column 0 (inputs) or 1 (outputs),
    // the labels starting at `firstId`.
    static int32_t AdjustLabelParamId(int32_t column, int32_t channel,
                                      int32_t firstId = AvocetChannelLabels::FIRST_ID);
    // The same for this page's family.
    int32_t LabelParamId(int32_t column, int32_t channel) const
    {
        return AdjustLabelParamId(column, channel, m_firstId);
    }
    // The channel's label, else the label the device keeps for it.
    std::string RowText(int32_t column, int32_t row);

    int32_t SelectedColumn() const { return m_grid.Column(); }
    int32_t SelectedRow() const { return m_grid.Row(); }
    int32_t RowHeight() const { return m_grid.RowHeight(); }
    int32_t Channels() const { return m_channels; }
    EditTextBall& Field() { return m_field; }
    SplitButtonBall& UpDown() { return m_updown; }
    PanelBall& List(int32_t column) { return m_lists[column == 1 ? 1 : 0]; }

private:
    int32_t m_firstId;
    ChannelLabelGrid m_grid;
    int32_t m_channels = 0;
    uint32_t m_labelStamp = 0;
    std::array<PanelBall, 2> m_headers;
    std::array<StaticBall, 2> m_headerTexts;
    std::array<PanelBall, 2> m_lists;
    EditTextBall m_field;
    SplitButtonBall m_updown;
};
