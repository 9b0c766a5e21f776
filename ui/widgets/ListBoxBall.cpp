/*
 * Lays out, scrolls and paints a column of equal rows and turns a press into a selection. The row
 * count, the number of rows that fit and m_firstRow are the shared base: ScrollTo, SetSelection
 * and SetCount clamp against them, and Draw walks the rows from m_firstRow. Each row goes through
 * the virtual DrawItem, which asks the virtual GetItemText for its text. A press runs from
 * OnLButtonDown to SetSelection and then to OnSelChange, so the new row is already stored when the
 * notification goes out.
 */
#include "ui/widgets/ListBoxBall.h"

#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>

namespace {

constexpr uint32_t ROW_TEXT = TEXT_LEFT_LINE;

}  // namespace

ListBoxBall::ListBoxBall() : m_selColor(UiTheme::NO_COLOR) {}

ListBoxBall::~ListBoxBall() = default;

void ListBoxBall::SetFont(Font* font)
{
    m_font = font;
    Invalidate();
}

// A negative index appends as well. The selection and the first row keep their numbers, and no
// redraw is asked for here.
void ListBoxBall::InsertItem(int32_t index, void* item)
{
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items.insert(m_items.begin() + index, item);
    else
        m_items.push_back(item);
}

int32_t ListBoxBall::GetCount() const
{
    return m_virtualCount != 0 ? m_virtualCount : static_cast<int32_t>(m_items.size());
}

void* ListBoxBall::GetItem(int32_t index) const
{
    // After SetCount the items are empty, so each row of a virtual list gives null here until
    // items are added.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void* ListBoxBall::GetSelectedItem() const
{
    return GetItem(m_selected);
}

int32_t ListBoxBall::VisibleRows() const
{
    // The division drops a partly visible row: a height of 100 with rows of 30 gives 3. RowHeight
    // is at least 1, so the divisor cannot be zero.
    return Height() / RowHeight();
}

int32_t ListBoxBall::RowWidth() const
{
    const bool indicator = m_scrollIndicator && VisibleRows() < GetCount();
    return Width() - (indicator ? m_indicatorWidth : 0);
}

void ListBoxBall::ScrollTo(int32_t row)
{
    const int32_t n = GetCount();
    const int32_t v = VisibleRows();
    row = std::max(row, 0);
    // The last page starts at n - v: with 10 rows and 4 visible the first row is at most 6. When
    // all rows fit, it is 0.
    row = v < n ? std::min(row, n - v) : 0;
    if (row == m_firstRow)
        return;
    m_firstRow = row;
    Invalidate();
}

void ListBoxBall::InvalidateRow(int32_t row)
{
    const int32_t top = (row - m_firstRow) * RowHeight();
    const UiRect rect(0, top, RowWidth(), top + RowHeight());
    Invalidate(&rect);
}

void ListBoxBall::SetSelection(int32_t row)
{
    const int32_t n = GetCount();
    const int32_t v = VisibleRows();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; an empty list selects row 0.
    row = std::clamp(row, 0, std::max(n - 1, 0));
    const int32_t old = m_selected;
    m_selected = row;
    // A row already in view needs only the old and the new row repainted; the other branches move
    // the view, and ScrollTo redraws it.
    if (row >= m_firstRow && row < m_firstRow + v) {
        InvalidateRow(old);
        InvalidateRow(row);
    } else if (row >= m_firstRow + v) {
        // Makes the row the last visible one: row 9 with 4 visible rows scrolls to first row 6.
        ScrollTo(row + 1 - v);
    } else {
        ScrollTo(row);
    }
}

void ListBoxBall::SetCount(int32_t count)
{
    count = std::max(count, 0);
    if (count == m_virtualCount)
        return;
    // The old state is read before the count and the items change, because GetCount depends on
    // both.
    const int32_t oldFirst = m_firstRow;
    const int32_t oldSelected = m_selected;
    const int32_t oldCount = GetCount();
    const int32_t v = VisibleRows();
    m_virtualCount = count;
    m_items.clear();
    if (count > 0) {
        m_firstRow = v >= count ? 0 : std::min(m_firstRow, count - v);
        m_selected = std::min(m_selected, count - 1);
    } else {
        m_firstRow = 0;
        m_selected = 0;
    }
    // The scroll indicator's thumb is sized by the count, so a list that shows it redraws on any change.
    const bool indicator = m_scrollIndicator && (oldCount > v || count > v);
    // A count that is smaller than v plus the first row leaves blank space under the last row, so
    // rows appear or vanish in view. Going from 10 to 12 rows with 4 visible from row 0 and no
    // indicator changes nothing on screen and skips the redraw.
    if (m_firstRow != oldFirst || m_selected != oldSelected || oldCount < v + oldFirst || count < v + m_firstRow ||
        indicator)
        Invalidate();
}

bool ListBoxBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    const int32_t old = m_selected;
    // With rows of 30 and first row 2, a press at y 65 gives 65 / 30 + 2 = 4. Below the last row
    // SetSelection clamps to that row.
    SetSelection(y / RowHeight() + m_firstRow);
    // OnSelChange is called here and not in SetSelection, so a selection set by code sends no
    // notification.
    if (m_selected != old)
        OnSelChange(m_selected);
    return true;
}

