#pragma once
#include <cstdint>

// The parameters the external MIDI joystick moves; preset type 255 (bit 7 set) is none.
struct JoystickAssign {
    uint8_t type = 255;
    uint8_t group = 255;
    int16_t xId = -1;
    int16_t yId = -1;

    bool IsNone() const { return (type & 0x80) != 0; }
};
