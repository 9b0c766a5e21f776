/*
 * Turns a vector of file names into list rows, and rows back into names. SetFiles stores the names
 * and the number of rows; GetItemText works out a row's text when it is asked for. Both text and
 * selection go through GetFile, the one place that allows for the extra first row when it maps a
 * row to a name.
 */
#include "device/pages/BankFileListBox.h"

#include <algorithm>

void BankFileListBox::SetFiles(const std::vector<std::string>& names, bool newFileRow)
{
    m_names = names;
    m_newFileRow = newFileRow;
    m_items.clear();
    m_virtualCount = static_cast<int32_t>(m_names.size()) + (newFileRow ? 1 : 0);
    // An empty folder without the extra row would give 0 rows; it gets 1 so that there is a row to
    // carry the placeholder text.
    if (m_virtualCount == 0)
        m_virtualCount = 1;   // the "<No files found>" row
    SetCount(m_virtualCount);
    SetSelection(m_selected);
    Invalidate();
}

const std::string* BankFileListBox::GetFile(int row) const
{
    const int index = row - (m_newFileRow ? 1 : 0);
    return index >= 0 && index < static_cast<int>(m_names.size()) ? &m_names[static_cast<size_t>(index)] : nullptr;
}

std::string BankFileListBox::GetItemText(int32_t row)
{
    if (IsNewFileRow(row))
        return "<New file>";
    const std::string* name = GetFile(row);
    if (!name)
        return "<No files found>";
    // The name must be longer than the suffix, so a file named exactly like the suffix never shows
    // as an empty row here; it goes on to StripSuffix.
    if (!m_shownSuffix.empty() && name->size() > m_shownSuffix.size()
        && name->compare(name->size() - m_shownSuffix.size(), m_shownSuffix.size(), m_shownSuffix) == 0)
        return name->substr(0, name->size() - m_shownSuffix.size());
    return StripSuffix(*name);
}

std::string BankFileListBox::StripSuffix(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

int32_t BankFileListBox::WholeRows(int32_t height)
{
    // Integer division drops the part row: 100 gives 2 * 34 = 68, and a negative height gives 0.
    return std::max<int32_t>(0, height) / ROW_HEIGHT * ROW_HEIGHT;
}
