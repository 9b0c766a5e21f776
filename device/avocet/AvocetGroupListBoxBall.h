#pragma once
#include "device/avocet/AvocetLibraryLists.h"
#include "ui/widgets/ListBoxBall.h"

#include <string>
#include <vector>

// A list of the unit library (rows 34 pixels high) holding its own copies of the rows. UI thread.
class AvocetGroupListBoxBall : public ListBoxBall {
public:
    using Row = AvocetLibraryLists::BankRow;
    static constexpr int32_t ROW_HEIGHT = 34;

    AvocetGroupListBoxBall() { m_rowHeight = ROW_HEIGHT; }

    // Replaces the rows (the old ones are dropped), selects `selection` (-1: none) and redraws.
    void SetRows(std::vector<Row> rows, int selection);
    // Deletes the rows, clears the count, scroll position and selection, and redraws.
    void Empty();
    const Row* GetRow(int row) const;
    const Row* GetSelectedRow() const { return GetRow(m_selected); }
    size_t RowCount() const { return m_rows.size(); }
    void SetNames(int32_t deviceType, int firstType, int thirdType)
    {
        m_deviceType = deviceType;
        m_firstType = firstType;
        m_thirdType = thirdType;
    }

    std::string GetItemText(int32_t row) override;

private:
    std::vector<Row> m_rows;
    int32_t m_deviceType = 0;
    int m_firstType = 0;
    int m_thirdType = 0;
};
