#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Onyx dual delay: the Main and the feedback and modulation pages, stereo meters and four fader pages. UI thread only.
class AlgoOnyxBall : public AlgoTableBall {
public:
    AlgoOnyxBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
