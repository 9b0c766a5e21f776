#pragma once
#include "ui/widgets/ListBoxBall.h"

#include <cstdint>
#include <utility>
#include <vector>

// A list of the System-Exclusive unit library holding its own copies of its rows, 34 pixels high;
// no rows is the one "<Empty>" row. UI thread only.
template <class Row>
class SysExRowListBoxBall : public ListBoxBall {
public:
    static constexpr int32_t ROW_HEIGHT = 34;

    SysExRowListBoxBall() { m_rowHeight = ROW_HEIGHT; }

    // Replaces the rows and selects `selection` (-1: the first row).
    void SetRows(std::vector<Row> rows, int selection)
    {
        m_rows = std::move(rows);
        m_items.clear();
        m_firstRow = 0;
        SetCount(m_rows.empty() ? 1 : static_cast<int32_t>(m_rows.size()));
        SetSelection(selection < 0 ? 0 : selection);
        Invalidate();
    }
    // After a refill: back to `first` as the first visible row unless the selection has left it.
    void KeepFirstRow(int32_t first)
    {
        if (m_selected >= first && m_selected < first + VisibleRows())
            ScrollTo(first);
    }
    // Null for the "<Empty>" row and outside the list.
    const Row* GetRow(int32_t row) const
    {
        return row >= 0 && row < static_cast<int32_t>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
    }
    const Row* GetSelectedRow() const { return GetRow(m_selected); }
    size_t RowCount() const { return m_rows.size(); }

private:
    std::vector<Row> m_rows;
};
