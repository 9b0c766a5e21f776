#include "device/params/Param.h"

#include "device/params/ParamLink.h"

#include <algorithm>

Param::Param(ParamGroupBase* group, const ParamDef* def, int32_t nameCount)
    : m_group(group), m_def(def), m_labelCount(CountValueLabels(def ? def->valueLabels : nullptr)),
      m_nameCount(def && def->valueNames ? std::max(nameCount, 0) : 0)
{
}

Param::~Param()
{
    // Take the list first: a redraw must not find this Param half gone.
    std::vector<ParamLink*> links;
    links.swap(m_links);
    for (ParamLink* link : links) {
        link->m_param = nullptr;
        link->RedrawOwner();
    }
}

int32_t Param::CountValueLabels(const ParamValueLabel* labels)
{
    int32_t count = 0;
    if (!labels)
        return 0;
    while (labels[count].text)
        ++count;
    return count;
}

void Param::SetSelected(bool selected)
{
    m_selected = selected;
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->RedrawOwner();
}

void Param::NotifyLinks()
{
    // By index, re-reading the list: an owner may rebind links while it is notified.
    for (size_t i = 0; i < m_links.size(); ++i) {
        ParamLink* link = m_links[i];
        if (!link->GetOwner())
            continue;
        link->NotifyOwnerChanged(this);
        if (i < m_links.size() && m_links[i] == link && link->GetNotify())
            link->RedrawOwner();
    }
}

void Param::RemoveLink(ParamLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}
