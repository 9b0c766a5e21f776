#pragma once
// A Heron device ball on a headless screen whose writes, controller values and unit reports the
// Heron page tests see.
#include "tests/device/avocet/UnitPageFixture.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronSyncTask.h"

#include <vector>

namespace herontest {

using RecordingHeron = avocettest::RecordingUnitBall<HeronBall>;

class HeronPageTest : public avocettest::UnitPageTest<HeronBall> {
protected:
    HeronPageTest() : UnitPageTest("0001_Heron_1") {}
    std::vector<RecordingHeron::Write> WritesTo(int32_t id) const
    {
        std::vector<RecordingHeron::Write> out;
        for (const auto& w : ball.writes)
            if (w.id == id)
                out.push_back(w);
        return out;
    }
};

}  // namespace herontest
