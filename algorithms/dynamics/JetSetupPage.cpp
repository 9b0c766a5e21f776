/*
 * Builds a tab page of two stacked panels and places five parameter fields on them, two in the
 * upper and three in the lower. CreatePage adds the page first, because the panels are created on
 * it and the fields on the panels, and it returns true only if every part was created.
 */
#include "algorithms/dynamics/JetSetupPage.h"

#include "device/params/ParamGroupBase.h"

JetSetupPage::JetSetupPage() = default;
JetSetupPage::~JetSetupPage() = default;

bool JetSetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                              ParamGroupBase* group)
{
    if (!AddPage(id, "Setup", tabX, tabY, 4, 3, rect, editor))
        return false;
    // Without a group each field is created with a null parameter.
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    const int32_t w = rect.Width();
    bool ok = m_setup.Create(10, 10, w - 10, 120, MultibandPanel::PANEL_COLOR, MultibandPanel::PANEL_BORDERS, "Setup",
                             this);
    // The call stands before ok, so the remaining widgets are still created after one fails.
    ok = m_fields[0].Create(param(2), 10, 35, 110, &m_setup.Panel()) && ok;
    ok = m_fields[1].Create(param(18), 130, 35, 110, &m_setup.Panel()) && ok;
    ok = m_fiveBand.Create(10, 140, w - 10, 175, MultibandPanel::PANEL_COLOR, MultibandPanel::PANEL_BORDERS, "5 Band",
                           this) && ok;
    ok = m_fields[2].Create(param(20), 10, 35, 110, &m_fiveBand.Panel()) && ok;
    ok = m_fields[3].Create(param(12), 10, 95, 110, &m_fiveBand.Panel()) && ok;
    ok = m_fields[4].Create(param(17), 130, 95, 110, &m_fiveBand.Panel()) && ok;
    return ok;
}
