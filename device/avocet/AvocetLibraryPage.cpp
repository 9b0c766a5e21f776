/*
 * Builds the library page, shows one of its sub-pages at a time and covers them while the unit's
 * lock word is non-zero. Tab activations arrive in Notify and lead to ShowSubPage. The lock word
 * is read again in Create, on a notification the page itself sends, and through FollowLockWord
 * before a mouse press is handled.
 */
#include "device/avocet/AvocetLibraryPage.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

AvocetLibraryPage::AvocetLibraryPage(DeviceBaseBall* device, int32_t lockWord, int32_t coverWord)
    : m_unit(device), m_lockWord(lockWord), m_coverWord(coverWord), m_recall(std::make_unique<AvocetLibraryBasePage>()), m_store(std::make_unique<AvocetLibraryBasePage>()),
      m_delete(std::make_unique<AvocetLibraryBasePage>()), m_bank(std::make_unique<AvocetLibraryBankPage>())
{
}

AvocetLibraryPage::~AvocetLibraryPage()
{
    // Members are destroyed in reverse order, so the link would outlive the cover and sub-pages;
    // unbinding here ends it while they still exist.
    m_coverLink.Unbind();
}

void AvocetLibraryPage::SetSubPages(std::unique_ptr<AvocetLibraryBasePage> recall,
                                    std::unique_ptr<AvocetLibraryBasePage> store,
                                    std::unique_ptr<AvocetLibraryBasePage> remove,
                                    std::unique_ptr<AvocetLibraryBankPage> bank)
{
    // A null argument keeps the present page. Replacing one destroys it, and after Create m_active
    // may point to it, hence the required order.
    if (recall)
        m_recall = std::move(recall);
    if (store)
        m_store = std::move(store);
    if (remove)
        m_delete = std::move(remove);
    if (bank)
        m_bank = std::move(bank);
}

bool AvocetLibraryPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                               UiBall* parent, int32_t hardwareMode)
{
    // The nearest AvocetDevice among the parents supplies the height of the side panel; without
    // one the client height is used.
    for (UiBall* b = parent; b && !m_device; b = b->GetParent())
        m_device = dynamic_cast<AvocetDevice*>(b);
    if (!AddPage(id, "Library", tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent))
        return false;
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const int32_t sideH = m_device && m_device->GetEditAreaHeight() > 0 ? m_device->GetEditAreaHeight() : h;
    bool ok = m_side.Create(0, 0, 60, sideH, 3, PanelBall::BORDER_BOTTOM, this);
    const UiRect sub(62, 0, w, h);
    // The call stands before `&& ok` so that it runs even when an earlier step failed.
    ok = m_recall->CreateRecallPage(ID_RECALL, 4, 8, 4, sub, this) && ok;
    ok = m_store->CreateStorePage(ID_STORE, 4, 64, 4, sub, this) && ok;
    ok = m_delete->CreateDeletePage(ID_DELETE, 4, 120, 4, sub, this) && ok;
    // Must be set before ShowSubPage, which reads it. With hardware mode 1 the bank object exists
    // but its Create never runs.
    m_hasBank = HasBankPage(hardwareMode);
    if (m_hasBank)
        ok = m_bank->Create(ID_BANK, 4, 176, 4, sub, this) && ok;
    UiTheme* theme = UiTheme::Current();
    ok = m_cover.Create(0, 0, 640, 418, 2, this) && ok;
    ok = m_coverLabel.CreateText(10, 10, 400, 30, "Controlled by GPI", theme ? theme->GetFont(UiTheme::FONT_BOLD_16)
                                                                             : nullptr,
                                 TEXT_CENTRED_LINE, COLOR_TEXT, &m_cover) &&
         ok;
    m_cover.SetVisible(false);
    ShowSubPage(m_recall.get());
    UpdateGpiCover();
    m_coverLink.SetOwner(this);
    ParamGroupBase* system = m_unit && m_coverWord != 0
                                 ? m_unit->GetParamGroup(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP)
                                 : nullptr;
    // Bound last, when the cover it affects is already built. Without a cover word or a system
    // group the link stays unbound.
    if (system)
        m_coverLink.Bind(system->GetParam(m_coverWord));
    return ok;
}

void AvocetLibraryPage::ShowSubPage(FlipPageBall* page)
{
    if (!page || page == m_active)
        return;
    // The bank page is left out when it was not created. The others are switched off before the
    // new page comes on, so two are not active together.
    FlipPageBall* pages[] = {m_recall.get(), m_store.get(), m_delete.get(), m_hasBank ? m_bank.get() : nullptr};
    for (FlipPageBall* p : pages)
        if (p && p != page)
            p->SetActive(false);
    page->SetActive(true);
    m_active = page;
}

bool AvocetLibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case ID_RECALL: ShowSubPage(m_recall.get()); return true;
        case ID_STORE: ShowSubPage(m_store.get()); return true;
        case ID_DELETE: ShowSubPage(m_delete.get()); return true;
        case ID_BANK:
            if (m_hasBank) {
                ShowSubPage(m_bank.get());
                return true;
            }
            break;
        default: break;
        }
    }
    // The notification still goes on to the base class after the cover is updated.
    if (sender == this)
        UpdateGpiCover();
    return FlipPageBall::Notify(code, sender, argument);
}

void AvocetLibraryPage::UpdateGpiCover()
{
    // Without a unit or a lock word this hides the cover instead of leaving it as it was.
    SetGpiCoverVisible(m_unit && m_lockWord != 0
                       && m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, m_lockWord) != 0);
}

bool AvocetLibraryPage::FollowLockWord()
{
    // The old state has to be taken before the update; a difference turns a double click into a
    // fresh press.
    const bool covered = IsCoverShown();
    UpdateGpiCover();
    return IsCoverShown() != covered;
}
