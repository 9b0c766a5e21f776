/*
 * Holds one selected cell in a grid of two equally long columns and paints one column for each
 * call of Draw. SetShape, Select and Step keep the row between 0 and m_rows - 1. RowAt and Draw
 * use the same inset and row height, so a press picks the row painted under it; a change to one
 * must be made in the other.
 */
#include "device/pages/ChannelLabelGrid.h"

#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cstdio>

void ChannelLabelGrid::SetShape(int32_t rows, int32_t rowHeight)
{
    // At least one row keeps the upper bound of the clamp in Select from falling below 0, and at
    // least one pixel of height keeps RowAt from dividing by zero.
    m_rows = std::max(rows, 1);
    m_rowHeight = std::max(rowHeight, 1);
    m_row = std::min(m_row, m_rows - 1);
}

void ChannelLabelGrid::Select(int32_t column, int32_t row)
{
    m_column = column == 1 ? 1 : 0;
    m_row = std::clamp(row, 0, m_rows - 1);
}

bool ChannelLabelGrid::Step(int32_t step)
{
    // Only the sign of `step` counts: it moves one row whatever its size, and 0 moves forward.
    // With 8 rows, back from column 1, row 0 leads to column 0, row 7.
    if (step < 0) {
        if (m_column == 1 && m_row == 0)
            Select(0, m_rows - 1);
        else if (m_row >= 1)
            --m_row;
        else
            return false;
    } else {
        if (m_column == 0 && m_row == m_rows - 1)
            Select(1, 0);
        else if (m_row <= m_rows - 2)
            ++m_row;
        else
            return false;
    }
    return true;
}

int32_t ChannelLabelGrid::RowAt(int32_t below) const
{
    // With 18-pixel rows, a press 40 pixels down gives (40 - 4) / 18 = row 2. The first case also
    // takes positions above the panel.
    return below <= ROW_INSET ? 0 : std::min((below - ROW_INSET) / m_rowHeight, m_rows - 1);
}

void ChannelLabelGrid::Draw(int32_t x, int32_t y, ImageView& canvas, const UiRect& panel, int32_t column,
                            const std::function<std::string(int32_t row)>& text) const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_11);
    for (int32_t row = 0; row < m_rows; ++row) {
        const int32_t top = panel.top + ROW_INSET + m_rowHeight * row;
        // Both columns are painted with the same selection state, so the column has to match as
        // well as the row.
        const bool selected = column == m_column && row == m_row;
        const UiColor color = theme->Color(selected ? m_selectedColor : m_otherColor);
        char number[16];
        std::snprintf(number, sizeof number, "%d", row + 1);
        UiDrawText(x, y, canvas, number, UiRect(panel.left + 4, top, panel.left + 24, top + m_rowHeight),
                   TEXT_CENTRED_LINE, color, font, 255);
        const std::string label = text(row);
        UiDrawText(x, y, canvas, label.c_str(), UiRect(panel.left + 30, top, panel.right - 4, top + m_rowHeight),
                   TEXT_LEFT_LINE, color, font, 255);
    }
}
