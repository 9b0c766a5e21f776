#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "units/ibis/IbisSyncTask.h"

class DeviceBaseBall;

// The Ibis's library page: the shared page, covered while the unit's GPI lock (10047) is set, the
// cover re-read when "Current Scene" (10043) changes; while it shows, no fader controls a
// parameter. UI thread only.
class IbisLibraryPage : public AvocetLibraryPage {
public:
    static constexpr int32_t CURRENT_SCENE = 10043;

    explicit IbisLibraryPage(DeviceBaseBall* device)
        : AvocetLibraryPage(device, IbisSyncTask::REMOTE_LOCK, CURRENT_SCENE), m_ibis(device) {}

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

private:
    DeviceBaseBall* m_ibis;   // not owned
};
