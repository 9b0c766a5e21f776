/*
 * Assembles the library page from the Kestrel's own sub-pages and passes changes of the studio
 * switch on to them. Setup creates the page and then binds m_studioLink to the switch; when that
 * parameter changes, Notify has the Store, Delete and bank pages read it again. Recall is left out
 * because it ignores the lock.
 */
#include "units/kestrel/library/KestrelLibraryPage.h"

#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/library/KestrelLibraryBankPage.h"
#include "units/kestrel/library/KestrelLibraryBasePage.h"

#include <memory>

// The casts in GetKestrelPage and GetKestrelBankPage rely on the classes created here and on their
// order: Recall, Store, Delete, Bank.
KestrelLibraryPage::KestrelLibraryPage(DeviceBaseBall* device)
    : AvocetLibraryPage(device, KestrelSyncTask::REMOTE_LOCK, CURRENT_SCENE), m_kestrel(device)
{
    SetSubPages(std::make_unique<KestrelLibraryBasePage>(), std::make_unique<KestrelLibraryBasePage>(),
                std::make_unique<KestrelLibraryBasePage>(), std::make_unique<KestrelLibraryBankPage>());
}

KestrelLibraryPage::~KestrelLibraryPage()
{
    // Unbound while the page is still whole, since the link has it as its owner.
    m_studioLink.Unbind();
}

bool KestrelLibraryPage::Setup(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                               UiBall* parent, int32_t hardwareMode)
{
    const bool ok = Create(id, tabX, tabY, tabStyle, page, parent, hardwareMode);
    // Without a device or system group the link stays unbound and Setup still returns Create's
    // result; the sub-pages then read the switch only on activation.
    ParamGroupBase* system =
        m_kestrel ? m_kestrel->GetParamGroup(KestrelSyncTask::PRESET_SYSTEM, KestrelSyncTask::SYSTEM_GROUP) : nullptr;
    m_studioLink.SetOwner(this);
    if (system)
        m_studioLink.Bind(system->GetParam(KestrelLibraryBasePage::STUDIO_ENABLE));
    return ok;
}

KestrelLibraryBasePage* KestrelLibraryPage::GetKestrelPage(int k) const
{
    // Any k other than 0 or 1 gives the Delete page.
    AvocetLibraryBasePage* page = k == 0 ? GetRecallPage() : k == 1 ? GetStorePage() : GetDeletePage();
    return static_cast<KestrelLibraryBasePage*>(page);
}

KestrelLibraryBankPage* KestrelLibraryPage::GetKestrelBankPage() const
{
    return static_cast<KestrelLibraryBankPage*>(GetBankPage());
}

bool KestrelLibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The argument carries the changed parameter's address. Testing GetParam first keeps an
    // unbound link from matching an argument of 0.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_studioLink.GetParam()
        && argument == reinterpret_cast<intptr_t>(m_studioLink.GetParam())) {
        GetKestrelPage(1)->UpdateStudioLock(false);
        GetKestrelPage(2)->UpdateStudioLock(false);
        if (KestrelLibraryBankPage* bank = GetKestrelBankPage())
            bank->UpdateStudioLock();
        return true;
    }
    return AvocetLibraryPage::Notify(code, sender, argument);
}
