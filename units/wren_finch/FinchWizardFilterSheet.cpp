/*
 * Builds and runs an overlay that edits one search word, held in m_word. Setup must come first: it
 * creates the controls once and gives each bit field the address of that word. Open then stores
 * the caller's word, attaches the sheet and calls Rebuild, which decides from bit 31 whether
 * category fields are on the panel. Notify flips that bit and rebuilds, and passes what it does
 * not handle to the base. The result stays in m_word for GetWord.
 */
#include "units/wren_finch/FinchWizardFilterSheet.h"

#include "ui/Blend.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/wren_finch/FinchWizardFilter.h"

#include <string>

namespace {

constexpr int32_t TITLE_X = 10;
constexpr int32_t TITLE_Y = 5;
constexpr int32_t PANEL_X = 10;
constexpr int32_t PANEL_Y = 35;
constexpr int32_t PANEL_W = 90;
constexpr int32_t BUTTON_X = 10;
constexpr int32_t ENABLE_Y = 10;
constexpr int32_t AUTO_INFO_Y = 80;
constexpr int32_t CATEGORY_X = 105;
constexpr int32_t MARGIN = 10;
constexpr int32_t BUTTON_INSET = 80;   // OK and Cancel from the right; Cancel from the bottom
constexpr int32_t OK_RISE = 160;
constexpr int32_t OPACITY = 240;
constexpr int32_t COLUMN_X[FinchWizardFilterSheet::COLUMNS] = {20, 135, 250, 365};
constexpr int32_t HEADING_Y = 10;
constexpr int32_t FIRST_ENTRY_Y = 45;
constexpr int32_t ENTRY_STEP = 30;

}  // namespace

FinchWizardFilterSheet::FinchWizardFilterSheet() = default;
FinchWizardFilterSheet::~FinchWizardFilterSheet() = default;

bool FinchWizardFilterSheet::Setup(UiBall& page, Param* autoInfo)
{
    const int32_t w = page.Width();
    const int32_t h = page.Height();
    bool ok = UiBall::Create(1, 0, 0, w, h, 0, true, nullptr);
    SetOwned(false);
    UiTheme* theme = UiTheme::Current();
    Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    // Create stands to the left of "&& ok" here and below, so the remaining controls are still
    // made after one fails, while ok stays false.
    ok = m_title.CreateText(TITLE_X, TITLE_Y, w - 2 * TITLE_X, PANEL_Y - TITLE_Y, "Wizard Settings", large,
                            TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = m_panel.Create(PANEL_X, PANEL_Y, PANEL_W, h - PANEL_Y - MARGIN, COLOR_INSET, PanelBall::BORDER_BOTTOM, this)
         && ok;
    ok = m_enable.Create(ID_ENABLE, "Enable", BUTTON_X, ENABLE_Y, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    m_enable.SetTexts("Enable", "Wizard", nullptr);
    ok = m_autoInfo.Create(autoInfo, BUTTON_X, AUTO_INFO_Y, SKIN_NORMAL, &m_panel) && ok;
    m_autoInfo.SetTexts("Create", "Automatic", "Info");
    m_autoInfo.SetColors(UiTheme::NO_COLOR, THEME_AMBER);
    if (theme)
        m_autoInfo.SetFont(theme->GetFont(UiTheme::FONT_BOLD_10));   // "Automatic" fits the face
    // The width leaves MARGIN free before the buttons: with w = 700 the panel is 505 wide, from
    // 105 to 610, and the buttons start at 620.
    ok = m_categories.Create(CATEGORY_X, PANEL_Y, w - CATEGORY_X - BUTTON_INSET - MARGIN, h - PANEL_Y - MARGIN,
                             COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // Row 0 is the heading at 10; entries start at 45 in steps of 30, so row 9 lies at 285 and
    // ends at 312 with its height of 27.
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            ok = Field(c, r).Create(&m_word, COLOR_FACE, COLOR_INSET, COLUMN_X[c],
                                    r == 0 ? HEADING_Y : FIRST_ENTRY_Y + ENTRY_STEP * (r - 1), FIELD_HEIGHT, r == 0)
                 && ok;
    ok = m_ok.Create(ID_OK, "OK", w - BUTTON_INSET, h - OK_RISE, SKIN_LARGE, COLOR_FACE, this) && ok;
    ok = m_cancel.Create(ID_CANCEL, "Cancel", w - BUTTON_INSET, h - BUTTON_INSET, SKIN_LARGE, COLOR_INSET, this) && ok;
    SetAnswerButtons(&m_ok, &m_cancel);
    return ok;
}

FinchWizardFilterSheet::BitField& FinchWizardFilterSheet::Field(int column, int row)
{
    // An out-of-range pair falls back to field 0, so the index stays inside the array; column 2,
    // row 3 gives 23.
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
        column = row = 0;
    return m_fields[static_cast<size_t>(column * ROWS + row)];
}

void FinchWizardFilterSheet::Open(UiBall& page, uint32_t word)
{
    m_word = word;
    AttachTo(&page);
    Rebuild();
}

void FinchWizardFilterSheet::Rebuild()
{
    const bool valid = (m_word & FinchWizardFilter::VALID) != 0;
    m_enable.SetSelected(valid);
    m_autoInfo.RefreshState();
    // Every field comes off first, so none from an earlier state remains when bit 31 is clear or a
    // category has no entry.
    for (BitField& field : m_fields)
        field.Detach();
    std::string name;
    uint32_t mask = 0;
    // The sheet has four columns but the filter three groups; GetCategory returns false for column
    // 3 and for rows past a group's entries, and those fields stay detached.
    for (int c = 0; valid && c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            if (FinchWizardFilter::GetCategory(c, r, name, mask))
                Field(c, r).Setup(name, mask, &m_categories);
    Invalidate();
}

bool FinchWizardFilterSheet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Rebuild();
        return UiBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender == &m_enable) {
        // Only bit 31 flips, so the category bits survive switching off and reappear when it is
        // switched on again.
        m_word ^= FinchWizardFilter::VALID;
        Rebuild();
        return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    return UiBall::Notify(code, sender, argument);
}

bool FinchWizardFilterSheet::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    UiBall::OnLButtonDown(flags, x, y);
    return true;   // the page under the sheet takes no click
}

bool FinchWizardFilterSheet::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // The background goes down before the base class draws, otherwise it would cover what the base
    // paints.
    if (UiTheme* theme = UiTheme::Current())
        UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_BACKGROUND), OPACITY);
    return UiBall::Draw(x, y, canvas);
}
