/*
 * Keeps a view's parameter links together with their addresses, so that the view can bind them
 * with Add, translate a changed Param back with Find and drop them all with Clear.
 */
#include "units/kestrel/KestrelViewLinks.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "units/kestrel/KestrelSyncTask.h"

KestrelViewLinks::~KestrelViewLinks()
{
    Clear();
}

bool KestrelViewLinks::Add(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    ParamGroupBase* params = device ? device->GetParamGroup(type, group) : nullptr;
    Param* param = params ? params->GetParam(id) : nullptr;
    if (!param)
        return false;
    // The link lives on the heap, so its address stays the same when the vector grows or the entry
    // is moved.
    Entry entry{{type, group, id}, std::make_unique<ParamLink>()};
    entry.link->SetOwner(m_owner);
    entry.link->SetNotify(false);
    entry.link->Bind(param);
    m_entries.push_back(std::move(entry));
    return true;
}

KestrelViewLinks::Address KestrelViewLinks::Find(const Param* param) const
{
    // A null param matches nothing, even a link that holds none; the default address with id -1
    // comes back.
    for (const Entry& e : m_entries)
        if (param && e.link->GetParam() == param)
            return e.address;
    return {};
}

void KestrelViewLinks::Clear()
{
    for (Entry& e : m_entries)
        e.link->Unbind();
    m_entries.clear();
}

int32_t KestrelViewLinks::Value(UiBall* view, uint8_t type, int32_t id)
{
    DeviceBaseBall* device = FindDeviceBall(view);
    if (!device)
        return 0;
    const bool system = type == KestrelSyncTask::PRESET_SYSTEM;
    return device->GetParamValue(type, system ? KestrelSyncTask::SYSTEM_GROUP : 0, id);
}
