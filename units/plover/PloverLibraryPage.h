#pragma once
#include "device/avocet/AvocetLibraryPage.h"

class DeviceBaseBall;

// The Plover's library page: the shared page, covered while the unit's remote lock (2046) is set.
class PloverLibraryPage : public AvocetLibraryPage {
public:
    explicit PloverLibraryPage(DeviceBaseBall* device) : m_plover(device) {}
    void UpdateGpiCover() override;

private:
    DeviceBaseBall* m_plover;   // not owned
};
