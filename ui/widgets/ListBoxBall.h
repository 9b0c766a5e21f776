#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>
#include <vector>

class UiTheme;

// A vertical list of equally high rows with one selected row, kept in view, and an optional thin
// scroll indicator at the right edge. It holds item pointers (not owned) or only a row count (a
// virtual list) and asks GetItemText for each row's text; subclasses override the text and
// sometimes the row drawing. A press selects the row under it; owners scroll it through a separate
// ArrowSliderBall. UI thread only.
class ListBoxBall : public UiBall {
public:
    ListBoxBall();
    ~ListBoxBall() override;

    void SetFont(Font* font) override;   // the list's own font; redraws
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // A press changed the selection; the base sends NOTIFY_SELECTION_CHANGED (argument 0) up.
    virtual void OnSelChange(int32_t row);
    // One row: `rowRect` and `region` (the area being drawn) in ball coordinates; the canvas's
    // top-left shows ball point (x, y).
    virtual void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                          ImageView& canvas);
    virtual std::string GetItemText(int32_t row);
    // For DrawItem: the selected row's fill in the selection colour (nothing for other rows), and
    // the list's font or else the theme's bold 16 font.
    void DrawSelection(int32_t row, const UiRect& rowRect, int32_t x, int32_t y, ImageView& canvas) const;
    Font* RowFont(UiTheme& theme) const;

    // Before `index`, or at the end when the index is not below the number of items.
    void InsertItem(int32_t index, void* item);
    int32_t GetCount() const;                 // the virtual count when not 0, else the items
    void* GetItem(int32_t index) const;       // null outside the items
    void* GetSelectedItem() const;
    // Makes the list virtual with `count` rows (the items are dropped, not freed) and keeps the
    // first row and the selection in range. Redraws when the rows shown or the scroll indicator change.
    void SetCount(int32_t count);
    void ScrollTo(int32_t row);
    void SetSelection(int32_t row);
    int32_t VisibleRows() const;              // whole rows that fit the height

    // Subclasses and owners set these directly.
    std::vector<void*> m_items;               // not owned
    int32_t m_virtualCount = 0;
    int32_t m_indicatorWidth = 16;
    int32_t m_rowHeight = 30;
    Font* m_font = nullptr;                   // not owned; none = the theme's bold 16 font
    int32_t m_selColorIndex = COLOR_FACE;
    UiColor m_selColor;                       // UiTheme::NO_COLOR: use the index
    uint8_t m_scrollIndicator = 0;
    int32_t m_firstRow = 0;
    int32_t m_selected = 0;

private:
    int32_t RowHeight() const { return m_rowHeight > 0 ? m_rowHeight : 1; }
    int32_t RowWidth() const;
    void InvalidateRow(int32_t row);
};
