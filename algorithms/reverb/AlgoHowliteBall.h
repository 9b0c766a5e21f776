#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Howlite surround reverb: its own Main page with front and rear decay, delay and
// level, Halite's Early, Reverb and Mod. pages, inputs "S1" and "S2", matrixed outputs "Lt" and
// "Rt" and seven fader pages. UI thread only.
class AlgoHowliteBall : public AlgoTableBall {
public:
    AlgoHowliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
