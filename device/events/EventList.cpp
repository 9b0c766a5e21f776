/*
 * Locks before constructing the key, because the key's constructor only adopts a hold and its
 * destructor releases one.
 */
#include "device/events/EventList.h"

#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"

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
