/*
 * Shows the log ring as a scrolling list whose rows are read from the ring when asked for, so
 * AddPage copies no text into the list. AddLine only stores a line; Tick later polls the ring's
 * flag and redraws. Notify keeps the slider and the list's selection in step.
 */
#include "shell/HelmDebugPage.h"

#include "shell/DebugLineRing.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

std::string HelmDebugPage::MsgListBoxBall::GetItemText(int32_t row)
{
    return m_ring.GetRow(row);
}

HelmDebugPage::HelmDebugPage(DebugLineRing& ring) : m_ring(ring), m_list(ring) {}

HelmDebugPage::~HelmDebugPage() = default;

bool HelmDebugPage::AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                            UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Debug", tabX, tabY, tabStyle, COLOR_FACE, page, parent);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    const int32_t w = Width();
    // For h = 420, 418 % 18 is 4, so the list ends at 416 and its 414 pixels hold 23 rows.
    const int32_t h = Height();
    // A whole number of rows.
    ok = m_list.CreateInRect(ID_LIST, UiRect(0, 2, w - 60, h - ((h - 2) % ROW_HEIGHT)), this) && ok;
    m_list.m_rowHeight = ROW_HEIGHT;
    m_list.m_selColorIndex = COLOR_ACCENT;
    UiTheme* theme = UiTheme::Current();
    m_list.SetFont(theme ? theme->GetFont(UiTheme::FONT_PLAIN_13) : nullptr);
    m_list.SetCount(DebugLineRing::LINE_COUNT);
    m_list.SetSelection(DebugLineRing::LINE_COUNT - 1);
    ok = m_slider.Create(ID_SLIDER, w - 55, 4, 50, h - 8, COLOR_ACCENT, this) && ok;
    // Comes after SetCount and SetSelection, because the range 0..499 and the start value 499 are
    // taken from the list.
    m_slider.SetRange(0, m_list.GetCount() - 1, m_list.m_selected, false);
    return ok;
}

void HelmDebugPage::AddLine(const char* text)
{
    m_ring.AddLine(text);
}

bool HelmDebugPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_slider.Slider()) {
        m_list.SetSelection(m_slider.Slider().Value());
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list)
        m_slider.SetValue(m_list.m_selected);
    else if (code == NOTIFY_COLORS_CHANGED) {
        m_list.m_selColorIndex = COLOR_ACCENT;
        m_list.Invalidate();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool HelmDebugPage::Tick(uint32_t count, uint32_t now)
{
    // New lines are noticed only by polling here, so the page has to keep asking for ticks.
    UiTickDemand::Keep();
    bool changed = false;
    if (m_ring.TakeNewLineFlag()) {
        m_list.Invalidate();
        changed = true;
    }
    // The base call stands left of || so that it runs even when changed is already true.
    return FlipPageBall::Tick(count, now) || changed;
}