void ListBoxBall::OnSelChange(int32_t)
{
    SendNotify(NOTIFY_SELECTION_CHANGED, 0);
}

std::string ListBoxBall::GetItemText(int32_t)
{
    return std::string();
}

bool ListBoxBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return true;
    const int32_t n = GetCount();
    const int32_t v = VisibleRows();
    const int32_t w = Width();
    const int32_t h = Height();
    const int32_t rh = RowHeight();
    const UiRect region(x, y, x + canvas.Width(), y + canvas.Height());
    // An empty list gives -1, so the row loop does not run.
    const int32_t last = std::min(m_firstRow + v - 1, n - 1);

    const int32_t rowWidth = RowWidth();
    // RowWidth is narrower than the ball only when fewer rows fit than exist, so n and n - v below
    // are above zero.
    if (rowWidth < w && rowWidth < region.right && w > region.left) {
        const UiRect column(rowWidth, 0, w, h);
        UiFillRect(x, y, canvas, &column, theme->Color(COLOR_INSET), 255);
        const UiRect inner(rowWidth + 2, 2, w - 2, h - 2);
        UiFillRect(x, y, canvas, &inner, theme->Color(COLOR_BACKGROUND), 255);
        // The thumb has a margin of 3 at both ends. With h 126, n 12 and v 4 it is 120 * 4 / 12 =
        // 40 high; at the last first row, 8, its top is 80 * 8 / 8 + 3 = 83 and it ends at 123.
        // The 64-bit products cannot overflow for long lists.
        const int32_t thumb = static_cast<int32_t>(int64_t{h - 6} * v / n);
        const int32_t top = static_cast<int32_t>(int64_t{h - thumb - 6} * m_firstRow / (n - v)) + 3;
        const UiRect bar(rowWidth + 3, top, w - 3, top + thumb);
        UiFillRect(x, y, canvas, &bar, theme->Color(COLOR_INSET), 255);
    }
    for (int32_t row = m_firstRow; row <= last; ++row) {
        const int32_t top = (row - m_firstRow) * rh;
        const UiRect rowRect(0, top, rowWidth, top + rh);
        UiRect meet;
        if (meet.Intersect(rowRect, region))
            DrawItem(row, rowRect, region, x, y, canvas);
    }
    return true;
}

void ListBoxBall::DrawSelection(int32_t row, const UiRect& rowRect, int32_t x, int32_t y, ImageView& canvas) const
{
    if (row == m_selected) {
        const UiColor selection = KitColor(m_selColorIndex, m_selColor);
        if (selection != UiTheme::NO_COLOR)
            UiFillRect(x, y, canvas, &rowRect, selection, 255);
    }
}

Font* ListBoxBall::RowFont(UiTheme& theme) const
{
    return m_font ? m_font : theme.GetBoldFont(16);
}

void ListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                           ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // The selection is filled first, so that the text lies on top of it.
    DrawSelection(row, rowRect, x, y, canvas);
    const std::string text = GetItemText(row);
    const UiRect textRect(rowRect.left + 3, rowRect.top + 1, rowRect.right - 3, rowRect.bottom - 1);
    UiDrawText(x, y, canvas, text.c_str(), textRect, ROW_TEXT, theme->Color(COLOR_TEXT),
               RowFont(*theme), 255);
}
