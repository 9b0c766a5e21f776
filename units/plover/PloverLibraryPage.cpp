/*
 * Covers the library page according to the remote lock read from the device.
 */
#include "units/plover/PloverLibraryPage.h"

#include "device/DeviceBaseBall.h"
#include "units/plover/PloverSyncTask.h"

void PloverLibraryPage::UpdateGpiCover()
{
    // Without a device the && stops before the read and the cover is hidden.
    SetGpiCoverVisible(m_plover
                       && m_plover->GetParamValue(PloverSyncTask::PRESET_SYSTEM, PloverSyncTask::SYSTEMGROUP_GENERAL,
                                                  PloverSyncTask::REMOTE_LOCK) != 0);
}
