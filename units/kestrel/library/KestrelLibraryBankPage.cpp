/*
 * Gives the shared bank page the Kestrel's file tags and type buttons, and keeps the Studio button
 * in step with the unit's studio switch. UpdateStudioLock reads the switch afresh from the device;
 * it runs when this page becomes active, and the library page calls it when the parameter changes.
 */
#include "units/kestrel/library/KestrelLibraryBankPage.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/library/KestrelLibraryBasePage.h"

namespace {

using Names = AvocetPresetTypeNames;
constexpr int CAPTIONS = Names::KESTREL_FIRST_ROW + 2;

}  // namespace

// Studio (library button 1) to M2 (7); the panes from x 80.
const AvocetLibraryBankPage::TypeColumn KestrelLibraryBankPage::COLUMN = {
    7, 7, 60, 7, 13, 80, 5,
    {{{1, 1000, Names::Get(CAPTIONS, 0)}, {2, 1001, Names::Get(CAPTIONS, 1)}, {3, 1002, Names::Get(CAPTIONS, 2)},
      {4, 1015, Names::Get(CAPTIONS, 3)}, {7, 1005, Names::Get(CAPTIONS, 6)}, {}}},
};

KestrelLibraryBankPage::KestrelLibraryBankPage() : AvocetFamilyBankPage("Kestrel", FILE_TAGS, UNIT_TAGS)
{
    SetTypeColumn(COLUMN);
}

void KestrelLibraryBankPage::UpdateStudioLock()
{
    AvocetDevice* device = GetDevice();
    if (!device)
        return;
    const bool locked = device->GetParamValue(KestrelSyncTask::PRESET_SYSTEM, KestrelSyncTask::SYSTEM_GROUP,
                                              KestrelLibraryBasePage::STUDIO_ENABLE) <= 0;
    ButtonBall& studio = GetTypeButton(0);
    // m_studioLocked starts as false, so a first reading of "not locked" would look like no
    // change; m_lockSeen lets it through.
    if (!m_lockSeen || locked != m_studioLocked) {
        m_lockSeen = true;
        m_studioLocked = locked;
        studio.SetInactive(locked);
    }
    // Tested on each call, not just on a change, so a Studio selected again during the lock still
    // gives way. Button 2 is Project in COLUMN.
    if (locked && studio.IsSelected())
        SetPresetType(device->GetLibraryButtonType(2));
}

bool KestrelLibraryBankPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The shared page handles the activation first, so the lock is applied on top of what it has
    // set.
    const bool handled = AvocetFamilyBankPage::Notify(code, sender, argument);
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument == 1)
        UpdateStudioLock();
    return handled;
}
