#include "units/ibis/IbisLibraryPage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetIdleFaders.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiNotify.h"
#include "units/ibis/IbisSyncTask.h"

IbisLibraryPage::~IbisLibraryPage()
{
    m_sceneLink.Unbind();
}

bool IbisLibraryPage::Setup(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                            UiBall* parent, int32_t hardwareMode)
{
    const bool ok = Create(id, tabX, tabY, tabStyle, page, parent, hardwareMode);
    ParamGroupBase* group =
        m_ibis ? m_ibis->GetParamGroup(IbisSyncTask::PRESET_SYSTEM, IbisSyncTask::SYSTEM_GROUP) : nullptr;
    m_sceneLink.SetOwner(this);
    if (group)
        m_sceneLink.Bind(group->GetParam(CURRENT_SCENE));
    return ok;
}

bool IbisLibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && m_ibis) {
        if (argument != 0)
            AvocetIdleFaders::Hold(*m_ibis);
        else
            AvocetIdleFaders::Release(*m_ibis);
    }
    return AvocetLibraryPage::Notify(code, sender, argument);
}
