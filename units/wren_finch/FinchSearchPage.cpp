/*
 * Lets the user narrow the preset directory by category, text and bank kind, and shows the hits in
 * place of the page's bank list. Attach builds the controls and hooks the object into the page;
 * after that each filter control changes the shared settings first and then leads to Search, which
 * refills list, slider, count and text field. The columns hold no choice of their own but read the
 * filter word. m_shown decides whether the page's calls are answered here or left to the page.
 */
#include "units/wren_finch/FinchSearchPage.h"

#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExLibraryBasePage.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <algorithm>

namespace {

constexpr int ENGINE = 1;
constexpr int32_t TAB_OFFSET = 66;   // from the list frame's left edge; the "Bank" tab is at 10
constexpr int32_t TAB_Y = 20;
constexpr int32_t LEFT_WIDTH = 240;
constexpr int32_t COLUMN_X = 5;
constexpr int32_t COLUMN_STEP = 78;
constexpr int32_t COLUMN_WIDTH = 74;
constexpr int32_t CAPTION_Y = 5;
constexpr int32_t CAPTION_HEIGHT = 15;
constexpr int32_t COLUMN_Y = 20;
constexpr int32_t CONTROLS_RISE = 65;   // the text filter's line, above the bottom
constexpr int32_t TEXT_LENGTH = 20;
constexpr int32_t TEXT_WIDTH = 119;
constexpr int32_t SHOW_USER_X = 129;
constexpr int32_t RESET_X = 185;
constexpr int32_t KEYBOARD_LINE = 300;
constexpr int32_t RIGHT_X = 245;
constexpr int32_t INSET = 5;

Font* SmallFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
}

// The clamp gives any number a valid group: -1 yields the first, GROUPS the last.
const FinchWizardFilter::Group& GroupOf(int group)
{
    return FinchWizardFilter::Categories()[static_cast<size_t>(std::clamp(group, 0, FinchWizardFilter::GROUPS - 1))];
}

}  // namespace

// ---- WizardColumn --------------------------------------------------------------------------------

bool FinchSearchPage::WizardColumn::Create(int group, FinchPresetSearch::Settings* settings, int32_t x, int32_t y,
                                           int32_t width, UiBall* parent)
{
    m_group = std::clamp(group, 0, FinchWizardFilter::GROUPS - 1);
    m_settings = settings;
    return StaticBall::Create(x, y, width, GroupOf(m_group).entries * ROW_HEIGHT, COLOR_FACE, parent);
}

// Row 0 is "All", chosen when no bit of the group's mask is set. Row n stands for bit firstBit + n
// - 1, so with a firstBit of 8, row 3 tests bit 10.
bool FinchSearchPage::WizardColumn::IsChosen(int row) const
{
    if (!m_settings)
        return row == 0;
    const FinchWizardFilter::Group& g = GroupOf(m_group);
    if (row == 0)
        return (m_settings->filter & g.mask) == 0;
    return row < g.entries && (m_settings->filter & (1u << (g.firstBit + row - 1))) != 0;
}

bool FinchSearchPage::WizardColumn::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    StaticBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return true;
    const FinchWizardFilter::Group& g = GroupOf(m_group);
    for (int row = 0; row < g.entries; ++row) {
        const UiRect rect(0, row * ROW_HEIGHT, Width(), (row + 1) * ROW_HEIGHT);
        if (IsChosen(row))
            UiFillRect(x, y, canvas, &rect, theme->Color(COLOR_SELECTED), 255);
        UiDrawText(x, y, canvas, g.names[static_cast<size_t>(row)], rect, TEXT_CENTRED_LINE,
                   theme->Color(COLOR_TEXT), SmallFont(), 255);
    }
    return true;
}

bool FinchSearchPage::WizardColumn::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // A negative y has to be caught before the division, which rounds towards zero: -5 / 19 would
    // give row 0 and clear the group's choice. A y of 40 gives row 2.
    if (UiBall::OnLButtonDown(flags, x, y) || !m_settings || y < 0)
        return true;
    const int row = y / ROW_HEIGHT;
    if (row >= GroupOf(m_group).entries)
        return true;
    m_settings->filter = FinchWizardFilter::Choose(m_settings->filter, m_group, row);
    Invalidate();
    SendNotify(NOTIFY_FILTER_CHANGED, 0);
    return true;
}

