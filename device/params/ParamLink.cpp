/*
 * Keeps a widget's link and its Param's list of links in step, leaving the old list before m_param
 * changes.
 */
#include "device/params/ParamLink.h"

#include "device/params/Param.h"

#include "ui/UiBall.h"

#include <cstdint>

void ParamLink::RedrawOwner() const
{
    if (m_owner)
        m_owner->Invalidate();
}

void ParamLink::NotifyOwnerChanged(Param* param) const
{
    if (m_owner)
        m_owner->Notify(NOTIFY_PARAM_CHANGED, m_owner, reinterpret_cast<intptr_t>(param));
}

ParamLink::~ParamLink()
{
    Unbind();
}

void ParamLink::Bind(Param* param)
{
    if (m_param)
        m_param->RemoveLink(this);
    m_param = param;
    if (m_param)
        m_param->AddLink(this);
    if (m_notify)
        RedrawOwner();
}

void ParamLink::Unbind()
{
    // Unlike Bind(nullptr), this leaves the owner alone, which may already be partly destroyed
    // when ~ParamLink runs.
    if (m_param)
        m_param->RemoveLink(this);
    m_param = nullptr;
}

void ParamLink::SetHighlight(uint8_t value)
{
    m_highlight = value;
    if (m_owner && m_notify)
        RedrawOwner();
}
