#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Lazuli chorus: the Main and the feedback and delay pages, stereo meters and two fader pages. UI thread only.
class AlgoLazuliBall : public AlgoTableBall {
public:
    AlgoLazuliBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
