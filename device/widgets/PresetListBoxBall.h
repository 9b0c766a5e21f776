#pragma once
#include "comm/sync/PresetHeader.h"
#include "ui/widgets/ListBoxBall.h"

#include <cstdint>
#include <string>
#include <vector>

class Font;

// A list of preset headers: a number column, the preset's name and, for a preset with an info
// text, a small "i" box at the right end; a null row reads "<Empty>". The owner picks the number
// column's width, text and font (a bank's position, or the bank and position of a search result).
// The list owns copies of its rows. UI thread only.
class PresetListBoxBall : public ListBoxBall {
public:
    using NumberText = std::string (*)(int number);
    static constexpr const char* EMPTY_ROW = "<Empty>";

    struct RowTexts {
        std::string number, name;
        bool info = false;
    };

    // `nameLeft` from the row's left edge; `numberFont` null: the list's font.
    void SetColumns(NumberText numberText, int32_t numberWidth, int32_t nameLeft, Font* numberFont);
    // Replaces the rows; none gives one null row. The selection is the owner's to set.
    void SetRows(std::vector<PresetHeader> rows);
    // No rows at all (not even the null row).
    void Clear();
    // Null for a null row and outside the list.
    const PresetHeader* GetRow(int32_t row) const;
    const PresetHeader* GetSelectedRow() const { return GetRow(m_selected); }
    RowTexts GetRowTexts(int32_t row) const;

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::vector<PresetHeader> m_rows;
    NumberText m_numberText = nullptr;
    int32_t m_numberWidth = 28;
    int32_t m_nameLeft = 28;
    Font* m_numberFont = nullptr;   // not owned
};
