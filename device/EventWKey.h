#pragma once
#include "device/EventRKey.h"

// A scoped write hold on the event list's lock; a write key also reads.
class EventWKey : public EventRKey {
public:
    explicit EventWKey(ReaderWriterLock& lock) : EventRKey(lock, true) {}

    // Takes a write hold and answers a key for it.
    static EventWKey* TakeWrite(ReaderWriterLock& lock)
    {
        lock.LockWrite();
        return new EventWKey(lock);
    }
};
