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

    // UI thread: the binary file `path` to the unit's memory card from block 1, as many blocks as
    // it fills (the whole card when it is empty or cannot be opened, so that the transfer fails on
    // it); a file larger than the card is refused. Nothing happens while a transfer runs.
    void StartCardDump(const char* path);
    // UI thread: the whole card into `path`, through a temporary file that replaces it at the end.
    void StartCardGrab(const char* path);
};
