/*
 * Ties an owner to a parameter: binding registers the link with the parameter, and rebinding,
 * unbinding or destruction takes it off again. Redraws and change notices go through two function
 * pointers shared by all links, and nothing happens while the pointer or the owner is null.
 */
#include "device/ParamLink.h"

#include "device/Param.h"

#include <atomic>

namespace {
std::atomic<ParamLink::OwnerRedrawFn> g_redraw{nullptr};
std::atomic<ParamLink::OwnerNotifyFn> g_notify{nullptr};
}  // namespace

void ParamLink::SetOwnerCalls(OwnerRedrawFn redraw, OwnerNotifyFn notify)
{
    g_redraw.store(redraw);
    g_notify.store(notify);
}

void ParamLink::RedrawOwner() const
{
    if (!m_owner)
        return;
    // Loaded once into a local, so a SetOwnerCalls on another thread cannot make it null between
    // test and call.
    if (OwnerRedrawFn redraw = g_redraw.load())
        redraw(m_owner);
}

void ParamLink::NotifyOwnerChanged(Param* param) const
{
    if (!m_owner)
        return;
    if (OwnerNotifyFn notify = g_notify.load())
        notify(m_owner, param);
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
    // Binding null also redraws, whereas Unbind leaves the owner as it was drawn.
    if (m_notify)
        RedrawOwner();
}

void ParamLink::Unbind()
{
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
