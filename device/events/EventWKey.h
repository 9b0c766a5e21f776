#pragma once
#include "device/events/EventRKey.h"

// A scoped write hold on the event list's lock; a write key also reads. Every change moves the
// list's change counter on.
class EventWKey : public EventRKey {
public:
    explicit EventWKey(EventList& list) : EventRKey(list, true) {}
    explicit EventWKey(ReaderWriterLock& lock) : EventRKey(lock, true) {}

    // Takes a write hold and answers a key for it.
    static EventWKey* TakeWrite(ReaderWriterLock& lock)
    {
        lock.LockWrite();
        return new EventWKey(lock);
    }

    // Inserts before position i (0..count; the count appends, positions beyond it are clamped),
    // gives the event the current change counter as its id; answers its index, or -1 without a list.
    int InsertAt(int i, RecallEvent event);
    // Inserts after every event of the same or an earlier time; answers the index.
    int InsertSorted(const RecallEvent& event);
    void RemoveAt(int i);                       // nothing when i is out of range
    void RemoveById(int32_t id);                // the first event with that id
    void ReplaceById(const RecallEvent& event); // overwrites the first event with event's id
    void ClearEvents();                         // the counter moves only when events were there
    // Moves the event with `id` and every later one by `offset`: later for direction > 0,
    // earlier otherwise (an event that passes its predecessor is re-sorted and keeps its id).
    // Answers the event's new index, or the count when there is no such event.
    int ShiftEvents(int32_t id, Timecode offset, int direction, int fps);

private:
    int UpperBound(Timecode time) const;
};
