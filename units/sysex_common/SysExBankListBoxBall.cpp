#include "units/sysex_common/SysExBankListBoxBall.h"

#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExLibraryLists.h"

void SysExBankListBoxBall::SetRows(std::vector<BankInfo> rows, int selection)
{
    m_rows = std::move(rows);
    m_items.clear();
    m_firstRow = 0;
    SetCount(m_rows.empty() ? 1 : static_cast<int32_t>(m_rows.size()));
    SetSelection(selection < 0 ? 0 : selection);
    Invalidate();
}

const BankInfo* SysExBankListBoxBall::GetRow(int32_t row) const
{
    return row >= 0 && row < static_cast<int32_t>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

std::string SysExBankListBoxBall::GetItemText(int32_t row)
{
    const BankInfo* bank = GetRow(row);
    return bank ? SysExLibraryLists::BankLabel(bank->GetNumber()) + " " + bank->GetName() : SysExLibraryLists::EMPTY_ROW;
}

void SysExBankListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                                    ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    DrawSelection(row, rowRect, x, y, canvas);
    Font* font = theme->GetFont(UiTheme::FONT_BUTTON);
    const UiColor color = theme->Color(COLOR_TEXT);
    const BankInfo* bank = GetRow(row);
    const UiRect label(rowRect.left + 5, rowRect.top, rowRect.right, rowRect.bottom);
    if (!bank) {
        UiDrawText(x, y, canvas, SysExLibraryLists::EMPTY_ROW, label, TEXT_LEFT_LINE, color, font, 255);
        return;
    }
    UiDrawText(x, y, canvas, SysExLibraryLists::BankLabel(bank->GetNumber()).c_str(), label, TEXT_LEFT_LINE, color,
               font, 255);
    UiDrawText(x, y, canvas, bank->GetName().c_str(), UiRect(rowRect.left + NAME_X, rowRect.top, rowRect.right,
                                                             rowRect.bottom),
               TEXT_LEFT_LINE, color, font, 255);
}
