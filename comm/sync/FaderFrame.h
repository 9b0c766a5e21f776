#pragma once
#include <cstdint>

// Fader positions have 225 steps, not 256: 0..224.
constexpr int FADER_MAX = 224;
constexpr int FADER_COUNT = 6;

// The move command of the six controller faders (9 bytes on the wire).
struct FaderFrame {
    uint8_t reserved0 = 0;
    uint8_t mask = 0;        // bit i set: fader i + 1 moves
    uint8_t reserved2 = 0;
    uint8_t position[FADER_COUNT] = {};   // 0..224; only the masked ones count
};
static_assert(sizeof(FaderFrame) == 9);
