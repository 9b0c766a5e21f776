#pragma once
#include "algorithms/reverb/ScapeViewBall.h"

// The Kernite room plan: the 33 front positions, two sources and one listener in the middle. UI thread only.
class KerniteScapeBall : public ScapeViewBall {
public:
    KerniteScapeBall() : ScapeViewBall(ScapeTable::FIRST_FRONT, ScapeTable::LAST_FRONT, false) {}
};
