#pragma once
#include "device/events/RecallEvent.h"
#include "platform/posix/ReaderWriterLock.h"

class EventList;

// A scoped hold on the event list's reader/writer lock: a read hold, or a write hold for an
// EventWKey. The list creates a key after taking the lock in the matching mode; deleting the key
// releases it. The reading operations of the list are the key's.
class EventRKey {
public:
    // Adopts a hold the caller has already taken on the list's lock.
    EventRKey(EventList& list, bool write = false);
    // Adopts a hold on a bare lock; the list operations then see an empty list.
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

    int GetCount() const;
    // The time of event i; 0 when there is no such event.
    Timecode GetTime(int i) const;
    // A copy of event i; false (and `out` untouched) when there is no such event.
    bool GetEvent(int i, RecallEvent& out) const;
    RecallEvent GetEvent(int i) const;
    // The index of the first event with that id, or -1.
    int FindById(int32_t id) const;

    // Notes that the list now equals its file (a save may run under a read hold).
    void MarkSaved();

protected:
    ReaderWriterLock& m_lock;
    EventList* m_list = nullptr;

private:
    bool m_write;
};
