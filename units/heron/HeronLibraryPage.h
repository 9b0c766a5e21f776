#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "units/heron/HeronSyncTask.h"

class DeviceBaseBall;

// The Heron's library page: the shared page, covered while the unit's remote lock (2046) is set.
class HeronLibraryPage : public AvocetLibraryPage {
public:
    explicit HeronLibraryPage(DeviceBaseBall* device) : AvocetLibraryPage(device, HeronSyncTask::REMOTE_LOCK) {}
};
