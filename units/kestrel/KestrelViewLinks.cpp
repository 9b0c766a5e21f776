#include "units/kestrel/KestrelViewLinks.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"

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
    Entry entry{{type, group, id}, std::make_unique<ParamLink>()};
    entry.link->SetOwner(m_owner);
    entry.link->SetNotify(false);
    entry.link->Bind(param);
    m_entries.push_back(std::move(entry));
    return true;
}

KestrelViewLinks::Address KestrelViewLinks::Find(const Param* param) const
{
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
