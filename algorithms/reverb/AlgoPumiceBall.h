#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Pumice 5.1 stem reverb: Main, Setup (with the speaker layout), Color, Decay and
// Mod. pages, 5.1 meters and six fader pages of its own (page 0 the device's). UI thread only.
class AlgoPumiceBall : public AlgoTableBall {
public:
    AlgoPumiceBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
