#pragma once
#include "device/avocet/AvocetLibraryPage.h"

class DeviceBaseBall;

// The Heron's library page: the shared page, covered while the unit's remote lock (2046) is set.
class HeronLibraryPage : public AvocetLibraryPage {
public:
    explicit HeronLibraryPage(DeviceBaseBall* device) : m_heron(device) {}
    void UpdateGpiCover() override;

private:
    DeviceBaseBall* m_heron;   // not owned
};
