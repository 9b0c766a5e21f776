#pragma once
#include "platform/posix/ReaderWriterLock.h"

// A scoped hold on the event list's reader/writer lock: a read hold, or a write hold for an
// EventWKey. The root creates a key after taking the lock in the matching mode; deleting the key
// releases it.
class EventRKey {
public:
    // Adopts a hold the caller has already taken on `lock`.
    EventRKey(ReaderWriterLock& lock, bool write = false) : m_lock(lock), m_write(write) {}
    virtual ~EventRKey()
    {
        if (m_write)
            m_lock.UnlockWrite();
        else
            m_lock.UnlockRead();
    }
    EventRKey(const EventRKey&) = delete;
    EventRKey& operator=(const EventRKey&) = delete;

    bool IsWrite() const { return m_write; }

    // Takes a read hold and answers a key for it.
    static EventRKey* TakeRead(ReaderWriterLock& lock)
    {
        lock.LockRead();
        return new EventRKey(lock, false);
    }

protected:
    ReaderWriterLock& m_lock;

private:
    bool m_write;
};
