/*
 * Builds the page of one engine in steps: Attach or AddEnginePage gives the page its size,
 * CreateEditPage fills it, and SetEditor and BuildControls then put the editor and the controls on
 * that edit page. The steps must run in this order, since each uses what the one before created.
 */
#include "device/avocet/AvocetEnginePage.h"

#include "device/AlgoBall.h"
#include "device/pages/PageBuilder.h"
#include "ui/ThemeWords.h"

namespace {

constexpr int32_t ENGINE_TAB_STYLE = 3;

}  // namespace

// Defined here because the header only declares AlgoBall, and deleting it needs the full type. The
// editor goes first, while the edit page it is attached to still exists.
AvocetEnginePage::~AvocetEnginePage()
{
    DeleteEditor();
}

bool AvocetEnginePage::Attach(UiBall* parent, int32_t engine)
{
    if (!parent)
        return false;
    const bool ok = UiBall::Create(1, 0, 0, parent->Width(), parent->Height(), 0, true, parent);
    SetOwned(false);
    m_engine = engine;
    m_flag = false;
    return ok;
}

bool AvocetEnginePage::AddEnginePage(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY,
                                     const UiRect& page, UiBall* parent, int32_t engine)
{
    const bool ok = AddPage(tabId, tabText, tabX, tabY, ENGINE_TAB_STYLE, COLOR_BACKGROUND, page, parent);
    m_engine = engine;
    m_flag = false;
    return ok;
}

bool AvocetEnginePage::CreateEditPage(const char* text)
{
    // The edit page is the only page of this set: its tab sits hidden off the page's left edge.
    const bool ok = m_editPage.Create(1, text, -1, 0, ENGINE_TAB_STYLE, UiRect(0, 0, Width(), Height()), this);
    m_editPage.ShowTab(false);
    m_editPage.SetActive(true);
    return ok;
}

bool AvocetEnginePage::SetEditor(std::unique_ptr<AlgoBall> editor)
{
    // A null editor therefore clears the page: the old one is gone and the result is false.
    DeleteEditor();
    m_editor = std::move(editor);
    if (!m_editor)
        return false;
    return m_editor->Attach(&m_editPage.GetEditPage());
}

bool AvocetEnginePage::BuildControls(ParamGroupBase* group, std::span<const PagePlace> places)
{
    return BuildPage(&m_editPage.GetSidePanel(), group, places);
}

void AvocetEnginePage::DeleteEditor()
{
    m_editor.reset();
}
