/*
 * Builds the filter page and edits the sheet's own copy of the flags. Setup creates the controls
 * and must run before Open, which attaches the sheet to a page, copies in the caller's flags and
 * brings the buttons into line. Clicks, list selections and slider moves arrive in Notify, which
 * changes m_flags or the selected row and then refreshes what shows them. The list reads the
 * sheet's flags each time it draws a row, so a flag change has to be followed by invalidating it.
 */
#include "mainframe/AlgoFilterSheet.h"

#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <utility>

namespace {

constexpr int32_t LEFT_X = 10, LEFT_W = 200;
constexpr int32_t RIGHT_X = 220, RIGHT_W = 260;
constexpr int32_t PANEL_Y = 10;
constexpr int32_t LINE_X = 60;
constexpr int32_t LIST_X = 67, LIST_Y = 35, ROW_HEIGHT = 14;
constexpr int32_t SLIDER_W = 50;
constexpr int32_t BUTTON_INSET = 80;
// Together with BUTTON_INSET this stacks the answer buttons: on a page 400 high OK starts at 240
// and Cancel at 320.
constexpr int32_t OK_RISE = 160;
constexpr int32_t MARK_X = 5, NAME_X = 25;

struct CategoryButton {
    const char* line1;
    const char* line2;
    int32_t x, y;
};
// Indexed by category number, in the order of AlgoFilterSet's table; positions are relative to the
// left panel.
constexpr CategoryButton kCategoryButtons[AlgoFilterSet::CATEGORIES] = {
    {"Stereo", "Reverbs", 20, 35},    {"Stereo", "Effects", 20, 115},    {"Stereo", "Mastering", 20, 195},
    {"Surround", "Reverbs", 110, 35}, {"Surround", "Effects", 110, 115}, {"Surround", "Mastering", 110, 195},
};

Font* TitleFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BOLD_13) : nullptr;
}

}  // namespace

// ---- AlgoListBoxBall -----------------------------------------------------------------------------

int AlgoFilterSheet::AlgoListBoxBall::Algorithm(int32_t row) const
{
    // Turns a row into an algorithm number: row 0 gives 1, row 7 gives 4. A negative row or one
    // past the end gives -1, which callers test before indexing the flags.
    const auto order = AlgoFilterSet::DisplayOrder();
    return row >= 0 && row < static_cast<int32_t>(order.size()) ? order[static_cast<size_t>(row)] : -1;
}

std::string AlgoFilterSheet::AlgoListBoxBall::GetItemText(int32_t row)
{
    const int algorithm = Algorithm(row);
    if (algorithm < 0)
        return {};
    const bool listed = m_sheet.GetFlags()[static_cast<size_t>(algorithm)] != 0;
    return std::string(listed ? "X " : "  ") + m_sheet.NameOf(algorithm);
}

void AlgoFilterSheet::AlgoListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x,
                                                int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    const int algorithm = Algorithm(row);
    if (!theme || algorithm < 0)
        return;
    DrawSelection(row, rowRect, x, y, canvas);
    Font* font = m_font ? m_font : theme->GetFont(UiTheme::FONT_BOLD_11);
    const UiColor color = theme->Color(COLOR_TEXT);
    if (m_sheet.GetFlags()[static_cast<size_t>(algorithm)] != 0)
        UiDrawText(x, y, canvas, "X", UiRect(rowRect.left + MARK_X, rowRect.top, rowRect.left + NAME_X, rowRect.bottom),
                   TEXT_LEFT_LINE, color, font, 255);
    UiDrawText(x, y, canvas, m_sheet.NameOf(algorithm).c_str(),
               UiRect(rowRect.left + NAME_X, rowRect.top, rowRect.right, rowRect.bottom), TEXT_LEFT_LINE, color, font,
               255);
}

// ---- the sheet -----------------------------------------------------------------------------------

AlgoFilterSheet::AlgoFilterSheet() = default;
AlgoFilterSheet::~AlgoFilterSheet() = default;

ButtonBall& AlgoFilterSheet::GetCategoryButton(int category)
{
    // An out-of-range number falls back to button 0, so the reference is always valid.
    return m_categories[static_cast<size_t>(category < 0 || category >= AlgoFilterSet::CATEGORIES ? 0 : category)];
}

