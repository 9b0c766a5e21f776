#pragma once
#include "algorithms/eq_fx_surround/PitchShifterBall.h"

#include <cstdint>

// The editor of the Galena pitch shifter: the Main, Pitch and Effect pages, stereo meters and
// four fader pages. "Stereo Linked" disables the right channel's fields; "Effect Mode" disables the
// delay and feedback fields when the Effect page is shown. UI thread only.
class AlgoGalenaBall : public PitchShifterBall {
public:
    AlgoGalenaBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
