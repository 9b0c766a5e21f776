#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Serpentine ambience reverb on the Finch unit: one Main page, a mono input
// strip, a stereo output and one fader page of its own (page 0 the device's). UI thread only.
class AlgoSerpentineBall : public AlgoTableBall {
public:
    AlgoSerpentineBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
