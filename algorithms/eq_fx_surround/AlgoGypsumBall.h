#pragma once
#include "algorithms/eq_fx_surround/PitchShifterBall.h"

#include <cstdint>

// The editor of the Gypsum eight-channel pitch shifter: the Main and Pitch pages, eight-channel
// meters and three fader pages. "Link" disables the 5-8 group's fields and hides its step controls;
// the step texts follow "Pitch Units" when the Pitch page is shown. UI thread only.
class AlgoGypsumBall : public PitchShifterBall {
public:
    AlgoGypsumBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
