#include "mainframe/FrameMeterStore.h"

// Stand-in with the agreed interface: stores nothing until the meter store itself is merged.
FrameMeterStore::FrameMeterStore() = default;

void FrameMeterStore::Store(const uint8_t*, size_t, TimeStamp) {}

void FrameMeterStore::Decay(TimeStamp) {}

int32_t FrameMeterStore::GetValue(int32_t, int32_t) const
{
    return 0;
}

uint32_t FrameMeterStore::GetChangeCount(int32_t, int32_t) const
{
    return 0;
}

void FrameMeterStore::ResetHolds() {}

void FrameMeterStore::Pulse(int32_t, TimeStamp) {}
