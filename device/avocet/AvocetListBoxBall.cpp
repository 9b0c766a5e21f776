/*
 * Holds the rows of a library list and produces their texts on demand. The list box is one
 * template; a small RowText type supplies the row type and forwards to the matching
 * AvocetLibraryLists function, ignoring the arguments it has no use for.
 */
#include "device/avocet/AvocetListBoxBall.h"

std::string AvocetBankRowText::Text(const Row& row, int, int32_t deviceType, int firstType, int thirdType)
{
    return AvocetLibraryLists::BankRowText(row, deviceType, firstType, thirdType);
}

std::string AvocetGroupRowText::Text(const Row& row, int, int32_t, int, int)
{
    return AvocetLibraryLists::GroupRowText(row);
}

std::string AvocetPresetRowText::Text(const Row& row, int index, int32_t, int, int)
{
    return AvocetLibraryLists::PresetRowText(row, index);
}

template <class RowText>
void AvocetListBoxBall<RowText>::SetRows(std::vector<Row> rows, int selection)
{
    m_rows = std::move(rows);
    m_items.clear();
    m_virtualCount = 0;
    // The items point into m_rows, so they are rebuilt whenever the vector is replaced, and the
    // vector must not grow or shrink without that.
    for (Row& row : m_rows)
        m_items.push_back(&row);
    m_firstRow = 0;
    if (selection >= 0)
        SetSelection(selection);
    else
        m_selected = -1;
    Invalidate();
}

template <class RowText>
void AvocetListBoxBall<RowText>::Empty()
{
    m_rows.clear();
    m_items.clear();
    m_virtualCount = 0;
    m_firstRow = 0;
    m_selected = -1;
    Invalidate();
}

template <class RowText>
const typename AvocetListBoxBall<RowText>::Row* AvocetListBoxBall<RowText>::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

template <class RowText>
std::string AvocetListBoxBall<RowText>::GetItemText(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return "";
    return RowText::Text(m_rows[static_cast<size_t>(row)], row, m_deviceType, m_firstType, m_thirdType);
}

// The header declares these instances extern and the member bodies are only here, so a new RowText
// needs a line in both places.
template class AvocetListBoxBall<AvocetBankRowText>;
template class AvocetListBoxBall<AvocetGroupRowText>;
template class AvocetListBoxBall<AvocetPresetRowText>;
