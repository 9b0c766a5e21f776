#pragma once
#include "device/params/ParamDef.h"

#include <cstdint>
#include <vector>

class ParamGroupBase;
class ParamLink;

// One parameter of a group, as the widgets see it: its description, the fader-selection mark and
// the widgets bound to it. It holds no value (values live in the synchronisation task). Owned by
// its group; UI thread only.
class Param {
public:
    // `nameCount`: the entries of the def's value names; a value at or past it has no name.
    Param(ParamGroupBase* group, const ParamDef* def, int32_t nameCount = 0);
    // Unbinds every link still bound (the widgets then show no parameter) and redraws their owners.
    ~Param();
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    ParamGroupBase* GetGroup() const { return m_group; }
    const ParamDef* GetDef() const { return m_def; }
    int32_t GetId() const { return m_def ? m_def->id : -1; }
    int32_t GetLabelCount() const { return m_labelCount; }
    int32_t GetNameCount() const { return m_nameCount; }
    bool IsSelected() const { return m_selected; }

    // Stores the mark and redraws every bound widget.
    void SetSelected(bool selected);
    // Sends NOTIFY_PARAM_CHANGED to every bound widget in binding order, then redraws those whose
    // link asks for it.
    void NotifyLinks();
    // Removes every occurrence of the link, keeping the order of the others.
    void RemoveLink(ParamLink* link);
    const std::vector<ParamLink*>& GetLinks() const { return m_links; }

    // Leading value-label pairs with a text; 0 for a null table.
    static int32_t CountValueLabels(const ParamValueLabel* labels);

private:
    friend class ParamLink;
    void AddLink(ParamLink* link) { m_links.push_back(link); }

    ParamGroupBase* m_group;
    const ParamDef* m_def;
    std::vector<ParamLink*> m_links;   // binding order
    bool m_selected = false;
    int32_t m_labelCount;
    int32_t m_nameCount;
};
