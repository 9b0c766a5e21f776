#pragma once
#include "comm/sync/FaderFrame.h"

#include <cstdint>

// The fader report (9 bytes): bit i of each mask is fader i + 1.
struct FaderState {
    uint8_t touchChanged = 0;
    uint8_t moved = 0;
    uint8_t touched = 0;
    uint8_t position[FADER_COUNT] = {};   // 0..224
};
static_assert(sizeof(FaderState) == 9);
