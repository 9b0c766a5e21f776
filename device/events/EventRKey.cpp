/*
 * Reads the list under the hold the key already owns. GetCount answers 0 for a key made on a bare
 * lock, so the index checks and the search loop stop before m_list is dereferenced.
 */
#include "device/events/EventRKey.h"

#include "device/events/EventList.h"

EventRKey::EventRKey(EventList& list, bool write) : m_lock(list.m_lock), m_list(&list), m_write(write) {}

int EventRKey::GetCount() const
{
    return m_list ? static_cast<int>(m_list->m_events.size()) : 0;
}

Timecode EventRKey::GetTime(int i) const
{
    if (i < 0 || i >= GetCount())
        return Timecode();
    return m_list->m_events[static_cast<size_t>(i)].m_time;
}

bool EventRKey::GetEvent(int i, RecallEvent& out) const
{
    if (i < 0 || i >= GetCount())
        return false;
    out = m_list->m_events[static_cast<size_t>(i)];
    return true;
}

RecallEvent EventRKey::GetEvent(int i) const
{
    RecallEvent event;
    GetEvent(i, event);
    return event;
}

int EventRKey::FindById(int32_t id) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (m_list->m_events[static_cast<size_t>(i)].m_id == id)
            return i;
    return -1;
}

void EventRKey::MarkSaved()
{
    // The hold keeps writers out, so the counter cannot move between this load and store.
    if (m_list)
        m_list->m_savedMark.store(m_list->m_changeCounter.load());
}
