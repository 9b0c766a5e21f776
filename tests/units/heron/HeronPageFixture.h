#pragma once
// A Heron device ball on a headless screen whose writes, controller values and unit reports the
// Heron page tests see.
#include "tests/device/avocet/UnitPageFixture.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronSyncTask.h"

namespace herontest {

using RecordingHeron = avocettest::RecordingUnitBall<HeronBall>;

class HeronPageTest : public avocettest::UnitPageTest<HeronBall> {
protected:
    HeronPageTest() : UnitPageTest("0001_Heron_1") {}
};

}  // namespace herontest
