#pragma once
#include "device/events/RecallEvent.h"
#include "platform/posix/ReaderWriterLock.h"

#include <atomic>
#include <cstdint>
#include <vector>

class EventRKey;
class EventWKey;

// The automation's event list, always sorted by time (equal times in insertion order), with its
// reader/writer lock and change counters. It is reached only through keys: a read key for
// reading, a write key for changes; the keys' operations are the list's operations.
class EventList {
public:
    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    // A new key holding the lock in that mode; deleting the key releases it. Any thread.
    EventRKey* GetEventRKey();
    EventWKey* GetEventWKey();

    // Moves on at every change of the list; read without the lock, compared only for equality.
    int32_t GetChangeCounter() const { return m_changeCounter.load(); }
    // The change counter when the list was last read from or written to its file.
    int32_t GetSavedMark() const { return m_savedMark.load(); }
    bool HasUnsavedChanges() const { return GetChangeCounter() != GetSavedMark(); }

private:
    friend class EventRKey;
    friend class EventWKey;

    ReaderWriterLock m_lock;
    std::vector<RecallEvent> m_events;          // guarded by m_lock
    std::atomic<int32_t> m_changeCounter{0};    // changed under a write hold
    std::atomic<int32_t> m_savedMark{0};        // changed under a read or write hold
};
