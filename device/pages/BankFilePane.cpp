/*
 * Keeps an arrow slider and a file list in step. Notify turns a slider move into a list selection
 * and a list selection into a slider value, and leaves other notifications to the base class.
 * LayoutPane gives the slider only the range 0 to 0, so FollowList has to run after the list is
 * filled.
 */
#include "device/pages/BankFilePane.h"

#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t SLIDER_WIDTH = 50;

}  // namespace

bool BankFilePane::LayoutPane(bool sliderLeft)
{
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    bool ok = m_panel.Create(0, 0, w, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    // The call stands before `ok`, so the slider is still created when an earlier step failed.
    ok = m_slider.Create(ID_SLIDER, sliderLeft ? 5 : w - 55, 5, SLIDER_WIDTH, h - 10, COLOR_FACE, &m_panel) && ok;
    m_slider.SetRange(0, 0, 0, true);
    // In a pane 300 wide the list is 235 wide: from 60 to 295 beside a left slider (5 to 55), or
    // from 5 to 240 beside a right one (245 to 295).
    ok = m_list.Create(2, sliderLeft ? 60 : 5, 5, w - 65, BankFileListBox::WholeRows(h - 10), 0, true, &m_panel) && ok;
    if (UiTheme* theme = UiTheme::Current())
        m_list.SetFont(theme->GetFont(UiTheme::FONT_BUTTON));
    return ok;
}

void BankFilePane::FollowList()
{
    m_slider.SetRange(0, std::max<int32_t>(0, m_list.GetCount() - 1), m_list.m_selected, true);
}

bool BankFilePane::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_slider) {
        m_list.SetSelection(static_cast<int32_t>(m_slider.Slider().Value()));
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        m_slider.SetValue(m_list.m_selected);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
