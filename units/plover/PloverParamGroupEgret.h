#pragma once
#include "device/loudness/UnitGaugeGroup.h"

#include <cstdint>

// The parameters of a Plover meter engine that runs the loudness meter (engine 3 or 4, group 5):
// the meter engines' shared table body with the Plover's two alert modes and one true-peak
// layout. The engine's general group (9) shares the engine's id block below offset 34.
class PloverParamGroupEgret : public UnitGaugeGroup {
public:
    static constexpr uint8_t GROUP = 5;

    // Meter engine 2 (engine 3, ids from 192) or 3 (engine 4, ids from 255); another is engine 3.
    explicit PloverParamGroupEgret(int engine);
};
