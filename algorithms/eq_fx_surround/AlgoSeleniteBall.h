#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Selenite phaser: one page, stereo meters and two fader pages. UI thread only.
class AlgoSeleniteBall : public AlgoTableBall {
public:
    AlgoSeleniteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
