#pragma once
#include "algorithms/reverb/ScapeViewBall.h"

// The Magnesite room plan: all 47 positions, four sources and one listener image per listening
// position of the room, the current one lit. UI thread only.
class MagnesiteScapeBall : public ScapeViewBall {
public:
    MagnesiteScapeBall() : ScapeViewBall(0, ScapeTable::POSITIONS - 1, true) {}
};