// ---- the page ------------------------------------------------------------------------------------

FinchSearchPage::FinchSearchPage() = default;

// Unhooks itself so that the page keeps no pointer to a dead add-on. The page must still be alive
// here; FinchBall declares m_searchPage after m_libraryPage, so the search page is destroyed
// first.
FinchSearchPage::~FinchSearchPage()
{
    if (m_page)
        m_page->SetAddOn(nullptr);
}

// The three arguments are kept by pointer and have to outlive their use here. Each later creation
// stands left of "&& ok", so it still runs after a failure, and the result tells whether all
// succeeded.
bool FinchSearchPage::Attach(SysExLibraryBasePage& page, SysExUnitBall& ball, FinchPresetSearch::Settings& settings)
{
    m_page = &page;
    m_ball = &ball;
    m_settings = &settings;
    const UiRect frame = page.GetListFrame().GetRect();
    const ButtonBall& bank = page.GetBankTab();
    bool ok = m_tab.Create(ID_TAB, "Search", frame.left + TAB_OFFSET, TAB_Y, bank.Style(), bank.ColorIndex(), &page);
    ok = CreateMember(1, frame.left, frame.top, frame.Width(), frame.Height(), &page) && ok;
    SetVisible(false);
    const int32_t h = Height();

    ok = m_left.Create(0, 0, LEFT_WIDTH, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    for (int g = 0; g < FinchWizardFilter::GROUPS; ++g) {
        const size_t i = static_cast<size_t>(g);
        const int32_t x = COLUMN_X + COLUMN_STEP * g;
        ok = m_captions[i].CreateText(x, CAPTION_Y, COLUMN_WIDTH, CAPTION_HEIGHT, GroupOf(g).name, SmallFont(),
                                      TEXT_CENTRED_LINE, COLOR_TEXT, &m_left) && ok;
        ok = m_columns[i].Create(g, &settings, x, COLUMN_Y, COLUMN_WIDTH, &m_left) && ok;
    }
    ok = m_count.CreateText(100, 170, 140, 20, "", SmallFont(), TEXT_CENTRED_LINE, COLOR_TEXT, &m_left) && ok;
    const int32_t controlsY = h - CONTROLS_RISE;
    ok = m_text.Create(ID_TEXT, "Text Filter", TEXT_LENGTH, COLUMN_X, controlsY, TEXT_WIDTH, COLOR_FACE, &m_left) && ok;
    ok = m_showUser.Create(ID_SHOW_USER, "Show", SHOW_USER_X, controlsY, SKIN_NORMAL, COLOR_FACE, &m_left) && ok;
    m_showUser.SetTexts("Show", "User", nullptr);
    ok = m_reset.Create(ID_RESET, "Reset", RESET_X, controlsY, SKIN_NORMAL, COLOR_FACE, &m_left) && ok;

    const int32_t rightW = Width() - RIGHT_X;
    const int32_t sliderW = SysExLibraryBasePage::SLIDER_WIDTH;
    ok = m_right.Create(RIGHT_X, 0, rightW, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // The list height is rounded down to whole rows, so that no row is cut off at the bottom. The
    // max turns a page lower than its two insets into zero rows.
    const int32_t rows = std::max<int32_t>(0, h - 2 * INSET) / SysExPresetListBoxBall::ROW_HEIGHT;
    ok = m_list.Create(3, INSET, INSET, rightW - sliderW - 3 * INSET, rows * SysExPresetListBoxBall::ROW_HEIGHT, 0,
                       true, &m_right) && ok;
    m_list.m_selColor = SysExLibraryBasePage::RECALL_COLOR;
    m_list.SetBankLabels(true);
    ok = m_slider.Create(ID_SLIDER, rightW - sliderW - INSET, INSET, sliderW, h - 2 * INSET, COLOR_FACE, &m_right)
         && ok;
    m_slider.SetRange(0, 0, 0, true);
    // Comes last, when the controls that the page's calls reach have been created.
    page.SetAddOn(this);
    return ok;
}

void FinchSearchPage::ShowSearch(bool on)
{
    if (!m_page)
        return;
    // Set before the calls below, since RefreshLists and ShownRow answer the page by it.
    m_shown = on;
    m_tab.SetSelected(on);
    m_page->GetBankTab().SetSelected(!on);
    m_page->GetListFrame().SetVisible(!on);
    SetVisible(on);
    if (on)
        Search();
    else
        m_page->RefreshBankList();
}

void FinchSearchPage::Search()
{
    SysExUnitTask* task = m_ball ? m_ball->GetUnitTask() : nullptr;
    if (!task || !m_settings)
        return;
    // The preset is remembered by number because its row changes with the hits. Number and first
    // row are both read before SetRows replaces the list.
    const PresetHeader* selected = m_list.GetSelectedRow();
    const int remembered = selected ? selected->GetNumber() : 0;
    const int32_t first = m_list.m_firstRow;
    FinchPresetSearch::Result result = FinchPresetSearch::Run(*task, ENGINE, *m_settings, remembered);
    m_list.SetRows(std::move(result.rows), result.selection);
    m_list.KeepFirstRow(first);
    // The slider runs over row indexes: 12 rows give 0 to 11, and an empty list gives 0 to 0
    // instead of a top of -1.
    m_slider.SetRange(0, std::max<int32_t>(0, static_cast<int32_t>(m_list.RowCount()) - 1), m_list.m_selected, true);
    UpdateCount();
    if (m_page)
        m_page->UpdateInfo();
}

void FinchSearchPage::UpdateCount()
{
    m_count.SetText(FinchPresetSearch::CountText(m_list.RowCount()).c_str(), true);
    // Writes the settings back into the controls, which is how Reset empties the text field and
    // releases the "User" button.
    if (m_settings) {
        m_text.SetText(m_settings->text.c_str());
        m_showUser.SetSelected(m_settings->showUser);
    }
}

void FinchSearchPage::Reset()
{
    if (!m_settings)
        return;
    m_settings->Reset();
    // Search updates the text field and button but not the columns, so their cleared highlight
    // needs this repaint.
    Invalidate();
    Search();
}

void FinchSearchPage::ToggleShowUser()
{
    if (!m_settings)
        return;
    m_settings->showUser = !m_settings->showUser;
    Search();
}

void FinchSearchPage::SetText(const std::string& text)
{
    if (!m_settings)
        return;
    m_settings->text = text;
    Search();
}

bool FinchSearchPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_FILTER_CHANGED) {
        Search();
        return true;
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_text) {
        SetText(m_text.Text());
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        // List and slider follow each other: a row chosen in the list moves the slider here, and a
        // moved slider selects the row further down.
        m_slider.SetValue(m_list.m_selected);
        if (m_page)
            m_page->UpdateInfo();
        return true;
    }
    if (code != NOTIFY_ACTIVATED || !sender)
        return UiBall::Notify(code, sender, argument);
    // The sender may be the arrow slider or the slider inside it; the value is read from the inner
    // one either way.
    if (sender == &m_slider || sender == &m_slider.Slider()) {
        m_list.SetSelection(m_slider.Slider().Value());
        if (m_page)
            m_page->UpdateInfo();
        return true;
    }
    if (sender == &m_text) {
        SysExLibraryBasePage::OpenKeyboard(m_text, KEYBOARD_LINE);
        return true;
    }
    if (sender == &m_showUser) {
        ToggleShowUser();
        return true;
    }
    if (sender == &m_reset) {
        Reset();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// Returns true for the presses it deals with. A second press on the chosen "Search" tab is taken
// without a new search, while the "Bank" tab is left to the page unless the search is shown.
bool FinchSearchPage::OnPageNotify(UiNotify code, UiBall* sender, intptr_t)
{
    if (code != NOTIFY_ACTIVATED || !m_page)
        return false;
    if (sender == &m_tab) {
        if (!m_shown)
            ShowSearch(true);
        return true;
    }
    if (sender == &m_page->GetBankTab() && m_shown) {
        ShowSearch(false);
        return true;
    }
    return false;
}

// False leaves the refresh to the page, whose own lists are then in view.
bool FinchSearchPage::RefreshLists()
{
    if (!m_shown)
        return false;
    Search();
    return true;
}

// True with a null row means that the search is shown but nothing is selected; on false, row is
// left untouched.
bool FinchSearchPage::ShownRow(const PresetHeader*& row) const
{
    if (!m_shown)
        return false;
    row = m_list.GetSelectedRow();
    return true;
}
