#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Thulite room reverb: Amber's Main page, a Reverb page with the reverb's own
// high cut, stereo meters and one fader page. UI thread only.
class AlgoThuliteBall : public AlgoTableBall {
public:
    AlgoThuliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