bool AlgoFilterSheet::Setup(UiBall* page, AlgoName name)
{
    m_name = std::move(name);
    m_flags.fill(1);
    const int32_t w = page ? page->Width() : 0;
    const int32_t h = page ? page->Height() : 0;
    bool ok = UiBall::Create(1, 0, 0, w, h, 0, true, nullptr);
    SetOwned(false);
    const int32_t panelH = h - 2 * PANEL_Y;
    // &= does not short-circuit, so a control that fails does not keep the later ones from being
    // created; it only makes the result false.
    ok &= m_left.Create(LEFT_X, PANEL_Y, LEFT_W, panelH, COLOR_PANEL, 0, this);
    ok &= m_leftTitle.CreateText(5, 5, LEFT_W - 10, 22, "Category Filters", TitleFont(), TEXT_LEFT_LINE, COLOR_TEXT,
                                 &m_left);
    for (int c = 0; c < AlgoFilterSet::CATEGORIES; ++c) {
        const CategoryButton& b = kCategoryButtons[c];
        ButtonBall& button = m_categories[static_cast<size_t>(c)];
        ok &= button.Create(ID_FIRST_CATEGORY + c, b.line1, b.x, b.y, SKIN_LARGE, COLOR_ACCENT, &m_left);
        button.SetTexts(b.line1, b.line2, nullptr);
    }
    ok &= m_right.Create(RIGHT_X, PANEL_Y, RIGHT_W, panelH, COLOR_PANEL, 0, this);
    ok &= m_rightTitle.CreateText(5, 5, RIGHT_W - 10, 22, "Algorithm Filters", TitleFont(), TEXT_LEFT_LINE, COLOR_TEXT,
                                  &m_right);
    ok &= m_line.Create(LINE_X, LIST_Y, 2, panelH - LIST_Y - 5, COLOR_TEXT, &m_right);
    const int32_t listW = RIGHT_W - LIST_X - SLIDER_W - 10;
    int32_t listH = panelH - LIST_Y - 5;
    // Rounds down to whole rows so that none is cut at the bottom: a page 400 high gives 340, less
    // the remainder 4 is 336, or 24 rows.
    listH -= listH % ROW_HEIGHT;
    ok &= m_list.CreateMember(1, LIST_X, LIST_Y, listW, listH, &m_right);
    m_list.m_rowHeight = ROW_HEIGHT;
    m_list.m_indicatorWidth = 0;
    m_list.m_font = UiTheme::Current() ? UiTheme::Current()->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    m_list.SetCount(static_cast<int32_t>(AlgoFilterSet::DisplayOrder().size()));
    ok &= m_slider.Create(ID_SLIDER, RIGHT_W - SLIDER_W - 5, LIST_Y, SLIDER_W - 10, listH - 10, COLOR_FACE, &m_right);
    // One slider step per row, 0 to 46, so a slider value serves directly as a row index.
    m_slider.SetRange(0, static_cast<int32_t>(AlgoFilterSet::DisplayOrder().size()) - 1, 0, true);
    ok &= m_select.Create(ID_SELECT, "Select", 5, LIST_Y, SKIN_NORMAL, COLOR_FACE, &m_right);
    ok &= m_ok.Create(ID_OK, "OK", w - BUTTON_INSET, h - OK_RISE, SKIN_LARGE, COLOR_ACCENT, this);
    ok &= m_cancel.Create(ID_CANCEL, "Cancel", w - BUTTON_INSET, h - BUTTON_INSET, SKIN_LARGE, COLOR_PANEL, this);
    SetAnswerButtons(&m_ok, &m_cancel);
    return ok;
}

void AlgoFilterSheet::Open(UiBall* page, const AlgoFilterSet::Flags& flags)
{
    AttachTo(page);
    // The copy comes before the two updates because both read m_flags. The selected row is not
    // reset here, so Select shows that row's state in the new flags.
    m_flags = flags;
    UpdateCategoryButtons();
    UpdateSelectButton();
    Notify(NOTIFY_PAGE_ACTIVE, this, 1);
    Invalidate();
}

void AlgoFilterSheet::UpdateCategoryButtons()
{
    for (int c = 0; c < AlgoFilterSet::CATEGORIES; ++c)
        m_categories[static_cast<size_t>(c)].SetSelected(AlgoFilterSet::IsLatched(m_flags, c));
}

void AlgoFilterSheet::UpdateSelectButton()
{
    const int algorithm = m_list.Algorithm(m_list.m_selected);
    m_select.SetSelected(algorithm >= 0 && m_flags[static_cast<size_t>(algorithm)] != 0);
}

void AlgoFilterSheet::SelectRow(int32_t row)
{
    // Select is refreshed directly, so it is right whether or not SetSelection sends a
    // notification.
    m_list.SetSelection(row);
    UpdateSelectButton();
}

bool AlgoFilterSheet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        // Keeps the slider in step when the row is picked in the list; the ID_SLIDER branch below
        // carries the change the other way.
        m_slider.SetValue(m_list.m_selected);
        UpdateSelectButton();
        return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    // This also keeps a null sender from reaching GetId below.
    if (code != NOTIFY_ACTIVATED || !sender)
        return UiBall::Notify(code, sender, argument);
    const int32_t id = sender->GetId();
    if (id >= ID_FIRST_CATEGORY && id < ID_FIRST_CATEGORY + AlgoFilterSet::CATEGORIES) {
        const int category = id - ID_FIRST_CATEGORY;
        ButtonBall& button = m_categories[static_cast<size_t>(category)];
        const bool on = !button.IsSelected();
        // The button flips before the states are gathered, because SetCategory expects them as
        // they are after the click. Switching off leaves the other latched categories fully
        // listed, since SetCategory keeps what they hold.
        button.SetSelected(on);
        std::array<bool, AlgoFilterSet::CATEGORIES> latched{};
        for (int c = 0; c < AlgoFilterSet::CATEGORIES; ++c)
            latched[static_cast<size_t>(c)] = m_categories[static_cast<size_t>(c)].IsSelected();
        AlgoFilterSet::SetCategory(m_flags, category, on, latched);
        m_list.Invalidate();
        UpdateSelectButton();
        return true;
    }
    if (id == ID_SELECT) {
        const int algorithm = m_list.Algorithm(m_list.m_selected);
        if (algorithm >= 0) {
            uint8_t& flag = m_flags[static_cast<size_t>(algorithm)];
            flag = flag ? 0 : 1;
            m_select.SetSelected(flag != 0);
            // One flag can change several buttons: unlisting 10 releases both Stereo Effects and
            // Stereo Mastering, so all six are worked out again from the flags.
            UpdateCategoryButtons();
            m_list.Invalidate();
        }
        return true;
    }
    if (id == ID_SLIDER) {
        SelectRow(m_slider.Slider().Value());
        return true;
    }
    // OK and Cancel change no flags here; they go on to the base, which was given both through
    // SetAnswerButtons.
    if (sender == &m_ok || sender == &m_cancel)
        return UiBall::Notify(code, sender, argument);
    // Any other activation stops here and does not reach the base.
    return true;
}

