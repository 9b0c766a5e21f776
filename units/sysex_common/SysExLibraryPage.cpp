/*
 * Builds the Library page from a tab column and four sub pages, and shows one of them at a time.
 * An activated tab arrives in Notify, which finds the page that owns it and passes it to
 * ShowSubPage. That method switches the other pages off and records the new one in m_active.
 */
#include "units/sysex_common/SysExLibraryPage.h"

#include "ui/ThemeWords.h"

SysExLibraryPage::SysExLibraryPage(int shownSlots, const SysExBankFileRecord& bankFiles,
                                   const SysExLibraryBasePage::WholeBank* wholeBank)
    : m_recall(SysExLibraryBasePage::Mode::RECALL, shownSlots, wholeBank),
      m_store(SysExLibraryBasePage::Mode::STORE, shownSlots, wholeBank),
      m_delete(SysExLibraryBasePage::Mode::DELETE, shownSlots, wholeBank), m_bank(bankFiles)
{
}

SysExLibraryPage::~SysExLibraryPage() = default;

bool SysExLibraryPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                              UiBall* parent)
{
    if (!AddPage(id, "Library", tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent))
        return false;
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    bool ok = m_tabColumn.Create(0, 0, TAB_COLUMN, h, COLOR_FACE, PanelBall::BORDER_BOTTOM, this);
    const UiRect sub(TAB_COLUMN + 2, 0, w, h);
    // The call stands before `&& ok`, so a failed page does not keep the later ones from being
    // created; the result still reports the failure.
    ok = m_recall.Create(ID_RECALL, 4, 8, 4, sub, this) && ok;
    ok = m_store.Create(ID_STORE, 4, 64, 4, sub, this) && ok;
    ok = m_delete.Create(ID_DELETE, 4, 120, 4, sub, this) && ok;
    ok = m_bank.Create(ID_BANK, 4, 176, 4, sub, this) && ok;
    // Cleared so that ShowSubPage does not take the Recall page for the one already shown and
    // return early.
    m_active = nullptr;
    ShowSubPage(&m_recall);
    return ok;
}

void SysExLibraryPage::ShowSubPage(FlipPageBall* page)
{
    if (!page || page == m_active)
        return;
    // The other pages go inactive before the new one becomes active, so two sub pages are not
    // active together.
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_recall), static_cast<FlipPageBall*>(&m_store),
                            static_cast<FlipPageBall*>(&m_delete), static_cast<FlipPageBall*>(&m_bank)})
        if (p != page)
            p->SetActive(false);
    page->SetActive(true);
    m_active = page;
}

bool SysExLibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // Tabs are told apart by address, not by id. A sender that is none of the four goes on to
        // the base class.
        for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_recall), static_cast<FlipPageBall*>(&m_store),
                                static_cast<FlipPageBall*>(&m_delete), static_cast<FlipPageBall*>(&m_bank)})
            if (sender == &p->Tab()) {
                ShowSubPage(p);
                return true;
            }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
