#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "device/params/ParamLink.h"
#include "units/ibis/IbisSyncTask.h"

class DeviceBaseBall;

// The Ibis's library page: the shared page, covered while the unit's GPI lock (10047) is set, the
// cover re-read when "Current Scene" (10043) changes; while it shows, no fader controls a
// parameter. UI thread only.
class IbisLibraryPage : public AvocetLibraryPage {
public:
    static constexpr int32_t CURRENT_SCENE = 10043;

    explicit IbisLibraryPage(DeviceBaseBall* device) : AvocetLibraryPage(device, IbisSyncTask::REMOTE_LOCK), m_ibis(device) {}
    ~IbisLibraryPage() override;

    // The shared page's Create, then the cover's link.
    bool Setup(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent,
               int32_t hardwareMode);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

private:
    DeviceBaseBall* m_ibis;   // not owned
    ParamLink m_sceneLink;
};
