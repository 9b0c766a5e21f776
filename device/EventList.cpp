/*
 * Each getter takes the lock before building its key, since the key's destructor releases it.
 */
#include "device/EventList.h"

#include "device/EventRKey.h"
#include "device/EventWKey.h"

EventRKey* EventList::GetEventRKey()
{
    m_lock.LockRead();
    return new EventRKey(*this, false);
}

EventWKey* EventList::GetEventWKey()
{
    m_lock.LockWrite();
    return new EventWKey(*this);
}
