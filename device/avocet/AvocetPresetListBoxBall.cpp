/*
 * Owns the preset rows of a list and keeps the base list's item pointers in step with them, so
 * that a row's text is built only when it is asked for.
 */
#include "device/avocet/AvocetPresetListBoxBall.h"

void AvocetPresetListBoxBall::SetRows(std::vector<Row> rows, int selection)
{
    m_rows = std::move(rows);
    m_items.clear();
    m_virtualCount = 0;
    // The items are addresses inside m_rows, so they are taken after the move; any later change to
    // m_rows must rebuild them too.
    for (Row& row : m_rows)
        m_items.push_back(&row);
    m_firstRow = 0;
    if (selection >= 0)
        SetSelection(selection);
    else
        m_selected = -1;
    Invalidate();
}

void AvocetPresetListBoxBall::Empty()
{
    m_rows.clear();
    m_items.clear();
    m_virtualCount = 0;
    m_firstRow = 0;
    m_selected = -1;
    Invalidate();
}

const AvocetPresetListBoxBall::Row* AvocetPresetListBoxBall::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

std::string AvocetPresetListBoxBall::GetItemText(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return "";
    return AvocetLibraryLists::PresetRowText(m_rows[static_cast<size_t>(row)], row);
}
