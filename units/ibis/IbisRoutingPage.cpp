#include "units/ibis/IbisRoutingPage.h"

#include "ui/UiNotify.h"

namespace {

constexpr const char* const kTabs[IbisRoutingPage::ENGINES] = {"E1", "E2", "E3"};

}  // namespace

bool IbisRoutingPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                             UiBall* parent)
{
    bool ok = CreateTabbed(id, "Routing", tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, page, parent);
    for (int32_t e = 0; e < ENGINES; ++e)
        ok = m_engines[static_cast<size_t>(e)].Create(e, kTabs[e], TAB_X, TabY(e), SubPageRect(), this) && ok;
    ShowSubPage(&m_engines[0]);
    return ok;
}

void IbisRoutingPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {&m_engines[0], &m_engines[1], &m_engines[2]};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool IbisRoutingPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The engine page on show takes the faders with this page and gives them back when it hides:
    // a page only hears of its own showing, not of its container's.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this)
        for (DeviceRoutingSubPage& engine : m_engines)
            if (engine.IsEnabled() && engine.IsShown() != (argument != 0))
                engine.Notify(NOTIFY_PAGE_ACTIVE, &engine, argument);
    if (code == NOTIFY_ACTIVATED && sender) {
        for (DeviceRoutingSubPage& engine : m_engines)
            if (sender == &engine.Tab()) {
                ShowSubPage(&engine);
                return true;
            }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
