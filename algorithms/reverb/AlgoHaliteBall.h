#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Halite room reverb: Main, Early, Reverb and Mod. pages, inputs "S1" and "S2",
// stereo outputs and six fader pages. On the Finch unit the Main page has no In or Out Level field.
// UI thread only.
class AlgoHaliteBall : public AlgoTableBall {
public:
    AlgoHaliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
