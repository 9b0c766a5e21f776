#pragma once
#include "platform/hid/HidDevice.h"

#include <cstddef>
#include <cstdint>

// Reads a HID report descriptor far enough to know the report lengths and whether reports are
// numbered. Bounded: any length, any bytes; malformed items end the walk.
class HidReportDescriptor {
public:
    // False when the descriptor declares no report at all. `numbered` tells whether report ids are used.
    static bool ParseCaps(const uint8_t* descriptor, size_t length, HidCaps& caps, bool& numbered);
};
