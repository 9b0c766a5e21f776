#pragma once
#include "device/AlgoTableBall.h"

// The input and output meters of the stereo effect editors: "Input" at the top of the right
// column, 140 high; "Output" 210 above the bottom, 200 high.
constexpr AlgoMeters kStereoFxMeters[] = {
    {"Input", 0, 10, 140},
    {"Output", 1, -210, 200},
};
