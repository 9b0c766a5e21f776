#pragma once
#include "units/sysex_common/SysExUnitTask.h"

class DeviceBaseBall;

// The synchronisation task of a Wren unit: the System-Exclusive unit task with the Wren's record.
class WrenSyncTask : public SysExUnitTask {
public:
    explicit WrenSyncTask(DeviceBaseBall* ball);
    ~WrenSyncTask() override;

    static const SysExUnitRecord& Record();
};
