#pragma once
#include "units/sysex_common/SysExUnitTask.h"

class DeviceBaseBall;

// The synchronisation task of a Finch reverb unit: the System-Exclusive unit task with the Finch's
// record, whose engine group follows the algorithm the engine runs and whose kind-127 transfers
// carry a binary file for the unit's memory card.
class FinchSyncTask : public SysExUnitTask {
public:
    explicit FinchSyncTask(DeviceBaseBall* ball);
    ~FinchSyncTask() override;

    static const SysExUnitRecord& Record();
};
