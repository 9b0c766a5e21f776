#pragma once
#include "algorithms/reverb/EarlyReflectionBall.h"

#include <cstdint>

// The editor of the Sunstone early-reflection generator (frame algorithm 35): six outputs and the
// dry source's X and Y on the square, with Bleed and Focus. UI thread only.
class AlgoSunstoneBall : public EarlyReflectionBall {
public:
    static const EarlyReflectionRecord RECORD;

    AlgoSunstoneBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
