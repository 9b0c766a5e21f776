#pragma once
#include <cstdint>

// The operator's setup of the external MIDI joystick (one record, index 0, kept by the root).
struct JoystickSetup {
    int32_t enabled = 0;          // 1: used
    int16_t slot = 0;             // device slot 0..7
    uint8_t channel = 0;          // MIDI channel 0..15
    uint8_t xController = 80;
    uint8_t yController = 81;
    uint8_t switchController = 82;
};
