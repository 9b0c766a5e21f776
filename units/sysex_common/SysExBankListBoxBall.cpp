/*
 * Supplies the text and the drawing of one row in a bank list. Both look the row up with GetRow
 * and fall back to the shared "empty" text when it gives no bank, so an empty list still shows
 * something.
 */
#include "units/sysex_common/SysExBankListBoxBall.h"

#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExLibraryLists.h"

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
    // The selection goes down first so that the row's text lies on top of it.
    DrawSelection(row, rowRect, x, y, canvas);
    Font* font = theme->GetFont(UiTheme::FONT_BUTTON);
    const UiColor color = theme->Color(COLOR_TEXT);
    const BankInfo* bank = GetRow(row);
    // The label's rectangle runs to the row's right edge, which gives the empty text the full
    // width too; a bank's name is drawn separately from its own column.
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
