/*
 * Lays out a page with its own tab column, fills three sub-pages with panels of fields, and swaps
 * two of the fields for warning indicators when ReadForced reports a forced value. Create builds
 * the sub-pages first, because the indicators take their place from fields found by searching the
 * finished tree. A tab press reaches Notify, which switches the sub-page. A sub-page becoming
 * active, or a change it reports as sender, ends in Refresh, which reads the forced state and sets
 * visibility, text and the disabled state from it.
 */
#include "device/loudness/DipperPageSet.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

namespace {

constexpr int32_t TAB_X = 4, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t SUB_X = 62, SUB_RIGHT = 362, SUB_BOTTOM = 310;
constexpr int32_t INDICATOR_WIDTH = 110;

// Depth-first search that matches on the Param pointer itself. A null ball or param finds nothing,
// so a field without a parameter is not returned by mistake.
ParamField* FindField(UiBall* ball, const Param* param)
{
    for (size_t i = 0; ball && param && i < ball->GetChildCount(); ++i) {
        UiBall* child = ball->GetChild(i);
        if (auto* field = dynamic_cast<ParamField*>(child); field && field->GetParam() == param)
            return field;
        if (ParamField* found = FindField(child, param))
            return found;
    }
    return nullptr;
}

}  // namespace

DipperPageSet::SubPage::~SubPage()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool DipperPageSet::SubPage::Build(DipperPageSet* set, const Page& page, int index, bool watches)
{
    m_set = set;
    const Record& r = set->GetRecord();
    // Index 2 gets id 1002 and its tab at y = 8 + 56 * 2 = 120. DipperPageSet::Notify turns the id
    // back into the index.
    bool ok = AddPage(FIRST_TAB_ID + index, page.tab, TAB_X, TAB_Y + TAB_STEP * index, SKIN_NORMAL, COLOR_FACE,
                      UiRect(SUB_X, 0, SUB_RIGHT, SUB_BOTTOM), set);
    DeviceBaseBall* device = FindDeviceBall(set);
    ParamGroupBase* group = device ? device->GetParamGroup(r.type, r.group) : nullptr;
    PageSources sources;
    sources.idBase = r.idBase;
    // BuildPanel stands before "&& ok" so that later panels are still built after one fails.
    // Panels beyond the slots of m_panels are dropped.
    for (size_t k = 0; k < page.panels.size() && k < m_panels.size(); ++k)
        ok = BuildPanel(this, group, page.panels[k], &m_panels[k], sources) && ok;
    for (size_t k = 0; watches && device && k < r.watched.size() && k < m_links.size(); ++k) {
        const Watched& w = r.watched[k];
        const bool own = w.type == PLACE_PAGE_GROUP;
        // A watched id of the page's own group is an offset to add to idBase; with an explicit
        // type and group it is used as it stands.
        ParamGroupBase* g = own ? group : device->GetParamGroup(w.type, w.group);
        m_links[k].SetOwner(this);
        m_links[k].Bind(g ? g->GetParam(own ? r.idBase + w.id : w.id) : nullptr);
    }
    return ok;
}

bool DipperPageSet::SubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The links were given this sub-page as owner, so only a change with the sub-page itself as
    // sender refreshes the set. The notification goes on to the base class in either case.
    if (m_set && ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || (code == NOTIFY_PARAM_CHANGED && sender == this)))
        m_set->Refresh();
    return FlipPageBall::Notify(code, sender, argument);
}

DipperPageSet::~DipperPageSet() = default;

bool DipperPageSet::Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect,
                           UiBall* parent)
{
    bool ok = AddPage(id, tabText, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, 0);
    ok = m_tabColumn.Create(0, 0, TAB_COLUMN_WIDTH, rect.Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // Sub-page 1 gets no links, so it refreshes the set only when it is shown.
    for (int k = 0; k < SUB_PAGES; ++k)
        ok = m_pages[static_cast<size_t>(k)].Build(this, m_record.pages[static_cast<size_t>(k)], k, k != 1) && ok;
    // The field's rectangle is reused with panel p as parent, so the record must name the panel
    // that holds the field. A missing panel or field makes Create return false.
    const auto indicator = [this](StaticWarnIndicator& ind, int page, int panel, int32_t offset, const char* text) {
        PanelBall* p = m_pages[static_cast<size_t>(page)].PanelAt(static_cast<size_t>(panel));
        ParamField* field = FieldOf(offset);
        if (!p || !field)
            return false;
        DeviceBaseBall* device = FindDeviceBall(this);
        ParamGroupBase* group = device ? device->GetParamGroup(m_record.type, m_record.group) : nullptr;
        Param* param = field->GetParam();
        const char* name = group && param ? group->GetParamName(device, param) : "";
        const bool made = ind.Create(field->GetRect().left, field->GetRect().top, INDICATOR_WIDTH, name, text, MARK_COLOR, p);
        ind.SetVisible(false);
        return made;
    };
    ok = indicator(m_inputIndicator, m_record.inputPage, m_record.inputPanel, m_record.inputContent, "Not Norm.") && ok;
    ok = indicator(m_profileIndicator, m_record.profilePage, m_record.profilePanel, m_record.profile, "Profile A") && ok;
    // Comes last so that a refresh set off by the activation finds fields and indicators in place.
    ShowSubPage(0);
    return ok;
}

ParamField* DipperPageSet::FieldOf(int32_t offset)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    ParamGroupBase* group = device ? device->GetParamGroup(m_record.type, m_record.group) : nullptr;
    return group ? FindField(this, group->GetParam(m_record.idBase + offset)) : nullptr;
}

void DipperPageSet::ShowSubPage(int k)
{
    // The shown index alone is not enough to return early: a current sub-page that is not visible
    // is activated again.
    if (k < 0 || k >= SUB_PAGES || (k == m_shown && m_pages[static_cast<size_t>(k)].IsVisible()))
        return;
    for (SubPage& page : m_pages)
        page.SetActive(false);
    // Stored before the activation, so code that runs during it already reads the new index.
    m_shown = k;
    m_pages[static_cast<size_t>(k)].SetActive(true);
}

void DipperPageSet::Refresh()
{
    // Read once, so the fields and indicators below agree on one state.
    const Forced f = ReadForced();
    if (ParamField* input = FieldOf(m_record.inputContent))
        input->SetVisible(!f.inputContent);
    m_inputIndicator.SetVisible(f.inputContent);
    if (f.inputContent)
        m_inputIndicator.SetText(f.inputContentText, true);
    // The level field stays in view and is only disabled, as no indicator replaces it.
    if (ParamField* level = FieldOf(m_record.normalizedLevel))
        level->SetDisabled(!f.normalizedLevelEnabled);
    if (ParamField* profile = FieldOf(m_record.profile))
        profile->SetVisible(!f.profile);
    m_profileIndicator.SetVisible(f.profile);
    if (f.profile)
        m_profileIndicator.SetText(f.profileText, true);
}

bool DipperPageSet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < SUB_PAGES) {
            ShowSubPage(k);
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
