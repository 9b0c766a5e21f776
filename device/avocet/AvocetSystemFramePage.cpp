/*
 * Joins the unit frame with its system container, which is created under the second tab and made
 * active at once; if either creation fails, CreatePage returns false.
 */
#include "device/avocet/AvocetSystemFramePage.h"

AvocetSystemFramePage::AvocetSystemFramePage(const AvocetSystemContainer::Rules& rules, const TabLampWords& lamps)
    : m_lamps(lamps), m_system(rules)
{
}

AvocetSystemFramePage::~AvocetSystemFramePage() = default;

bool AvocetSystemFramePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                       UiBall* parent)
{
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, parent, m_lamps);
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(1), SubPageRect(), this) && ok;
    m_system.SetActive(true);
    return ok;
}
