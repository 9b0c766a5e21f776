/*
 * Lists numbered rows whose text colour tells whether the row is filled. SetRows copies the flags
 * and sets the row count from them, and DrawItem looks up the flag and builds the text afresh for
 * each row it paints.
 */
#include "device/widgets/GroupListBoxBall.h"

#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <cstdio>

namespace {

constexpr int32_t TEXT_LEFT = 5;

}  // namespace

void GroupListBoxBall::SetRows(const std::vector<bool>& filled)
{
    m_items.clear();
    m_filled.assign(filled.begin(), filled.end());
    SetCount(static_cast<int32_t>(m_filled.size()));
    Invalidate();
}

bool GroupListBoxBall::IsFilled(int32_t row) const
{
    // A row outside the flags, negative ones included, counts as empty instead of reading out of
    // bounds.
    return row >= 0 && row < static_cast<int32_t>(m_filled.size()) && m_filled[static_cast<size_t>(row)] != 0;
}

std::string GroupListBoxBall::GetItemText(int32_t row)
{
    // Large enough for any row: the longest 32-bit number takes 11 characters, the suffix 2 and
    // the terminator 1.
    char text[16];
    std::snprintf(text, sizeof text, "%d -", row);
    return text;
}

void GroupListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                                ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // Painted before the text, which would otherwise be covered.
    DrawSelection(row, rowRect, x, y, canvas);
    const UiRect place(rowRect.left + TEXT_LEFT, rowRect.top, rowRect.right, rowRect.bottom);
    const UiColor color = theme->Color(IsFilled(row) ? COLOR_TEXT : COLOR_BACKGROUND);
    UiDrawText(x, y, canvas, GetItemText(row).c_str(), place, TEXT_CENTRED_LINE, color,
               RowFont(*theme), 255);
}
