#pragma once
#include "platform/posix/TimeStamp.h"

#include <cstddef>
#include <cstdint>

// The frame's meter values with their peak, hold and indicator ballistics. Owned by the frame's
// synchronisation task; every call but GetChangeCount is made with the task mutex held.
class FrameMeterStore {
public:
    FrameMeterStore();

    // Task thread, mutex held: one whole meter message, F0 .. F7 (byte 7 the kind).
    void Store(const uint8_t* payload, size_t size, TimeStamp now);
    void Decay(TimeStamp now);
    int32_t GetValue(int32_t kind, int32_t entry) const;
    // Any thread, no lock.
    uint32_t GetChangeCount(int32_t kind, int32_t entry) const;
    void ResetHolds();
    // Task thread, mutex held: stores 2000 into status indicator `kind` (12..15) by the raise rule.
    void Pulse(int32_t kind, TimeStamp now);
};
