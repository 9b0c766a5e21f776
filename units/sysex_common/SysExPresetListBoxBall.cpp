/*
 * Turns preset headers into list rows, both as plain text and as drawing. GetItemText and DrawItem
 * look the row up with GetRow and take the slot part from Label, so both show the same number
 * whichever label mode is set. A row without a header becomes the placeholder text in both.
 */
#include "units/sysex_common/SysExPresetListBoxBall.h"

#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExLibraryLists.h"

std::string SysExPresetListBoxBall::Label(const PresetHeader& header) const
{
    return m_bankLabels ? SysExLibraryLists::BankSlotLabel(header.GetNumber())
                        : std::to_string(SysExLibraryLists::SlotOf(header.GetNumber()));
}

std::string SysExPresetListBoxBall::GetItemText(int32_t row)
{
    const PresetHeader* header = GetRow(row);
    return header ? Label(*header) + " " + header->GetName() : SysExLibraryLists::EMPTY_ROW;
}

void SysExPresetListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                                      ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    DrawSelection(row, rowRect, x, y, canvas);
    Font* font = theme->GetFont(UiTheme::FONT_BUTTON);
    const UiColor color = theme->Color(COLOR_TEXT);
    const PresetHeader* header = GetRow(row);
    // Null for the placeholder of an empty list and for a row outside it, so the header must not
    // be used before this check.
    if (!header) {
        UiDrawText(x, y, canvas, SysExLibraryLists::EMPTY_ROW,
                   UiRect(rowRect.left + 5, rowRect.top, rowRect.right, rowRect.bottom), TEXT_LEFT_LINE, color, font,
                   255);
        return;
    }
    const std::string slot = Label(*header);
    const int32_t slotWidth = m_bankLabels ? BANK_SLOT_WIDTH : SLOT_WIDTH;
    // With bank labels the text starts 40 pixels in, 35 for the column and 5 of gap; otherwise it
    // starts at 28, where the column ends.
    const int32_t textLeft = rowRect.left + (m_bankLabels ? BANK_SLOT_WIDTH + 5 : SLOT_WIDTH);
    UiDrawText(x, y, canvas, slot.c_str(),
               UiRect(rowRect.left, rowRect.top + 3, rowRect.left + slotWidth, rowRect.bottom - 3),
               TEXT_CENTRED_LINE, color, font, 255);
    // Half of 34 is 17: the name spans 1 to 18 from the row's top and the comment 17 to 33, so the
    // two boxes overlap by one pixel.
    const int32_t half = rowRect.top + ROW_HEIGHT / 2;
    UiDrawText(x, y, canvas, header->GetName().c_str(),
               UiRect(textLeft, rowRect.top + 1, rowRect.right, half + 1), TEXT_LEFT_LINE, color,
               font, 255);
    UiDrawText(x, y, canvas, header->GetInfo().c_str(),
               UiRect(textLeft, half, rowRect.right, rowRect.bottom - 1), TEXT_LEFT_LINE, color,
               theme->GetFont(UiTheme::FONT_PLAIN_10), 255);
}
