#pragma once
#include <string>

class DeviceBaseBall;
class Mutex;

// What the automatic log retrieval needs of the root ball, which implements it (tests give a fake).
// Called on the retrieval task's thread; the slot lock is the one of AutoTaskHost.
class AutoLogHost {
public:
    virtual ~AutoLogHost() = default;

    virtual bool IsAutoLogOn() = 0;
    virtual std::string GetAutoLogIntervalText() = 0;
    virtual std::string GetAutoLogStartText() = 0;
    virtual bool IsAutoLogEngineTicked(int slot, int engine) = 0;
    virtual Mutex& GetSlotLock() = 0;
    // With the slot lock held: the device ball of slot 0..7; null for an empty slot.
    virtual DeviceBaseBall* GetSlotDeviceBall(int slot) = 0;
};
