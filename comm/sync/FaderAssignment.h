#pragma once
#include "comm/sync/ParamAddress.h"

#include <cstdint>

// What one controller fader shows: a device parameter, or (preset type with bit 7 set) a value of
// the program's own with its range. Window 0: the fader spans the whole range; else it moves the
// value within +- window/2 of where it was last positioned.
struct FaderAssignment {
    ParamAddress address;   // none: 255, 255, -1
    int16_t window = 0;
    int32_t minimum = 0;    // the range of a fader that is not a device parameter
    int32_t maximum = 0;

    bool IsDeviceParam() const { return (address.type & 0x80) == 0; }
    bool operator==(const FaderAssignment&) const = default;
};
