#pragma once
#include <cstdint>

// The setting the program runs in, decided once at start-up and held by the host ball. Every mode
// other than HW_DESKTOP is a controller mode.
enum HardwareMode : int32_t {
    HW_DESKTOP = 0,    // an ordinary PC: a movable window of fixed size
    HW_GEN1 = 1,       // first-generation controller (touch screen, fader board)
    HW_GEN2 = 2,       // second-generation controller
    HW_SIMULATE = 3,   // the second-generation controller simulated on a PC
};
