/*
 * Covers the library page's GPI part while the remote lock reads non-zero; without a device the
 * cover is hidden.
 */
#include "units/heron/HeronLibraryPage.h"

#include "device/DeviceBaseBall.h"
#include "units/heron/HeronSyncTask.h"

void HeronLibraryPage::UpdateGpiCover()
{
    SetGpiCoverVisible(m_heron
                       && m_heron->GetParamValue(HeronSyncTask::PRESET_SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL,
                                                 HeronSyncTask::REMOTE_LOCK) != 0);
}
