#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Azurite reverb: Main and Reverb pages, stereo meters and three fader pages.
// UI thread only.
class AlgoAzuriteBall : public AlgoTableBall {
public:
    AlgoAzuriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
