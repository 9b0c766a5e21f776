// The Edit page's "Setup" sub-page: a tab column for its own "M1" and "Tone" sub-pages.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

DeviceEditPage::SetupPage::SetupPage() = default;
DeviceEditPage::SetupPage::~SetupPage() = default;

bool DeviceEditPage::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Setup", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    // The creation call stands before `&& ok` here and below, so a failed step does not keep the
    // later ones from being made, and the failure still reaches the caller in the result.
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_m1.CreatePage(ID_M1, TAB_X, TabY(0), sub, this) && ok;
    ok = m_tone.CreatePage(ID_TONE, TAB_X, TabY(1), sub, this) && ok;
    m_tone.SetActive(false);
    m_m1.SetActive(true);
    return ok;
}

bool DeviceEditPage::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && (sender == &m_m1.Tab() || sender == &m_tone.Tab())) {
        FlipPageBall* const pages[] = {&m_m1, &m_tone};
        // The two pages have different types, so one arm of the choice is cast to FlipPageBall*
        // and the other converts to it. Returning true ends the handling here; other notifications
        // go on to the base class.
        AvocetTabbedPage::ShowSubPage(sender == &m_m1.Tab() ? static_cast<FlipPageBall*>(&m_m1) : &m_tone, pages);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
