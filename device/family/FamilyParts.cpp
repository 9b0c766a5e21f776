/*
 * Turns a constant family record into live objects: the constructor makes the parameter groups,
 * DeclareIn enters them in a mirror, and BuildPages binds each page to its group through
 * FindGroup. Default faders are looked up in the record directly.
 */
#include "device/family/FamilyParts.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/ParamMirror.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamTableGroup.h"
#include "ui/UiBall.h"

// Only a reference is kept, so the record must outlive this object.
FamilyParts::FamilyParts(const FamilyRecord& record) : m_record(record)
{
    for (const GroupRecord& group : record.groups) {
        if (group.suffix)
            m_groups.push_back(std::make_unique<ParamTableGroup>(group.type, group.group, group.rows, *group.suffix));
        else
            m_groups.push_back(std::make_unique<ParamTableGroup>(group.type, group.group, group.rows));
        m_groups.back()->SetUnlistedRanges(group.unlisted);
    }
}

FamilyParts::~FamilyParts() = default;

ParamGroupBase* FamilyParts::FindGroup(uint8_t type, uint8_t group) const
{
    for (const auto& g : m_groups)
        if (g->GetPresetType() == type && g->GetGroup() == group)
            return g.get();
    return nullptr;
}

bool FamilyParts::DeclareIn(ParamMirror& mirror) const
{
    // The call stands before `&& ok` in both loops, so one refusal does not keep the later groups
    // from being declared.
    bool ok = true;
    // A group the task declared itself (a family whose task keeps its own records) is kept.
    for (const auto& g : m_groups)
        ok = (mirror.Has(g->GetPresetType(), g->GetGroup(), 0)
              || mirror.AddGroup(g->GetPresetType(), g->GetGroup(), g->GetIdCount()))
             && ok;
    // Runs after the first loop because a dependant may name a group that comes later in the list.
    for (const auto& g : m_groups)
        ok = g->DeclareDependants(mirror) && ok;
    return ok;
}

bool FamilyParts::BuildPages(UiBall* parent)
{
    bool ok = parent != nullptr;
    for (const PageRecord& record : m_record.pages) {
        if (!parent)
            break;
        auto* page = new UiBall;
        if (!page->CreateMember(1, record.rect.x, record.rect.y, record.rect.width, record.rect.height, parent)) {
            // Creation failed, so the page is deleted here; the remaining records are still tried.
            delete page;
            ok = false;
            continue;
        }
        page->SetOwned(true);
        page->SetVisible(false);
        m_pages.push_back(page);
        ok = BuildPage(page, FindGroup(record.type, record.group), record.places) && ok;
    }
    return ok;
}

bool FamilyParts::GetFaderParam(int fader, FaderAssignment& assignment) const
{
    for (const FaderPlace& place : m_record.faders) {
        if (place.fader != fader)
            continue;
        // Clears whatever the caller had in the other fields; the first place listed for the fader
        // wins.
        assignment = FaderAssignment{};
        assignment.address = place.address;
        return true;
    }
    return false;
}
