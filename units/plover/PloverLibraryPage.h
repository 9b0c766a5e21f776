#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "units/plover/PloverSyncTask.h"

class DeviceBaseBall;

// The Plover's library page: the shared page, covered while the unit's remote lock (2046) is set.
class PloverLibraryPage : public AvocetLibraryPage {
public:
    explicit PloverLibraryPage(DeviceBaseBall* device) : AvocetLibraryPage(device, PloverSyncTask::REMOTE_LOCK) {}
};
