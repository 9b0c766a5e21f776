/*
 * Builds the filter column and result list of a search tab and keeps the list and its slider on
 * the same row. Create has to run first: it makes the child widgets and ends in the empty state.
 * The owning page then pushes texts in through UpdateSummary and rows through SetResults.
 * Afterwards FollowSlider or FollowList copies the row one way, depending on which of the two
 * moved.
 */
#include "mainframe/LibraryBasePageSearchPage.h"

#include "mainframe/LibraryRows.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t LEFT_W = 185;
constexpr int32_t RIGHT_X = 190;
constexpr int32_t SLIDER_W = 50;
// The step of 14 equals the height of the label and value texts, so the rows touch without
// overlapping.
constexpr int32_t ROW_Y[5] = {138, 152, 166, 180, 194};
constexpr int32_t NUMBER_WIDTH = 50;
constexpr int32_t NAME_LEFT = 55;
constexpr int32_t NAME_FIELD_RISE = 65;
constexpr int32_t NAME_CHARACTERS = 20;

}  // namespace

bool LibraryBasePage::SearchPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                         UiBall* page)
{
    // AddPage goes first because the panels below take their sizes from this page's Height and
    // Width. The &= does not short-circuit, so the remaining widgets are still created after one
    // has failed.
    bool ok = AddPage(id, "Search", tabX, tabY, tabStyle, COLOR_INSET, rect, page);
    const int32_t h = Height();
    ok &= m_left.Create(0, 0, LEFT_W, h, COLOR_PANEL, PanelBall::BORDER_BOTTOM, this);
    ok &= m_wizard.Create(ID_WIZARD, "Wizard", 5, 10, SKIN_NORMAL, COLOR_ACCENT, &m_left);
    ok &= m_algoButton.Create(ID_ALGO, "Algo", 61, 10, SKIN_NORMAL, COLOR_ACCENT, &m_left);
    ok &= m_reset.Create(ID_RESET, "Reset", LEFT_W - 55, 10, SKIN_NORMAL, COLOR_ACCENT, &m_left);
    Font* text = ThemeFont(UiTheme::FONT_BOLD_12);
    Font* small = ThemeFont(UiTheme::FONT_BOLD_10);
    ok &= m_count.CreateText(10, 75, LEFT_W - 20, 20, "", text, TEXT_LEFT_LINE, COLOR_TEXT, &m_left);
    ok &= m_algo.CreateText(10, 100, LEFT_W - 20, 15, "", small, TEXT_LEFT_LINE, COLOR_TEXT, &m_left);
    ok &= m_wizardText.CreateText(10, 120, LEFT_W - 20, 15, "", small, TEXT_LEFT_LINE, COLOR_TEXT, &m_left);
    for (size_t r = 0; r < 5; ++r) {
        ok &= m_labels[r].CreateText(10, ROW_Y[r], 50, 14, "", small, TEXT_LEFT_LINE, COLOR_TEXT, &m_left);
        ok &= m_values[r].CreateText(65, ROW_Y[r], LEFT_W - 70, 14, "", small, TEXT_LEFT_LINE, COLOR_TEXT, &m_left);
    }
    ok &= m_name.Create(ID_SEARCH_NAME, "Preset Name Filter", NAME_CHARACTERS, 5, h - NAME_FIELD_RISE, LEFT_W - 10, COLOR_FACE,
                        &m_left);

    const int32_t rightW = Width() - RIGHT_X;
    ok &= m_right.Create(RIGHT_X, 0, rightW, h, COLOR_FACE, 0, this);
    int32_t listH = h - 10;
    // Trims the list to 5 pixels plus whole rows: for h = 300, listH starts at 290, (290 - 5) % 25
    // is 10, and the resulting 280 holds 11 rows.
    listH -= (listH - 5) % ROW_HEIGHT;
    ok &= m_results.CreateMember(1, 5, 5, rightW - SLIDER_W - 15, listH, &m_right);
    m_results.m_rowHeight = ROW_HEIGHT;
    m_results.m_indicatorWidth = 0;
    m_results.m_selColor = RECALL_COLOR;
    m_results.SetColumns(&LibraryRows::SearchNumberText, NUMBER_WIDTH, NAME_LEFT, ThemeFont(UiTheme::FONT_BOLD_10));
    ok &= m_slider.Create(ID_RESULT_SLIDER, rightW - SLIDER_W, 5, SLIDER_W - 10, h - 20, COLOR_FACE, &m_right);
    ClearResults();
    return ok;
}

void LibraryBasePage::SearchPage::ClearResults()
{
    m_results.Clear();
    m_slider.SetRange(0, 0, 0, true);
}

void LibraryBasePage::SearchPage::SetResults(std::vector<PresetHeader> rows, int32_t top, int32_t selected)
{
    // Has to be read before the move below, after which rows no longer tells whether there were
    // results.
    const bool none = rows.empty();
    m_results.SetRows(std::move(rows));
    const int32_t count = m_results.GetCount();
    m_results.ScrollTo(std::clamp(top, 0, std::max(count - 1, 0)));
    // std::clamp requires an upper bound that is not below the lower one, so no rows is a case of
    // its own. With 3 rows, a selected of 7 becomes 2.
    m_results.SetSelection(none ? 0 : std::clamp(selected, 0, count - 1));
    // Reads the selection back from the list, so it has to follow SetSelection.
    m_slider.SetRange(0, std::max(count - 1, 0), m_results.m_selected, true);
}

void LibraryBasePage::SearchPage::UpdateSummary(const LibrarySearch::Summary& summary, const std::string& text)
{
    m_count.SetText(summary.count.c_str(), true);
    m_algo.SetText(summary.algorithms.c_str(), true);
    m_wizardText.SetText(summary.wizard.c_str(), true);
    for (size_t r = 0; r < 5; ++r) {
        m_labels[r].SetText(summary.labels[r].c_str(), true);
        m_values[r].SetText(summary.values[r].c_str(), true);
    }
    m_name.SetText(text.c_str());
    m_name.Invalidate();
}

void LibraryBasePage::SearchPage::FollowSlider()
{
    m_results.SetSelection(m_slider.Slider().Value());
}

void LibraryBasePage::SearchPage::FollowList()
{
    m_slider.SetValue(m_results.m_selected);
}
