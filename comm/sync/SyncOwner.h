#pragma once
#include <cstdint>

// The range of one parameter as the fader and joystick mirror uses it.
struct SyncParamScale {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t valueCount = -1;   // n > 0: a list of n values, worked in list positions 0..n-1
};

// What a synchronisation task needs of the device ball that owns it. The device ball answers from
// its parameter groups; it is called on the task's thread with the task mutex held, so it may read
// values through the task's locked operations (the mutex is recursive) but must not wait for the
// UI thread.
class SyncOwner {
public:
    virtual ~SyncOwner() = default;

    virtual int32_t GetSlotIndex() const = 0;
    // False when the owner has no group for (type, group).
    virtual bool GetParamScale(uint8_t type, uint8_t group, int32_t id, SyncParamScale& scale) = 0;
    // List position <-> device value of a parameter with a value list.
    virtual int32_t ParamValueToIndex(uint8_t type, uint8_t group, int32_t id, int32_t value) = 0;
    virtual int32_t ParamIndexToValue(uint8_t type, uint8_t group, int32_t id, int32_t index) = 0;
};
