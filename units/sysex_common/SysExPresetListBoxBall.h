#pragma once
#include "comm/sync/PresetHeader.h"
#include "ui/widgets/ListBoxBall.h"

#include <string>
#include <vector>

// The preset list of a System-Exclusive unit's library pages: the slot number in a 28-pixel
// column, the name at the top of the row and the comment in the small font below it, or one
// "<Empty>" row. It owns copies of the headers and placeholders. UI thread only.
class SysExPresetListBoxBall : public ListBoxBall {
public:
    static constexpr int32_t ROW_HEIGHT = 34;
    static constexpr int32_t SLOT_WIDTH = 28;

    SysExPresetListBoxBall() { m_rowHeight = ROW_HEIGHT; }

    void SetRows(std::vector<PresetHeader> rows, int selection);
    const PresetHeader* GetRow(int32_t row) const;
    const PresetHeader* GetSelectedRow() const { return GetRow(m_selected); }
    size_t RowCount() const { return m_rows.size(); }

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::vector<PresetHeader> m_rows;
};
