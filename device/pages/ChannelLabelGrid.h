#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <functional>
#include <string>

class ImageView;

// The two columns (inputs, outputs) of a labels page: the selected channel, stepping across both
// columns, the row under a press and the drawing of the rows with their numbers. Pure apart from
// Draw; UI thread only.
class ChannelLabelGrid {
public:
    static constexpr int32_t ROW_INSET = 4;   // the first row's top below its panel's

    // `rows` channels in each column, `rowHeight` pixels apart.
    void SetShape(int32_t rows, int32_t rowHeight);
    void Select(int32_t column, int32_t row);
    // Previous (-1) or next (+1) across both columns; false at either end.
    bool Step(int32_t step);
    // The row under a press `below` pixels under the panel's top: row 0 for the first pixels,
    // at most the last row.
    int32_t RowAt(int32_t below) const;
    // The colour-scheme entries of the selected row and of the others.
    void SetColors(int32_t selected, int32_t other)
    {
        m_selectedColor = selected;
        m_otherColor = other;
    }
    int32_t SelectedColor() const { return m_selectedColor; }
    int32_t OtherColor() const { return m_otherColor; }
    // The rows of `panel` for column `column`: the number in the first 20 pixels and `text` from 30
    // pixels to 4 before the right edge, the selected row in its own colour.
    void Draw(int32_t x, int32_t y, ImageView& canvas, const UiRect& panel, int32_t column,
              const std::function<std::string(int32_t row)>& text) const;

    int32_t Column() const { return m_column; }
    int32_t Row() const { return m_row; }
    int32_t Rows() const { return m_rows; }
    int32_t RowHeight() const { return m_rowHeight; }

private:
    int32_t m_rows = 8;
    int32_t m_rowHeight = 18;
    int32_t m_column = 0;
    int32_t m_row = 0;
    int32_t m_selectedColor = COLOR_ACCENT_TEXT;
    int32_t m_otherColor = COLOR_TEXT;
};
