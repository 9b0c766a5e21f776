/*
 * Edits the event vector under a write hold and then moves the change counter, so that unsaved
 * changes show up. Sorted insertion and the backward shift find their place through UpperBound;
 * the operations by id start from FindById.
 */
#include "device/events/EventWKey.h"

#include "device/events/EventList.h"

#include <algorithm>

int EventWKey::UpperBound(Timecode time) const
{
    // Dereferences m_list unchecked; callers make sure there is a list first.
    const auto& events = m_list->m_events;
    const auto it = std::upper_bound(events.begin(), events.end(), time,
                                     [](Timecode t, const RecallEvent& e) { return t < e.m_time; });
    return static_cast<int>(it - events.begin());
}

int EventWKey::InsertAt(int i, RecallEvent event)
{
    if (!m_list)
        return -1;
    auto& events = m_list->m_events;
    i = std::clamp(i, 0, static_cast<int>(events.size()));
    // The id is read before the counter moves, so the next insertion gets a different one: at
    // counter 7 this event gets id 7 and the counter becomes 8.
    event.m_id = m_list->m_changeCounter.load();
    events.insert(events.begin() + i, event);
    m_list->m_changeCounter.fetch_add(1);
    return i;
}

int EventWKey::InsertSorted(const RecallEvent& event)
{
    if (!m_list)
        return -1;
    return InsertAt(UpperBound(event.m_time), event);
}

void EventWKey::RemoveAt(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    m_list->m_events.erase(m_list->m_events.begin() + i);
    m_list->m_changeCounter.fetch_add(1);
}

void EventWKey::RemoveById(int32_t id)
{
    // An unknown id gives -1, which RemoveAt's range check turns into no change.
    RemoveAt(FindById(id));
}

void EventWKey::ReplaceById(const RecallEvent& event)
{
    const int i = FindById(event.m_id);
    if (i < 0)
        return;
    m_list->m_events[static_cast<size_t>(i)] = event;
    m_list->m_changeCounter.fetch_add(1);
}

void EventWKey::ClearEvents()
{
    if (GetCount() == 0)
        return;
    m_list->m_events.clear();
    m_list->m_changeCounter.fetch_add(1);
}

int EventWKey::ShiftEvents(int32_t id, Timecode offset, int direction, int fps)
{
    const int first = FindById(id);
    if (first < 0)
        return GetCount();
    // A found index proves that m_list is set, since a key without a list finds nothing.
    auto& events = m_list->m_events;
    int found = first;
    if (direction > 0) {
        for (size_t j = static_cast<size_t>(first); j < events.size(); ++j)
            events[j].m_time = events[j].m_time.Add(offset, fps);
    } else {
        const Timecode prev = first > 0 ? events[static_cast<size_t>(first) - 1].m_time : Timecode();
        // An event that passes `prev` moves before position `first`, so the ones still to do stay
        // where they are relative to the end and j simply moves on.
        for (size_t j = static_cast<size_t>(first); j < events.size(); ++j) {
            const Timecode t = events[j].m_time.Subtract(offset, fps);
            // Times 10, 20 and 22 s shifted 15 s earlier from the second: 5 goes to index 0, then
            // 7 to index 1, giving 5, 7, 10, and `found` is 0.
            if (t < prev) {
                RecallEvent moved = events[j];
                moved.m_time = t;
                events.erase(events.begin() + static_cast<std::ptrdiff_t>(j));
                const int at = UpperBound(t);
                events.insert(events.begin() + at, moved);
                // The index answered must follow the event, also when another is inserted before
                // it.
                if (moved.m_id == id)
                    found = at;
                else if (found >= at && found < static_cast<int>(j))
                    ++found;
            } else {
                events[j].m_time = t;
                if (events[j].m_id == id)
                    found = static_cast<int>(j);
            }
        }
    }
    m_list->m_changeCounter.fetch_add(1);
    return found;
}
