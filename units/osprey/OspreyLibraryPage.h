#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "units/osprey/OspreySyncTask.h"

class DeviceBaseBall;

// The Osprey's library page: the shared page, covered while the unit's remote lock (2046) is set.
class OspreyLibraryPage : public AvocetLibraryPage {
public:
    explicit OspreyLibraryPage(DeviceBaseBall* device) : AvocetLibraryPage(device, OspreySyncTask::REMOTE_LOCK) {}
};
