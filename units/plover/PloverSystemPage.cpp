#include "units/plover/PloverSystemPage.h"

#include "ui/UiNotify.h"
#include "units/plover/PloverRoutingPage.h"

namespace {

constexpr int32_t FRAME_ID_FEATURES = 0;   // the frame identification exists above this

}  // namespace

PloverSystemPage::PloverSystemPage() = default;

PloverSystemPage::~PloverSystemPage() = default;

bool PloverSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                  UiBall* parent)
{
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, parent);
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(1), SubPageRect(), this) && ok;
    m_system.SetActive(true);
    return ok;
}

std::unique_ptr<AvocetUnitRoutingPage> PloverSystemPage::MakeRouting()
{
    return std::make_unique<PloverRoutingPage>();
}

PloverSystemPage::SystemPage::SystemPage() : m_status(FRAME_ID_FEATURES) {}

PloverSystemPage::SystemPage::~SystemPage() = default;

bool PloverSystemPage::SystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                              UiBall* parent)
{
    bool ok = CreateTabbed(id, "System", tabX, tabY, CONTAINER_TAB_STYLE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    ok = m_status.CreatePage(ID_STATUS, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_setup.CreatePage(ID_SETUP, TAB_X, TabY(3), SubPageRect(), this) && ok;
    ShowSubPage(&m_status);
    return ok;
}

void PloverSystemPage::SystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {&m_status, &m_setup};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool PloverSystemPage::SystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_status.Tab()) {
            ShowSubPage(&m_status);
            return true;
        }
        if (sender == &m_setup.Tab()) {
            ShowSubPage(&m_setup);
            return true;
        }
    }
    if (code == NOTIFY_TAB_COLOR) {
        ShowTone(*this, SystemTone(ToneOf(&m_status), TONE_PLAIN, ToneOf(&m_setup)));
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
