#pragma once
#include <cstdint>

// The joystick's position as the root keeps it; the change counter grows with every change.
struct JoystickState {
    uint32_t changeCount = 0;
    int16_t x = 0;          // -32767..32767
    int16_t y = 0;
    uint8_t grabSwitch = 0;
};
