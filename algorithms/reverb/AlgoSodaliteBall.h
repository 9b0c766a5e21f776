#pragma once
#include "algorithms/reverb/EarlyReflectionBall.h"

#include <cstdint>

// The editor of the Sodalite early-reflection generator (frame algorithm 34): L C R outputs and the
// dry source's Position on the arc. UI thread only.
class AlgoSodaliteBall : public EarlyReflectionBall {
public:
    static const EarlyReflectionRecord RECORD;

    AlgoSodaliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
