#pragma once

class DeviceBaseBall;
class EventList;
class Mutex;

// What the automation task needs of the root ball, which implements it (tests give a fake).
//
// The slot lock keeps a device ball alive while another thread calls it: the root holds it while
// the slot rebuild deletes, replaces or stores the device balls of the slots, and the automation
// task holds it while it uses a device ball. The UI thread reads its own slots without it.
// Lock order: slot lock, then the event list's lock, then a synchronisation task's mutex. So no
// thread takes the slot lock while it holds an event key or a task mutex, and nobody holding a
// task mutex waits for an event key.
class AutoTaskHost {
public:
    virtual ~AutoTaskHost() = default;

    // The application's event list; it outlives the task.
    virtual EventList& GetEventList() = 0;
    // The setting "AutoStartOffset" as the root holds it now. Any thread.
    virtual bool GetAutoStartOffset() = 0;
    virtual Mutex& GetSlotLock() = 0;
    // With the slot lock held: the device ball of slot 0..7; null for an empty slot or any other number.
    virtual DeviceBaseBall* GetSlotDeviceBall(int slot) = 0;
};
