#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Obsidian delay: one page, stereo meters and two fader pages. UI thread only.
class AlgoObsidianBall : public AlgoTableBall {
public:
    AlgoObsidianBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
