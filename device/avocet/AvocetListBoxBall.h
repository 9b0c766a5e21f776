#pragma once
#include "device/avocet/AvocetLibraryLists.h"
#include "ui/widgets/ListBoxBall.h"

#include <cstdint>
#include <string>
#include <vector>

// What the library's lists show in a row; one per list.
struct AvocetBankRowText {
    using Row = AvocetLibraryLists::BankRow;
    static std::string Text(const Row& row, int index, int32_t deviceType, int firstType, int thirdType);
};
struct AvocetGroupRowText {
    using Row = AvocetLibraryLists::BankRow;
    static std::string Text(const Row& row, int index, int32_t deviceType, int firstType, int thirdType);
};
struct AvocetPresetRowText {
    using Row = AvocetLibraryLists::PresetRow;
    static std::string Text(const Row& row, int index, int32_t deviceType, int firstType, int thirdType);
};

// A list of the unit library (rows 34 pixels high) holding its own copies of the rows; `RowText`
// gives the row type and its text. UI thread.
template <class RowText>
class AvocetListBoxBall : public ListBoxBall {
public:
    using Row = typename RowText::Row;
    static constexpr int32_t ROW_HEIGHT = 34;

    AvocetListBoxBall() { m_rowHeight = ROW_HEIGHT; }

    // Replaces the rows (the old ones are dropped), selects `selection` (-1: none) and redraws.
    void SetRows(std::vector<Row> rows, int selection);
    // Deletes the rows, clears the count, scroll position and selection, and redraws.
    void Empty();
    const Row* GetRow(int row) const;
    const Row* GetSelectedRow() const { return GetRow(m_selected); }
    size_t RowCount() const { return m_rows.size(); }
    // The device type and the types of library buttons 1 and 3, which pick the bank rows' names.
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

extern template class AvocetListBoxBall<AvocetBankRowText>;
extern template class AvocetListBoxBall<AvocetGroupRowText>;
extern template class AvocetListBoxBall<AvocetPresetRowText>;

using AvocetBankListBoxBall = AvocetListBoxBall<AvocetBankRowText>;
using AvocetGroupListBoxBall = AvocetListBoxBall<AvocetGroupRowText>;
using AvocetPresetListBoxBall = AvocetListBoxBall<AvocetPresetRowText>;
