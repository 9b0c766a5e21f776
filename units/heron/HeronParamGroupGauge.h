#pragma once
#include "device/loudness/UnitGaugeGroup.h"

#include <cstdint>

// The parameters of a Heron meter engine that runs the loudness meter (engine 3 or 4, group 2):
// the meter engines' shared table body with the Heron's four alert modes and three true-peak
// settings.
class HeronParamGroupGauge : public UnitGaugeGroup {
public:
    static constexpr uint8_t GROUP = 2;

    // Meter engine 2 (engine 3, ids from 192) or 3 (engine 4, ids from 255); another is engine 3.
    explicit HeronParamGroupGauge(int engine);
};
