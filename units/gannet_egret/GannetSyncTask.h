#pragma once
#include "units/sysex_common/SysExUnitTask.h"

class DeviceBaseBall;

// The synchronisation task of a Gannet unit: the System-Exclusive unit task with the Gannet's record.
class GannetSyncTask : public SysExUnitTask {
public:
    explicit GannetSyncTask(DeviceBaseBall* ball);
    ~GannetSyncTask() override;

    static const SysExUnitRecord& Record();
};
