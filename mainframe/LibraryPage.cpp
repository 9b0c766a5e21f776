/*
 * Stacks several library pages in the same area beside a tab column and shows one at a time.
 * Create builds them all and activates the recall page. Later, a tab's activation arrives in
 * Notify, which finds the page that owns the tab and lets SelectPage switch to it.
 */
#include "mainframe/LibraryPage.h"

#include "mainframe/CondorBall.h"
#include "mainframe/LibraryBankPage.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

namespace {

constexpr int32_t TAB_Y[4] = {8, 64, 120, 176};
constexpr int32_t PAGE_GAP = 2;

}  // namespace

// Constructor and destructor are defined here because m_bank's unique_ptr needs the complete
// LibraryBankPage, which the header only forward-declares.
LibraryPage::LibraryPage() = default;

LibraryPage::~LibraryPage() = default;

bool LibraryPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                         int32_t columnHeight)
{
    bool ok = AddPage(id, "Library", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ok &= m_column.Create(0, 0, COLUMN_WIDTH, columnHeight > 0 ? columnHeight : Height(), COLOR_FACE,
                          PanelBall::BORDER_BOTTOM, this);
    const UiRect pages(COLUMN_WIDTH + PAGE_GAP, 0, Width(), Height());
    ok &= m_recall.CreateRecallPage(ID_RECALL, TAB_X, TAB_Y[0], SKIN_NORMAL, pages, this);
    ok &= m_store.CreateStorePage(ID_STORE, TAB_X, TAB_Y[1], SKIN_NORMAL, pages, this);
    ok &= m_delete.CreateDeletePage(ID_DELETE, TAB_X, TAB_Y[2], SKIN_NORMAL, pages, this);
    // Under another kind of parent the cast gives null and m_bank stays empty, so the code below
    // has to check it before use.
    if (auto* device = dynamic_cast<CondorBall*>(parent)) {
        m_bank = std::make_unique<LibraryBankPage>(*device);
        ok &= m_bank->Create(ID_BANK, TAB_X, TAB_Y[3], pages, this);
    }
    m_recall.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: LibraryPage::Create(): a page could not be made");
    return ok;
}

void LibraryPage::SelectPage(FlipPageBall* page)
{
    if (!page || page->IsVisible())
        return;
    // The casts give the list one element type; a missing bank page becomes a null entry. The
    // others are deactivated before the chosen page is activated.
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_recall), static_cast<FlipPageBall*>(&m_store),
                            static_cast<FlipPageBall*>(&m_delete), static_cast<FlipPageBall*>(m_bank.get())})
        if (p && p != page)
            p->SetActive(false);
    page->SetActive(true);
}

bool LibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        FlipPageBall* page = nullptr;
        // Tabs are told apart by address, not by id, since ids repeat between levels: ID_STORE
        // here and LibraryBasePage::ID_RECALL are both 1001.
        if (sender == &m_recall.Tab())
            page = &m_recall;
        else if (sender == &m_store.Tab())
            page = &m_store;
        else if (sender == &m_delete.Tab())
            page = &m_delete;
        else if (m_bank && sender == &m_bank->Tab())
            page = m_bank.get();
        if (page) {
            SelectPage(page);
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
