#pragma once
#include <cstdint>

class MeterSection;

// Adds the input strips of a loudness editor to `section`: L, C, R, SL, SR, LFE (5.1) or L, R
// (stereo) from meter `inMeterBase` on, each with its true-peak meter 16 further, centred.
void AddGaugeInputStrips(MeterSection& section, int32_t inMeterBase, bool stereo);
