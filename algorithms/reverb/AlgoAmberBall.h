#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Amber room reverb: Main and Reverb pages, stereo meters and three fader
// pages. UI thread only.
class AlgoAmberBall : public AlgoTableBall {
public:
    // The Main page's panels, bound to the editor's own group: the Thulite editor shows them too.
    static const AlgoPanel MAIN_PANELS[2];

    AlgoAmberBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
