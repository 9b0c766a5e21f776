/*
 * Turns preset headers into list rows, both painted and as plain text. SetRows keeps the headers
 * in m_rows and fills the inherited m_items with pointers to them, which GetRow casts back, so the
 * two containers have to change together. GetRowTexts builds the strings for a row, and both
 * DrawItem and GetItemText take them from there, so the painted row and its text form agree.
 */
#include "device/widgets/PresetListBoxBall.h"

#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <utility>

namespace {

constexpr int32_t INFO_BOX_RIGHT = 2;
constexpr int32_t INFO_BOX_WIDTH = 8;
constexpr int32_t INFO_BOX_INSET = 4;
constexpr int32_t INFO_SPACE = 12;   // the name stops short of the info box
constexpr int32_t NULL_ROW_LEFT = 5;

}  // namespace

void PresetListBoxBall::SetColumns(NumberText numberText, int32_t numberWidth, int32_t nameLeft, Font* numberFont)
{
    m_numberText = numberText;
    m_numberWidth = numberWidth;
    m_nameLeft = nameLeft;
    m_numberFont = numberFont;
    Invalidate();
}

void PresetListBoxBall::SetRows(std::vector<PresetHeader> rows)
{
    // The pointers go before the headers they point to are replaced, so m_items never refers to
    // destroyed rows.
    m_items.clear();
    m_virtualCount = 0;
    m_rows = std::move(rows);
    // The addresses are taken after the move and hold while m_rows is not resized; adding a row to
    // it later could leave m_items dangling.
    for (PresetHeader& row : m_rows)
        m_items.push_back(&row);
    if (m_items.empty())
        m_items.push_back(nullptr);
    m_firstRow = 0;
    m_selected = 0;
    Invalidate();
}

void PresetListBoxBall::Clear()
{
    m_items.clear();
    m_virtualCount = 0;
    m_rows.clear();
    m_firstRow = 0;
    m_selected = 0;
    Invalidate();
}

// The cast relies on SetRows putting nothing but PresetHeader pointers and null into m_items.
const PresetHeader* PresetListBoxBall::GetRow(int32_t row) const
{
    return static_cast<const PresetHeader*>(GetItem(row));
}

PresetListBoxBall::RowTexts PresetListBoxBall::GetRowTexts(int32_t row) const
{
    RowTexts texts;
    const PresetHeader* header = GetRow(row);
    if (!header) {
        texts.name = EMPTY_ROW;
        return texts;
    }
    texts.number = m_numberText ? m_numberText(header->GetNumber()) : std::to_string(header->GetNumber());
    texts.name = header->GetName();
    texts.info = !header->GetInfo().empty();
    return texts;
}

std::string PresetListBoxBall::GetItemText(int32_t row)
{
    const RowTexts texts = GetRowTexts(row);
    // A null row has no number, so it reads as the name alone, without a leading space.
    return texts.number.empty() ? texts.name : texts.number + " " + texts.name;
}

void PresetListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                                 ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // The selection is painted first so that the texts land on top of it.
    DrawSelection(row, rowRect, x, y, canvas);
    const UiColor text = theme->Color(COLOR_TEXT);
    Font* font = RowFont(*theme);
    const RowTexts texts = GetRowTexts(row);
    if (!GetRow(row)) {
        const UiRect place(rowRect.left + NULL_ROW_LEFT, rowRect.top, rowRect.right, rowRect.bottom);
        UiDrawText(x, y, canvas, texts.name.c_str(), place, TEXT_LEFT_LINE, text, font, 255);
        return;
    }
    const UiRect number(rowRect.left, rowRect.top, rowRect.left + m_numberWidth, rowRect.bottom);
    UiDrawText(x, y, canvas, texts.number.c_str(), number, TEXT_CENTRED_LINE, text,
               m_numberFont ? m_numberFont : font, 255);
    // With rowRect.right at 200 and an info text, the name ends at 188 and the box spans 190 to
    // 198.
    const UiRect name(rowRect.left + m_nameLeft, rowRect.top, rowRect.right - (texts.info ? INFO_SPACE : 0),
                      rowRect.bottom);
    UiDrawText(x, y, canvas, texts.name.c_str(), name, TEXT_LEFT_LINE, text, font, 255);
    if (texts.info) {
        const UiRect box(rowRect.right - INFO_BOX_RIGHT - INFO_BOX_WIDTH, rowRect.top + INFO_BOX_INSET,
                         rowRect.right - INFO_BOX_RIGHT, rowRect.bottom - INFO_BOX_INSET);
        UiFillRect(x, y, canvas, &box, text, 255);
        UiDrawText(x, y, canvas, "i", box, TEXT_CENTRED_LINE, theme->Color(COLOR_FACE),
                   theme->GetFont(UiTheme::FONT_BOLD_9), 255);
    }
}
