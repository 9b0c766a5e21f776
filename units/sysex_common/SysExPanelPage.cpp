/*
 * Builds a page from the panels its Look describes and keeps an optional clock lamp up to date.
 * CreatePage finds the lamp and binds m_lockLink to the clock status parameter. UpdateTabColour
 * reads that status again when the page becomes active or a parameter change is reported with the
 * page itself as sender. Button presses go to OnCommand by their id.
 */
#include "units/sysex_common/SysExPanelPage.h"

#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/sysex_common/SysExSystemFrame.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitRecord.h"

SysExPanelPage::SysExPanelPage(const Look& look) : m_look(look)
{
    m_lockLink.SetOwner(this);
}

SysExPanelPage::~SysExPanelPage()
{
    // Ends the binding while the page is still whole, as the link names this page as its owner.
    m_lockLink.Unbind();
}

bool SysExPanelPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                UiBall* parent, SysExUnitBall* device)
{
    m_device = device;
    bool ok = AddPage(id, m_look.caption, tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    // Without a device the group is null, and the panels are still built with it.
    ParamGroupBase* group = device ? device->GetParamGroup(m_look.type, m_look.group) : nullptr;
    for (const PagePanel& panel : m_look.panels)
        ok &= BuildPanel(this, group, panel);
    // Null when the panels hold no lamp with this id or the widget is of another type. The link
    // then stays unbound and UpdateTabColour does nothing.
    m_lockLamp = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_LOCK_LAMP));
    if (m_lockLamp && device)
        if (ParamGroupBase* global = device->GetParamGroup(0, SysExUnitRecord::UNIT_GROUP))
            m_lockLink.Bind(global->GetParam(SysExUnitRecord::CLOCK_STATUS_ID));
    if (!ok)
        SysLog::Write("ERROR: SysExPanelPage::CreatePage(): the page \"%s\" could not be made",
                      m_look.caption ? m_look.caption : "");
    return ok;
}

void SysExPanelPage::UpdateTabColour()
{
    if (!m_lockLamp)
        return;
    // Without a device the lamp is given -1 in place of a status.
    const int32_t status = m_device ? m_device->GetParamValue(0, SysExUnitRecord::UNIT_GROUP,
                                                              SysExUnitRecord::CLOCK_STATUS_ID)
                                    : -1;
    SysExSystemFrame::ShowClockStatus(*this, m_lockLamp, status, false);
}

bool SysExPanelPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateTabColour();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateTabColour();
            return true;
        }
        break;
    // Activation and release end here even without a sender, so the base class does not see them.
    case NOTIFY_ACTIVATED:
        if (sender)
            OnCommand(sender->GetId());
        return true;
    case NOTIFY_RELEASED:
        return true;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
