#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Realgar non-linear reverb: a Main page (envelope, reverb, twist, width) and a
// Level page whose levels on the Finch unit are only Dry and Wet Level; a mono input strip, a
// stereo output and three fader pages of its own (page 0 the device's). UI thread only.
class AlgoRealgarBall : public AlgoTableBall {
public:
    AlgoRealgarBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
